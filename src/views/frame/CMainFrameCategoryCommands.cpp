// The category commands of the main frame, the whois history, the manager's
// pane states and the colour reload of every view.
#include "views/frame/CMainFrame.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/WhoisHistoryFiles.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "shell/CommandRegistry.h"
#include "views/categories/CCatOrganizerDlg.h"
#include "views/categories/CDomGroupEditorDlg.h"
#include "views/categories/CDomainCatDlg.h"
#include "views/domainlist/CDomainListView.h"
#include "views/lookups/CWhoisHistoryDlg.h"
#include "views/panes/CDomainPadList.h"
#include "views/panes/CLookupQueueList.h"

#include <QDockWidget>

#include <iterator>

namespace {

// Runs the category dialogs on the domains selected in the list and keeps the manager's pane
// states in the profile. A command id leads to a handler that fetches the document and the
// selection, opens a modal dialog and passes an accepted answer to the document. Where a dialog
// may have edited the document directly, the handler refreshes the views itself. The pane methods
// share one table of profile keys, so what is written on saving is what is read back when the
// panes are shown or closed.
const QString kManager = QStringLiteral("Domain Manager");

/// The panes whose closed state the manager keeps, and their keys.
struct PaneStateKey
{
    int pane;
    const char* key;
};
// A stored 1 means closed and 0 means open for these keys, "Domain Scratch Pad" included, although
// its name does not say so.
constexpr PaneStateKey kPaneStateKeys[] = {
    {CMainFrame::kCategoryPane, "Category Tree Closed"},
    {CMainFrame::kLookupQueuePane, "Lookup Queue Closed"},
    {CMainFrame::kDomainPadPane, "Domain Scratch Pad"},
};

/// The selected domains; none without a document or a domain list.
QStringList selectedDomainsOf(const CKestravaDoc* doc, CDomainListView* view)
{
    // An empty list also stands for a missing document. Callers rely on this: once isEmpty() is
    // false they use the document without a null test of their own.
    QStringList domains;
    if (doc && view)
        view->GetSelectedDomains(domains);
    return domains;
}

QString OneDomainPrompt(const QString& domain)
{
    return QStringLiteral("Please check or uncheck the boxes to add or remove \"%1\" from "
                          "different categories.")
        .arg(domain);
}

} // namespace

void CMainFrame::registerCategoryCommands()
{
    CommandRegistry& c = commands();
    c.setHandler(32846, [this] { SetCategoriesOfSelection(); });
    c.setHandler(32926, [this] { SetCategoriesOfSelection(); });
    c.setHandler(32847, [this] { RemoveCategoriesOfSelection(); });
    c.setHandler(32903, [this] { OnCategoryEditor(); });
    c.setHandler(32919, [this] { OnReorderCategories(); });
    c.setHandler(32956, [this] { OnWhoisHistory(); });
}

