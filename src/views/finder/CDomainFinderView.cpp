/*
 * Shows the finder entries of a document as list rows and runs the commands on them. Cell texts
 * and row colours are read from the document on demand, so the view itself keeps little more than
 * a row count and a selection. Commands arrive through OnCommand; those that add names or queue
 * lookups pass them to the host, while deleting and sorting act on the document. Changes come back
 * through OnUpdate, and m_sendingUpdate keeps the view from reacting to the notifications it sends
 * about its own selection.
 */
#include "views/finder/CDomainFinderView.h"

#include "domaindata/CKestravaDoc.h"
#include "foundation/FileChoosers.h"
#include "platform/MessagePrompter.h"
#include "platform/ProfileStore.h"
#include "platform/ProgressReporter.h"
#include "platform/UiServices.h"
#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListCommandIds.h"
#include "uikit/list/ListFrameServices.h"
#include "views/CXTPHeaderCtrlThemeContent.h"
#include "views/FollowDocumentUpdates.h"
#include "views/adding/CAddDomainsDlg.h"
#include "views/finder/CCharTemplGenDlg.h"
#include "views/finder/CKeywordListDlg.h"
#include "views/finder/DomainFinderHost.h"

#include <QMenu>

namespace {

const QString kColors = QStringLiteral("Colors");
// Used both as a field name for GetFinderFieldText and as a column title in the constructor, so
// the two must stay the same.
const QString kDomainFinderViewDomain = QStringLiteral("Domain");
const QString kStatus = QStringLiteral("Status");

// One line of a menu table. For a separator the text may be null, because BuildFinderMenu returns
// before reading it.
struct MenuEntry
{
    int id; // 0: separator
    const char* text;
};

// Entries appear in this order. The table mixes ids of the base list with ids of this view, so the
// two sets must not overlap; a doubled ampersand in a label shows as a single one.
constexpr MenuEntry kCopyMenu[] = {
    {int(ListViewCommand::CopySelected), "Selected Rows"},
    {int(ListViewCommand::CopyAllRows), "All Rows"},
    {int(ListViewCommand::SelectColumnsSelectedRows), "Select Columns && Selected Rows..."},
    {int(ListViewCommand::SelectColumnsAllRows), "Select Columns && All Rows..."},
    {0, nullptr},
    {CDomainFinderView::CopyAvailableNames, "All Available Domain Names"},
    {CDomainFinderView::CopySelectedNames, "Selected Domain Names"},
    {CDomainFinderView::CopyAllNames, "All Domain Names"},
};

constexpr MenuEntry kMainMenu[] = {
    {CDomainFinderView::LookupSelected, "&Lookup Selected Domains"},
    {CDomainFinderView::LookupAll, "Lookup A&ll Domains"},
    {0, nullptr},
    {CDomainFinderView::AddDomains, "&Add Domains"},
    {CDomainFinderView::ImportDomains, "&Import Domains"},
    {CDomainFinderView::CreateFromKeywords, "Create From &Keywords"},
    {CDomainFinderView::CreateFromTemplates, "Create From &Templates"},
    {0, nullptr},
    {CDomainFinderView::AddToDomainPad, "Add To Domain Pad"},
    {0, nullptr},
    {CDomainFinderView::DeleteSelected, "&Delete Selected Domains"},
    {CDomainFinderView::DeleteAll, "Delete A&ll Domains"},
    {CDomainFinderView::DeleteAvailable, "Delete Available Domains"},
    {0, nullptr},
    {CDomainFinderView::StopAllLookups, "Stop All Loo&kups"},
    {int(ListViewCommand::OpenInBrowser), "Open in Browser"},
};

// Does nothing when no frame is registered as current.
void refreshFrame()
{
    if (ListFrameServices* frame = ListFrameServices::current())
        frame->refreshViews(kRefreshEverything);
}

} // namespace

CDomainFinderView::CDomainFinderView(DomainFinderHost* host, QWidget* parent)
    : CXTListViewEx(parent), m_host(host)
{
    SetProfileSection(QStringLiteral("Domain Finder View"));
    // The titles double as field names: GetCellText passes a column's title to the document, so
    // renaming one here changes which field is requested.
    SetDefaultColumns(QStringLiteral("#:w50f,Domain:w110,Status:w120f,LookedUp:w150f"));
    SetAvailableColumns(QStringLiteral("#:w50f,Domain:w110,Status:w120,LookedUp:w150,"
                                       "Created On:w90,Expiry Date:w90,Last Update:w90"));
    // No redraw is requested, as the view is still being constructed.
    LoadRowColors(false);
}

CDomainFinderView::~CDomainFinderView() = default;

