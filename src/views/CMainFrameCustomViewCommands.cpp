// Column and colour set-up of the three custom views, whether or not the
// domain list shows them.
#include "views/CMainFrame.h"

#include "shell/CommandRegistry.h"
#include "uikit/ListFrameServices.h"
#include "views/CDomainListView.h"
#include "views/DomainViewTable.h"
#include "views/SetupDomainViewColumns.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// Ties one custom view to the two commands that set it up, the view command that yields its name,
// and its menu texts.
struct CustomViewSetup
{
    int columnsCommand;
    int coloursCommand;
    int viewCommand;
    const char* columnsText;
    const char* coloursText;
};

// Each "&&" shows as a single "&" in the menu, since Qt takes a lone one as a mnemonic mark.
constexpr CustomViewSetup kCustomViews[] = {
    {32839, 32842, DomainViewCommand::CustomA, "Setup Columns For View A...",
     "Setup Colors && Font For View A..."},
    {32840, 32843, DomainViewCommand::CustomB, "Setup Columns For View B...",
     "Setup Colors && Font For View B..."},
    {32841, 32844, DomainViewCommand::CustomC, "Setup Columns For View C...",
     "Setup Colors && Font For View C..."},
};

} // namespace

void CMainFrame::registerCustomViewCommands()
{
    CommandRegistry& c = commands();
    QMenu* view = nullptr;
    // Finds the View menu by its translated title. Without one the handlers are still registered,
    // and just the menu entries are left out.
    for (QAction* a : menuBar()->actions())
        if (a->text() == tr("&View"))
            view = a->menu();
    QMenu* setup = view ? view->addMenu(tr("Custom View Set&up")) : nullptr;
    for (const CustomViewSetup& item : kCustomViews) {
        const QString name = GetDomainViewName(item.viewCommand);
        // Tested when a command runs, not at registration, because the list can switch views in
        // between. The name is captured by value, as the loop's own copy is gone by then.
        const auto shown = [this, name] {
            return m_listView &&
                   m_listView->GetSectionName().compare(name, Qt::CaseInsensitive) == 0;
        };
        c.setHandler(item.columnsCommand, [this, name, shown] {
            // A view on screen is set up through the list itself, any other by its name.
            if (shown())
                m_listView->ShowSetupColumnsDialog();
            else
                SetupDomainViewColumns(name, this);
        });
        // With the view not shown and no current ListFrameServices, this command does nothing.
        c.setHandler(item.coloursCommand, [this, name, shown] {
            if (shown())
                m_listView->ShowColorsDialog(true);
            else if (ListFrameServices* frame = ListFrameServices::current())
                frame->runColorsDialog(name, true);
        });
        if (setup) {
            setup->addAction(c.action(item.columnsCommand, tr(item.columnsText)));
            setup->addAction(c.action(item.coloursCommand, tr(item.coloursText)));
        }
    }
}
