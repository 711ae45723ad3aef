// Find and delete over the domain list.
#include "views/frame/CMainFrame.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainTableColumns.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "shell/CommandRegistry.h"
#include "uikit/CSingleRowEntryDlg.h"
#include "views/domainlist/CDomainListView.h"

#include <QAction>

namespace {

constexpr int kFind = 57636;
// Both ids delete the selected domains; the second one also carries the Alt+Delete shortcut set
// below.
constexpr int kDeleteSelected[] = {32780, 32938};

} // namespace

void CMainFrame::registerDomainListCommands()
{
    CommandRegistry& c = commands();
    for (const int id : kDeleteSelected) {
        c.setHandler(id, [this] {
            if (m_listView)
                m_listView->DeleteSelectedDomains();
        });
    }
    c.action(32938)->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Delete));
    c.action(32938)->setShortcutContext(Qt::WindowShortcut);
    // A QAction's shortcut works only once the action belongs to a widget of the window, so it is
    // added to the frame itself.
    addAction(c.action(32938));
    c.setHandler(kFind, [this] { OnFind(); });
    c.action(kFind)->setShortcut(QKeySequence::Find);
}

// Asks for a pattern, stores it and then takes one of two ways: in the "Containing Word" group the
// list is filtered anew, elsewhere the matching row is searched for and selected. Cancelling the
// dialog leaves the stored pattern alone.
void CMainFrame::OnFind()
{
    CKestravaDoc* doc = document();
    if (!doc || !m_listView)
        return;
    CSingleRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Find Text");
    dialog.prompt = QStringLiteral("Examples: new, *shop, web*, #5, #<7, #>10");
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const QString pattern = dialog.text.trimmed();
    if (!pattern.isEmpty()) {
        // Stored before the group is selected again, because that group filters by the stored
        // value and would otherwise use the previous pattern.
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find"), pattern);
        // The "Containing Word" group filters by the last find.
        if (doc->GetCurrentGroupName().compare(QStringLiteral("Containing Word"),
                                               Qt::CaseInsensitive) == 0) {
            // Selecting the current group once more reruns its filter. The list then shows the
            // matches, so the search below is skipped.
            doc->SelectDomainGroup(doc->GetCurrentGroupName());
            return;
        }
    }
    // A blank pattern is not stored but still gets here, so the search and its message must cope
    // with an empty text.
    if (!m_listView->FindAndSelect(m_listView->FindColumn(DomainTableColumns::Domain), pattern))
        UiServices::prompter().showMessage(
            QStringLiteral("No domain in the list matches \"%1\".").arg(pattern), QString(),
            MessageButtons::Ok, MessageIcon::Information);
}