// The stored pointer is a QPointer, which turns null when the document is destroyed, so the null
// tests in the other methods cover that case as well as a detached view.
void CDomainFinderView::SetDocument(CKestravaDoc* document)
{
    FollowDocumentUpdates(this, m_document, document);
}

// The fallbacks repeat the initial values of m_available, a light green background with black
// text. The first and last colour bytes are equal, so their order makes no difference to this
// default.
void CDomainFinderView::LoadRowColors(bool redraw)
{
    const ProfileStore& store = profileStore();
    m_available.set(
        Colorref(store.readInt(kColors, QStringLiteral("Available Domain Row Background"),
                               int(0xE0FFE0))),
        Colorref(store.readInt(kColors, QStringLiteral("Available Domain Row Text"), 0)));
    if (redraw)
        RedrawVisibleRows();
}

int CDomainFinderView::ApplyTheme()
{
    LoadRowColors(true);
    LoadColorsAndFont(true);
    return CXTListViewEx::ApplyTheme();
}

// The row count is set here only if a document is already attached; otherwise it comes with a
// later OnUpdate. The header takes ownership of the theme content.
void CDomainFinderView::SetupColumns()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    ApplyColumnLayout();
    if (m_document)
        SetItemCount(m_document->finderData().GetSize());
    headerCtrl().setThemeContent(std::make_unique<CXTPHeaderCtrlThemeContent>());
}

// Calls the two-argument overload of this class, which takes the row count from the document.
void CDomainFinderView::OnInitialUpdate()
{
    CXTListViewEx::OnInitialUpdate();
    OnUpdate(ViewUpdateHint::All, 0);
}

// Ignores the echo of the view's own selection notice. A number outside the current rows is
// dropped, since an entry may be reported before this view has recounted; hints other than these
// two have no effect here.
void CDomainFinderView::OnUpdate(ViewUpdateHint hint, qint64 number)
{
    if (!m_document || m_sendingUpdate)
        return;
    if (hint == ViewUpdateHint::All)
        SetItemCount(m_document->finderData().GetSize());
    else if (hint == ViewUpdateHint::FinderEntry && number >= 0 && number < GetItemCount())
        listModel().refreshRows(int(number), int(number));
}

// The row argument is ignored and the current selection is read instead, which is why callers can
// pass -1. One row publishes its domain, none publishes the standard text, and several publish a
// fixed sentence.
void CDomainFinderView::OnRowSelected(int)
{
    if (!m_document)
        return;
    QString text;
    const int count = GetSelectedCount();
    if (count == 1)
        text = m_document->GetFinderFieldText(GetSingleSelection(), kDomainFinderViewDomain);
    else if (count == 0)
        text = CKestravaDoc::NoDomainSelectedText();
    else
        text = QStringLiteral("Multiple domains are selected.");
    m_document->SetSelectedFinderDomain(text);
    // The other views follow the selection; this one needs no recount.
    m_sendingUpdate = true;
    // This view is skipped through the flag, so the call never refreshes its own row count. Code
    // that adds or removes entries needs listChanged for that.
    m_document->UpdateAllViews(ViewUpdateHint::All);
    m_sendingUpdate = false;
}

QString CDomainFinderView::GetCellText(int row, int column)
{
    QString title;
    if (!m_document || !GetColumnTitle(column, title))
        return CXTListViewEx::GetCellText(row, column);
    return m_document->GetFinderFieldText(row, title);
}

// The returned pointer refers to a member, so it stays valid as long as the view and reflects
// later colour changes.
const ListColourRecord* CDomainFinderView::GetRowColors(int row)
{
    if (m_document && m_document->GetFinderFieldText(row, kStatus)
                              .compare(QStringLiteral("Available"), Qt::CaseInsensitive) == 0)
        return &m_available;
    return CXTListViewEx::GetRowColors(row);
}

// Reorders the entries in the document rather than in the view. Rows are only positions, so a
// selected row can stand for another domain afterwards.
bool CDomainFinderView::SortByColumn(int column, bool ascending)
{
    if (!m_document)
        return false;
    QString title;
    GetColumnTitle(column, title);
    headerCtrl().setSortState(column, ascending);
    m_document->SortFinderList(title, ascending);
    RedrawVisibleRows();
    refreshFrame();
    QList<int> rows;
    GetSelectedItems(rows);
    // Publishes the selected domain again, because the entry behind the selected row may have
    // changed with the sort.
    OnRowSelected(rows.isEmpty() ? -1 : rows.first());
    return true;
}