void CMainFrame::SetCategoriesOfSelection()
{
    CKestravaDoc* doc = document();
    const QStringList domains = selectedDomainsOf(doc, m_listView);
    if (domains.isEmpty())
        return;
    // One domain and several domains get different meanings for an unticked box, so this flag
    // picks the prompt, the name given to the dialog and the assign mode together. Change them as
    // a set.
    const bool one = domains.size() == 1;
    const QString prompt =
        one ? OneDomainPrompt(domains.front())
            : QStringLiteral("Please select the categories to add the highlighted domains to. "
                             "Note that this simply allows you to add multiple domains to "
                             "multiple categories. This will not affect the status of "
                             "categories left unchecked.");
    CDomainCatDlg dialog(doc, one ? domains.front() : QString(), prompt, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // With one domain the ticks are its exact new set, so unticking a box takes it out of that
    // category. With three domains and two ticks, the two categories are added to the three and
    // their other categories stay.
    doc->AssignCategories(domains, dialog.checkedCategories(),
                          one ? CKestravaDoc::CategoryAssign::Exactly
                              : CKestravaDoc::CategoryAssign::Add,
                          QStringLiteral("Setting Categories For Selected Domains"));
}

void CMainFrame::RemoveCategoriesOfSelection()
{
    CKestravaDoc* doc = document();
    const QStringList domains = selectedDomainsOf(doc, m_listView);
    if (domains.isEmpty())
        return;
    const QString prompt =
        domains.size() == 1
            ? OneDomainPrompt(domains.front())
            : QStringLiteral("Please select the categories to remove the highlighted domains "
                             "from. Note that this simply allows you to remove multiple domains "
                             "from multiple categories. This will not affect the status of "
                             "categories left unchecked.");
    // Every box starts unticked: what is ticked is removed.
    CDomainCatDlg dialog(doc, QString(), prompt, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    doc->AssignCategories(domains, dialog.checkedCategories(), CKestravaDoc::CategoryAssign::Remove,
                          QStringLiteral("Removing Categories For Selected Domains"));
    // The rebuild comes before the update, so the views redraw from the rows as they stand after
    // the removal.
    doc->domainData().RebuildView();
    doc->UpdateAllViews(ViewUpdateHint::All);
}

void CMainFrame::OnCategoryEditor()
{
    CKestravaDoc* doc = document();
    if (!doc)
        return;
    CDomGroupEditorDlg dialog(doc, this);
    // The result is not looked at: the dialog works on the document itself, so the view is rebuilt
    // however it was closed.
    dialog.exec();
    doc->domainData().RebuildView();
    doc->UpdateAllViews(ViewUpdateHint::All);
}

void CMainFrame::OnReorderCategories()
{
    CKestravaDoc* doc = document();
    if (!doc)
        return;
    // The dialog gets a pointer to the document's own category list, not a copy. That is why
    // changed(), and not the dialog's result, decides whether the document is marked as modified.
    CCatOrganizerDlg dialog(&doc->domainData().categories(), this);
    dialog.exec();
    if (dialog.changed()) {
        doc->SetModifiedFlag();
        // This is the hint on which refreshCategoryTree refills the tree without comparing the
        // lists first.
        OnRefreshHint(kCategoryPane);
    }
}

void CMainFrame::OnWhoisHistory()
{
    if (!m_listView)
        return;
    QStringList domains;
    m_listView->GetSelectedDomains(domains);
    // A history belongs to one name, so an empty or multiple selection ends here without a
    // message.
    if (domains.size() != 1)
        return;
    const QString& domain = domains.front();
    // The name becomes part of a file path.
    if (!WhoisHistoryFiles::IsSafeDomainName(domain)) {
        UiServices::prompter().showMessage(
            tr("\"%1\" is not a domain name, so it has no whois history.").arg(domain), QString(),
            MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    QString hint = QStringLiteral(
        "Please enable the 'Save Whois History' option in App Settings for this to work.");
    // A value that was never stored reads as 0 and counts as not enabled. The dialog opens either
    // way; only the hint grows.
    if (GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Save Whois History"), 0) == 0)
        hint += QStringLiteral(" Currently this is not enabled.");
    CWhoisHistoryDlg dialog(domain, hint, this);
    dialog.exec();
}

void CMainFrame::writeManagerPaneStates()
{
    for (const PaneStateKey& entry : kPaneStateKeys) {
        // A pane that does not exist is stored as closed. isHidden() tells the pane's own state,
        // while isVisible() would also be false when only the window around it is hidden.
        const QDockWidget* pane = dockingPane(entry.pane);
        // A pane hidden with its window is not closed.
        WriteProfileInt(kManager, QString::fromLatin1(entry.key),
                        pane && !pane->isHidden() ? 0 : 1);
    }
}

void CMainFrame::SavePaneStates()
{
    CKestravaDoc* doc = document();
    if (!doc)
        return;
    // Only the domain manager (mode 0) has pane states.
    if (doc->viewMode() == 0) {
        writeManagerPaneStates();
        return;
    }
    // In another mode nothing is written, so the stored states survive, and the document is
    // switched back to the manager.
    doc->setViewMode(0);
    doc->UpdateAllViews(ViewUpdateHint::All);
}

void CMainFrame::ApplyManagerPaneStates()
{
    // The present states are stored first, so the loop reads back what the panes show now.
    writeManagerPaneStates();
    // Runs through the table backwards: scratch pad, lookup queue, then category tree.
    for (auto entry = std::rbegin(kPaneStateKeys); entry != std::rend(kPaneStateKeys); ++entry) {
        QDockWidget* pane = dockingPane(entry->pane);
        if (!pane)
            continue;
        if (GetProfileInt(kManager, QString::fromLatin1(entry->key), 0) != 0)
            pane->close();
        else
            pane->show();
    }
    ShowStandardToolBar();
}

void CMainFrame::RefreshAllViews()
{
    // The views are tested one by one, so this can run while some of them do not exist.
    if (m_listView)
        m_listView->LoadRowColors(true);
    if (m_queueList)
        m_queueList->LoadPaneListColors();
    if (m_padList)
        m_padList->LoadPaneListColors();
    if (m_caption)
        applyCaptionColours();
}
