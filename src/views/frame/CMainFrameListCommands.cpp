// The File menu's print commands. Printing, the direct print and the
// preview are the domain list's own and run there; the print setup belongs
// to the frame.

#include "views/frame/CMainFrame.h"

#include "shell/CommandRegistry.h"
#include "shell/FrameCommand.h"
#include "uikit/list/ListCommandIds.h"
#include "uikit/list/PrinterSetup.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kPrintSetup = 57606;

QMenu* fileMenu(QMenuBar& bar)
{
    for (QAction* action : bar.actions()) {
        if (action->menu() && action->text() == QObject::tr("&File"))
            return action->menu();
    }
    return nullptr;
}

} // namespace

void CMainFrame::registerPrintCommands()
{
    CommandRegistry& c = commands();
    QAction* print = c.action(int(ListViewCommand::Print), tr("&Print..."));
    print->setShortcut(QKeySequence::Print);
    c.action(int(ListViewCommand::PrintPreview), tr("Print Pre&view"));
    c.action(int(ListViewCommand::PrintDirect));
    c.action(kPrintSetup, tr("P&rint Setup..."));
    c.setHandler(kPrintSetup, [this] { PrinterSetup::RunPrintSetupDialog(this); });

    QMenu* file = fileMenu(*menuBar());
    if (!file)
        return;
    // The print commands follow the save commands.
    QAction* saveAs = c.action(CommandId(FrameCommand::SaveProjectAs));
    const QList<QAction*> items = file->actions();
    const qsizetype at = items.indexOf(saveAs);
    QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
    file->insertSeparator(before);
    file->insertActions(before, {print, c.action(int(ListViewCommand::PrintPreview)),
                                 c.action(kPrintSetup)});
}