// Returns true for the view's own commands even when a missing document or host makes them do
// nothing. Ids unknown here go to the base class, and ShowContextMenu offers an id to the frame if
// that returns false too.
bool CDomainFinderView::OnCommand(int commandId)
{
    switch (commandId) {
    case CopyAvailableNames:
        if (m_document)
            m_document->finderData().CopyAvailableNames();
        return true;
    case CopySelectedNames:
        CopySelectedRows(kDomainFinderViewDomain);
        return true;
    case CopyAllNames:
        CopyAllRows(kDomainFinderViewDomain);
        return true;
    case LookupSelected:
    case LookupAll:
        queueLookups(commandId == LookupAll);
        return true;
    case AddDomains:
        addDomains();
        return true;
    case ImportDomains:
        importDomains();
        return true;
    case CreateFromKeywords:
        createFromKeywords();
        return true;
    case CreateFromTemplates:
        createFromTemplates();
        return true;
    case AddToDomainPad:
        if (m_document)
            m_document->AddToDomainPad(finderNames(false));
        return true;
    case DeleteSelected:
        deleteSelected();
        return true;
    case DeleteAll:
        deleteAll();
        return true;
    case DeleteAvailable:
        deleteAvailable();
        return true;
    case StopAllLookups:
        if (m_host) {
            m_host->RemoveQueuedLookups(QStringLiteral("avail"));
            m_host->RemoveQueuedLookups(QStringLiteral("awhois"));
        }
        return true;
    default:
        return CXTListViewEx::OnCommand(commandId);
    }
}

// Commands on chosen rows need a selection and commands on the whole list need at least one row.
// The four that add names are enabled even for an empty list, since that is how it gets filled;
// their handlers test the document and host themselves.
std::optional<bool> CDomainFinderView::IsCommandEnabled(int commandId)
{
    const bool rows = GetItemCount() > 0;
    const bool selection = rows && GetSelectedCount() > 0;
    switch (commandId) {
    case int(ListViewCommand::CopySelected):
    case int(ListViewCommand::SelectColumnsSelectedRows):
    case CopySelectedNames:
    case LookupSelected:
    case AddToDomainPad:
    case DeleteSelected:
        return selection;
    case int(ListViewCommand::CopyAllRows):
    case int(ListViewCommand::SelectColumnsAllRows):
    case CopyAvailableNames:
    case CopyAllNames:
    case LookupAll:
    case DeleteAll:
    case DeleteAvailable:
        return rows;
    case AddDomains:
    case ImportDomains:
    case CreateFromKeywords:
    case CreateFromTemplates:
        return true;
    case StopAllLookups:
        return m_host && m_host->IsLookupQueued(QStringLiteral("avail"));
    default:
        return CXTListViewEx::IsCommandEnabled(commandId);
    }
}

// Places this view's entries above those of the base menu. The result is the Copy submenu, the
// main table, a separator and then the base entries.
std::unique_ptr<QMenu> CDomainFinderView::BuildFinderMenu()
{
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    // The first base entry serves as the insertion point. It is null for an empty base menu, in
    // which case Qt's insert functions append, and the order still holds.
    QAction* before = menu->actions().value(0);
    const auto add = [this](QMenu& target, QAction* at, const MenuEntry& entry) {
        if (entry.id == 0) {
            target.insertSeparator(at);
            return;
        }
        auto* action = new QAction(QString::fromLatin1(entry.text), &target);
        action->setData(entry.id);
        // An empty optional means that nobody knows the command, so its entry is greyed out.
        action->setEnabled(IsCommandEnabled(entry.id).value_or(false));
        target.insertAction(at, action);
    };
    // The submenu is a child of the menu and is deleted with it.
    auto* copy = new QMenu(QStringLiteral("Copy"), menu.get());
    for (const MenuEntry& entry : kCopyMenu)
        add(*copy, nullptr, entry);
    menu->insertMenu(before, copy);
    for (const MenuEntry& entry : kMainMenu)
        add(*menu, before, entry);
    if (before)
        menu->insertSeparator(before);
    return menu;
}

void CDomainFinderView::ShowContextMenu(const QPoint& clientPos)
{
    std::unique_ptr<QMenu> menu = BuildFinderMenu();
    ListFrameServices* frame = ListFrameServices::current();
    // Qt also sends the menu's triggered signal for entries of its submenus, so one connection
    // covers the Copy entries too.
    connect(menu.get(), &QMenu::triggered, this, [this, frame](QAction* action) {
        // Actions whose data does not convert to an integer are ignored. An id is first tried on
        // this view and goes to the frame only if it was not handled.
        bool isCommand = false;
        const int id = action->data().toInt(&isCommand);
        if (isCommand && !OnCommand(id) && frame)
            frame->sendCommand(id);
    });
    const QPoint at = viewport()->mapToGlobal(clientPos);
    // The frame may show the menu itself; if there is none or it declines, the menu runs here. The
    // menu is destroyed when this function returns, so it has to be finished by then.
    if (!frame || !frame->showContextMenu(*menu, at))
        menu->exec(at);
}

