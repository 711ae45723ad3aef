// The main frame's pane lists, their commands, the lookup dialogs and the
// status panes that open a command when clicked.
#include "views/frame/CMainFrame.h"

#include "domaindata/CKestravaDoc.h"
#include "lookup/LookupEngine.h"
#include "shell/CommandRegistry.h"
#include "views/lookups/CLookupDlg.h"
#include "views/lookups/CStopLookupDlg.h"
#include "views/panes/CDomainPadList.h"
#include "views/panes/CLookupQueueList.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {

/// Runs a command when its status pane is clicked.
class StatusPaneClick final : public QObject
{
public:
    // The filter is owned by its parent and goes with it. The registry is held by reference and
    // must outlive the filter.
    StatusPaneClick(CommandRegistry& commands, int commandId, QObject* parent)
        : QObject(parent), m_commands(commands), m_commandId(commandId)
    {
    }

protected:
    // Acts on the release of the left button inside the pane and then consumes the event, even if
    // the command is disabled. Other buttons and releases outside the pane return false, so they
    // go on to the pane as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            // A press dragged off the pane is no click.
            const auto* release = static_cast<QMouseEvent*>(event);
            const auto* pane = qobject_cast<QWidget*>(watched);
            if (release->button() != Qt::LeftButton ||
                (pane && !pane->rect().contains(release->position().toPoint())))
                return false;
            // Brings the enabled states up to date first; otherwise the test below could go by a
            // state from before the last change.
            m_commands.updateAll();
            if (m_commands.action(m_commandId)->isEnabled())
                m_commands.execute(m_commandId);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CommandRegistry& m_commands;
    int m_commandId;
};

// The commands of the pad's context menu in their order; a 0 stands for a separator.
constexpr int kPadMenuIds[] = {32822, 32823, 0, 32824, 0, 32825};

} // namespace

// The handlers look up the list or engine when a command runs, not when it is registered. They can
// therefore be set before those objects exist, and do nothing while one is missing.
void CMainFrame::registerPaneListCommands()
{
    CommandRegistry& c = commands();
    c.setHandler(32822, [this] {
        if (m_padList)
            m_padList->CopySelectedRows(m_padList->textCaption());
    });
    c.setHandler(32823, [this] {
        if (m_padList)
            m_padList->CopyAllRows(m_padList->textCaption());
    });
    c.setHandler(32824, [this] {
        if (m_padList)
            m_padList->DeleteSelected();
    });
    c.setHandler(32825, [this] {
        if (m_padList)
            m_padList->OpenInBrowser();
    });
    // The pad's menu has no enable rules: each command does nothing when the
    // pad has no rows or selection for it.

    for (const int id : {32796, 32866})
        c.setHandler(id, [this] {
            if (m_engine)
                m_engine->OnLookupSome();
        });
    c.setHandler(32798, [this] {
        if (m_engine)
            m_engine->OnStopSomeLookups();
    });
}

// Each pane's id serves twice: as the key of its label and as the command that a click runs. A
// pane that is not in the map is skipped.
void CMainFrame::makeStatusPanesClickable()
{
    for (const int id : {int(TotalDomainsPane), int(QueuedPane), int(DatabaseTypePane)}) {
        if (QLabel* pane = m_statusPanes.value(id)) {
            // The label is the filter's parent, so the filter is deleted with it and needs no
            // other owner.
            pane->installEventFilter(new StatusPaneClick(commands(), id, pane));
            pane->setCursor(Qt::PointingHandCursor);
        }
    }
}

// The states are refreshed before the menu is filled, as it shows the registry's shared actions.
// The caller owns the menu, while the actions stay with the registry.
std::unique_ptr<QMenu> CMainFrame::buildDomainPadMenu()
{
    CommandRegistry& c = commands();
    c.updateAll();
    auto menu = std::make_unique<QMenu>();
    for (const int id : kPadMenuIds) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(c.action(id));
    }
    return menu;
}

// No value means that the dialog was cancelled, which is not the same as accepting it with no
// kinds chosen.
std::optional<QStringList> CMainFrame::runStopLookupDialog()
{
    CStopLookupDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.kinds();
}

// The first field of the choice is true only for lookup mode 1; the second holds the mask as a
// plain int. Cancelling gives no value.
std::optional<LookupDialogChoice> CMainFrame::runLookupDialog()
{
    CLookupDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return LookupDialogChoice{dialog.lookupMode() == 1, int(dialog.lookupMask())};
}