// Returns names in row order for all rows, or range by range for the selection. Without a document
// the list is empty.
QStringList CDomainFinderView::finderNames(bool all) const
{
    QStringList names;
    if (!m_document)
        return names;
    if (all) {
        for (int row = 0; row < GetItemCount(); ++row)
            names << m_document->GetFinderFieldText(row, kDomainFinderViewDomain);
        return names;
    }
    // Both ends of a range belong to it, so a range from 3 to 5 gives three names.
    for (const RowRange& range : selectedRanges())
        for (int row = range.first; row <= range.last; ++row)
            names << m_document->GetFinderFieldText(row, kDomainFinderViewDomain);
    return names;
}

// Collects the names before queueing, so a change of selection during the loop cannot alter what
// is queued.
void CDomainFinderView::queueLookups(bool all)
{
    if (!m_document || !m_host)
        return;
    const QStringList names = finderNames(all);
    const qsizetype count = names.size();
    std::unique_ptr<ProgressReporter> progress;
    // Exactly 100 names run without a window and 101 open one. The progress pointer stays null in
    // the first case, so each later use tests it.
    if (count > kNamesWithoutProgress) {
        progress = UiServices::makeProgress();
        progress->start(QStringLiteral("Queueing Lookups"));
    }
    for (qsizetype i = 0; i < count; ++i) {
        m_host->QueueAvailabilityLookup(names.at(i));
        if (progress) {
            // Counts the current name as done: with 200 names, index 49 shows 25 and the last one
            // shows 100.
            progress->setPercent(int((i + 1) * 100 / count));
            // A cancel ends the loop but takes nothing back; names already passed to the host are
            // left with it.
            if (progress->takeCancel())
                break;
        }
    }
    if (progress)
        progress->finish();
}

// Requires an attached document, which the callers test first. It runs without m_sendingUpdate
// set, so this view recounts its rows as well.
void CDomainFinderView::listChanged()
{
    m_document->SetModifiedFlag();
    m_document->UpdateAllViews(ViewUpdateHint::All);
}

void CDomainFinderView::deleteSelected()
{
    if (!m_document)
        return;
    QList<int> rows;
    GetSelectedItems(rows);
    // A result of 0 means that nothing was removed, so the selection and the modified flag are
    // left alone.
    if (m_document->finderData().DeleteEntries(std::vector<int>(rows.begin(), rows.end())) == 0)
        return;
    // The selected entries are gone; their row numbers now mean others.
    clearSelection();
    listChanged();
    refreshFrame();
    // With the selection cleared, this publishes the text for no selected domain.
    OnRowSelected(-1);
}

void CDomainFinderView::deleteAll()
{
    if (!m_document)
        return;
    const MessageAnswer answer = UiServices::prompter().askDestructive(
        QStringLiteral("This will delete all domains in the list.\n\nAre you sure?"), QString(),
        MessageButtons::YesNoCancel);
    // Both No and Cancel leave the list as it is.
    if (answer != MessageAnswer::Yes)
        return;
    m_document->ClearFinderList();
    OnRowSelected(-1);
    listChanged();
}

// Marks the project as modified only if at least one entry was really removed.
void CDomainFinderView::deleteAvailable()
{
    if (m_document && m_document->finderData().DeleteAvailableEntries() > 0)
        listChanged();
}

void CDomainFinderView::addDomains()
{
    if (!m_document || !m_host)
        return;
    CAddDomainsDlg dialog(this);
    if (dialog.DoModal() == QDialog::Accepted)
        m_host->AddDomainsFromText(dialog.names, dialog.tlds);
}

// Passes the text on with an empty TLD list. A result of zero or less, or an empty text, adds
// nothing.
void CDomainFinderView::importDomains()
{
    if (!m_document || !m_host)
        return;
    QString text;
    if (OpenTextFile(QStringLiteral("Select The Text File"), text) > 0 && !text.isEmpty())
        m_host->AddDomainsFromText(text, {});
}

// The dialog fills its public names and tlds before it closes with Accepted; after an abort or a
// cancel they are not used.
void CDomainFinderView::createFromKeywords()
{
    if (!m_document || !m_host)
        return;
    CKeywordListDlg dialog(this);
    if (dialog.DoModal() == QDialog::Accepted)
        m_host->AddGeneratedDomains(dialog.names, dialog.tlds);
}

// The export button of the dialog delivers its list through the callback while the dialog is still
// open, then closes it as rejected, so the branch below does not add the same names again.
void CDomainFinderView::createFromTemplates()
{
    if (!m_document || !m_host)
        return;
    DomainFinderHost* host = m_host;
    CCharTemplGenDlg dialog([host](const QStringList& names) { return host->AddDomainList(names); },
                            this);
    if (dialog.DoModal() == QDialog::Accepted)
        m_host->AddGeneratedDomains(dialog.names(), dialog.tlds());
}
