// The domain list's own commands: copies, exports, deletion, re-parsing,
// registrar aliases, the double-click address and the pattern search.
#include "views/domainlist/CDomainListView.h"

#include "domaindata/DomainTableColumns.h"
#include "domaindata/WhoisRowStore.h"
#include "foundation/ClipboardText.h"
#include "foundation/FileChoosers.h"
#include "foundation/TextFiles.h"
#include "lookup/RegistrarAliases.h"
#include "platform/MessagePrompter.h"
#include "platform/ProfileStore.h"
#include "platform/UiServices.h"
#include "platform/UrlOpener.h"
#include "shell/CTarnwickFrame.h"
#include "uikit/list/ColumnSpec.h"
#include "uikit/list/ListCommandIds.h"
#include "uikit/list/ListFrameServices.h"
#include "uikit/list/ListProgress.h"
#include "views/domainlist/CRegAliasDlg.h"
#include "views/domainlist/DomainRowsText.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <functional>
#include <memory>

namespace Col = DomainTableColumns;

namespace {

// These are the ids OnCommand switches on, so each must match what its sender uses.
// DeleteSelectedDomainsCommand differs: the Delete key posts it to the frame, and this view's
// switch has no case for it.
enum Command : int
{
    AddToDomainPad = 32826,
    EditAlias = 32838,
    FitColumns = 32861,
    CopySelectedNames = 32862,
    CopyAllNames = 32863,
    SelectedNamesToText = 32922,
    AllNamesToText = 32923,
    SelectedRawWhois = 32909,
    AllRawWhois = 32910,
    SelectedZoneData = 32947,
    AllZoneData = 32948,
    OpenCustomAddress = 32936,
    CopySelectedTabbed = 1498,
    CopyAllTabbed = 1499,
    ParseRegistryWhois = 32953,
    ParseRegistrarWhois = 32954,
    DeleteSelectedDomainsCommand = 32938,
};

/// Column fitting gives up on lists this wide; their columns would be
/// too narrow to read.
constexpr int kMaxFittedColumns = 16;

const QString kExporting = QStringLiteral("Exporting Data");

/// Visits the rows of every range in order; a cancel stops the whole walk,
/// not only the range under way. Returns the number of rows visited.
int forEachRowUntilCancelled(const std::vector<RowRange>& ranges, ListProgress& progress, int total,
                             const std::function<void(int)>& visit)
{
    // A row is visited before its step is reported, so the row at which the cancel is noticed
    // still counts. With ranges 2-4 and 7-7 and a cancel on the second step, rows 2 and 3 are
    // visited and 2 is returned.
    int done = 0;
    for (const RowRange& range : ranges) {
        for (int row = range.first; row <= range.last; ++row) {
            visit(row);
            if (progress.stepCancelled(++done, total))
                return done;
        }
    }
    return done;
}

/// What a re-parse over `selected` rows tells afterwards: nothing when every
/// row was parsed; else how many rows a cancel left out and how many of the
/// rows visited are write-protected.
QString reparseSummary(int selected, int visited, int parsed)
{
    // Every visited row that was not parsed counts as write-protected. With 10 selected, 4 visited
    // and 3 parsed, the text says that parsing stopped after 4 of 10, that the other 6 were not
    // parsed, and that 1 of the 4 visited is write-protected.
    const int protectedRows = visited - parsed;
    if (visited >= selected) {
        if (protectedRows <= 0)
            return {};
        return QStringLiteral("%1 of the %2 selected domains are write-protected and were not "
                              "parsed again.")
            .arg(protectedRows)
            .arg(selected);
    }
    const auto was = [](int n) { return n == 1 ? QStringLiteral("was") : QStringLiteral("were"); };
    QString text = QStringLiteral("Parsing was cancelled after %1 of the %2 selected domains. The "
                                  "other %3 %4 not parsed again.")
                       .arg(visited)
                       .arg(selected)
                       .arg(selected - visited)
                       .arg(was(selected - visited));
    if (protectedRows > 0)
        text += QStringLiteral("\n\n%1 of the %2 domains visited %3 write-protected and %4 not "
                               "parsed again.")
                    .arg(protectedRows)
                    .arg(visited)
                    .arg(protectedRows == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                    .arg(was(protectedRows));
    return text;
}

} // namespace

std::vector<RowRange> CDomainListView::rowsToVisit(bool allRows, int& count) const
{
    // Range ends are inclusive, so an empty list must give no range at all; {0, -1} would not be a
    // row range. `count` is the total that callers use for the progress and as their result.
    if (allRows) {
        count = GetItemCount();
        return count > 0 ? std::vector<RowRange>{{0, count - 1}} : std::vector<RowRange>{};
    }
    count = GetSelectedCount();
    return selectedRanges();
}

int CDomainListView::BuildRowsText(QString& out, const QString& progressCaption,
                                   const QString& copySpec, bool allRows, const QString& separator)
{
    const QStringList titles = SplitColumnSpec(copySpec);
    // The "Domain" column must be on show even when the spec does not ask for it.
    if (!m_document || titles.isEmpty() || FindColumn(Col::Domain) < 0)
        return 0;
    // One entry per title, in the order of the spec. A title that is not shown keeps its place
    // with a negative number, so the fields still line up with the titles.
    QList<int> columns;
    for (const QString& title : titles)
        columns << FindColumn(title);
    const QString linefeeds = profileStore().readString(
        QStringLiteral("Settings"), QStringLiteral("For Export Replace Linefeeds with"));
    int count = 0;
    const std::vector<RowRange> rows = rowsToVisit(allRows, count);
    ListProgress progress(count > kRowsWithoutProgress, progressCaption);
    ::BuildRowsText(
        out, columns, rows, separator, linefeeds,
        [this](int row, int column) {
            // The ranges were fixed before the walk began, so the row is checked against the
            // present row count for each cell; a row past the end gives an empty text.
            return row < GetItemCount() ? GetCellText(row, column) : QString();
        },
        [&progress](int done, int total) { return !progress.stepCancelled(done, total); });
    // This is the planned number of rows, also after a cancel. Callers therefore look at `out`,
    // not at this number, to learn whether there is anything to use.
    return count;
}

int CDomainListView::CopyRowsToClipboard(const QString& copySpec, bool allRows,
                                         const QString& separator)
{
    QString text;
    const int count = BuildRowsText(text, QStringLiteral("Copying Data To Clipboard"), copySpec,
                                    allRows, separator);
    // With no text the clipboard keeps what it held before.
    if (!text.isEmpty())
        CopyTextToClipboard(text);
    return count;
}

int CDomainListView::CopyAllRows(const QString& copySpec)
{
    return CopyRowsToClipboard(copySpec, true, QStringLiteral(","));
}

int CDomainListView::CopySelectedRows(const QString& copySpec)
{
    return CopyRowsToClipboard(copySpec, false, QStringLiteral(","));
}

int CDomainListView::ExportRowsToCsv(const QString& copySpec, bool allRows)
{
    QString text;
    const int count = BuildRowsText(text, kExporting, copySpec, allRows, QStringLiteral(","));
    if (!text.isEmpty())
        SaveCsvAs(CsvFileText(copySpec, text));
    return count;
}

bool CDomainListView::SelectColumnsToCopy(QString& copySpec)
{
    ListFrameServices* frame = ListFrameServices::current();
    if (!frame || GetColumnCount() == 0)
        return false;
    // The shown layout is passed both as the current choice and as the columns to choose from,
    // which is what limits the dialog to shown columns.
    const QString shown = GetColumnLayout(true);
    const std::optional<QString> chosen =
        frame->runSetupColumnsDialog(GetSectionName(), shown, shown, true);
    if (!chosen)
        return false;
    // The caller's spec is touched only after the dialog was accepted. The widths are taken out
    // because a copy needs the column titles alone.
    copySpec = *chosen;
    StripColumnWidths(copySpec);
    return true;
}

int CDomainListView::ExportDomainNames(bool allRows)
{
    QString text;
    const int count = BuildRowsText(text, kExporting, Col::Domain, allRows, QStringLiteral(","));
    if (!text.isEmpty())
        SaveTextAs(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return count;
}

// Shared walk of the two XML exports: it reads each row's domain name, hands it to `text`, and
// wraps the answer in a record under `element`. The callers differ only in captions, element name
// and the text they fetch.
int CDomainListView::exportXml(bool allRows, const QString& caption, const QString& title,
                               const QString& element,
                               const std::function<QString(const QString&)>& text)
{
    const int domainColumn = FindColumn(Col::Domain);
    if (!m_document || domainColumn < 0)
        return 0;
    int count = 0;
    const std::vector<RowRange> rows = rowsToVisit(allRows, count);
    QString records;
    {
        // The progress closes before the file dialog opens.
        ListProgress progress(count > kRowsWithoutProgress, caption);
        forEachRowUntilCancelled(rows, progress, count, [&](int row) {
            // Rows that have gone since the ranges were taken are skipped without a record, though
            // they still count as steps of the progress.
            if (row >= GetItemCount())
                return;
            const QString domain = GetCellText(row, domainColumn);
            records += DomainXmlRecord(domain, element, text(domain));
        });
    }
    // After a cancel the records gathered so far are still offered for saving. When there are
    // none, no file dialog opens.
    if (!records.isEmpty())
        SaveXmlAs(DomainXmlDocument(records), title);
    return count;
}

int CDomainListView::ExportRawWhoisXml(bool allRows)
{
    // The callback uses m_document without a check of its own, since exportXml returns before the
    // first row when no document is attached.
    return exportXml(allRows, QStringLiteral("Extracting Raw Whois Data"),
                     QStringLiteral("Save raw whois data to"), QStringLiteral("rawwhois"),
                     [this](const QString& domain) {
                         return m_document->GetRawWhoisText(domain, WhoisRowStore::Combined, true);
                     });
}

int CDomainListView::ExportZoneXml(bool allRows)
{
    return exportXml(allRows, QStringLiteral("Extracting Zone Records"),
                     QStringLiteral("Save raw zone record dump to"), QStringLiteral("zonedata"),
                     [this](const QString& domain) { return m_document->GetZoneData(domain); });
}

int CDomainListView::DeleteSelectedDomains()
{
    const int domainColumn = FindColumn(Col::Domain);
    if (!m_document || domainColumn < 0)
        return GetSelectedCount();
    const int count = GetSelectedCount();
    // The names are collected first because deletion works by name; row numbers would shift as
    // soon as rows are removed. The inner block ends the progress before the question is asked.
    QStringList names;
    names.reserve(count);
    {
        ListProgress progress(count > kRowsWithoutProgress,
                              QStringLiteral("Getting Domain Names From Selection"));
        const std::function<QString(int)> name = columnTextReader(domainColumn);
        forEachRowUntilCancelled(selectedRanges(), progress, count,
                                 [&](int row) { names << name(row); });
    }
    if (names.isEmpty())
        return 0;
    // Any answer but Yes, so No as well as Cancel, leaves the table untouched.
    if (UiServices::prompter().askDestructive(DeleteDomainsQuestion(names), QString(),
                                              MessageButtons::YesNoCancel) != MessageAnswer::Yes)
        return 0;
    const int deleted = m_document->domainData().DeleteDomains(names);
    // The document is marked and the views are told only when something really went. This view
    // draws its rows from the document, so the update has to follow the deletion.
    if (deleted > 0) {
        m_document->SetModifiedFlag();
        m_document->UpdateAllViews(ViewUpdateHint::All);
        RefreshMainFrameViews(-1);
    }
    // -1 stands for no row: the row that was current may be among those deleted.
    OnRowSelected(-1);
    return deleted;
}

void CDomainListView::OpenCustomUrl()
{
    QString domain;
    // The address is built from one domain name, so anything but a single selected row with a
    // non-empty name ends here without a message.
    if (GetSelectedCount() != 1 || !GetSelectedCellText(Col::Domain, domain) || domain.isEmpty())
        return;
    const QUrl url =
        CustomDoubleClickUrl(profileStore().readString(QStringLiteral("Settings"),
                                                       QStringLiteral("Custom Double Click URL")),
                             domain);
    // The message below serves two cases: an address that is not valid, for which the opener is
    // not even tried, and an opener that reports failure.
    if (url.isValid() && UiServices::urlOpener().openUrl(url))
        return;
    UiServices::prompter().showMessage(QStringLiteral("Unable to open URL"), QString(),
                                       MessageButtons::Ok, MessageIcon::Warning);
}

int CDomainListView::ReparseSelectedWhois(int kind)
{
    const int domainColumn = FindColumn(Col::Domain);
    if (!m_document || domainColumn < 0)
        return 0;
    const int count = GetSelectedCount();
    int visited = 0;
    int parsed = 0;
    {
        // The progress closes before the result is told.
        ListProgress progress(count > kRowsWithoutProgress, QStringLiteral("Parsing Whois Data"));
        // Rows of this list are view positions, while ReparseWhois wants the document's own row.
        // The domain name links the two, through FindDomainRow. A false result leaves `parsed`
        // behind `visited`, and the summary reports the difference as write-protected rows.
        visited = forEachRowUntilCancelled(selectedRanges(), progress, count, [&](int row) {
            const QString domain = GetCellText(row, domainColumn);
            if (m_document->ReparseWhois(m_document->FindDomainRow(domain), domain, kind))
                ++parsed;
        });
    }
    if (count > 0)
        m_document->SetModifiedFlag();
    const QString summary = reparseSummary(count, visited, parsed);
    if (!summary.isEmpty())
        UiServices::prompter().showMessage(summary, QString(), MessageButtons::Ok,
                                           MessageIcon::Information);
    return parsed;
}

bool CDomainListView::canEditRegistrarAlias()
{
    // The registrar text itself is thrown away; only whether the document can supply it matters.
    // The same test enables the menu command and guards EditRegistrarAlias, so the two cannot
    // disagree.
    const int row = GetSingleSelection();
    QString registrar;
    return m_document && row >= 0 && m_document->GetCellText(row, Col::Registrar, registrar);
}

void CDomainListView::EditRegistrarAlias()
{
    if (!canEditRegistrarAlias())
        return;
    const int row = GetSingleSelection();
    CRegAliasDlg dialog(this);
    // The dialog starts with two texts of the same cell: the plain one, under which the alias is
    // then stored, and the one on display, as the alias to edit.
    m_document->GetCellText(row, Col::Registrar, dialog.registrar);
    m_document->GetCellDisplayText(row, Col::Registrar, dialog.alias);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    RegistrarAliases::current().SetRegistrarAlias(dialog.registrar, dialog.alias);
    // No cell text is kept in the list, so painting the visible rows again is enough to bring up
    // the new alias.
    RedrawVisibleRows();
}

std::function<QString(int)> CDomainListView::columnTextReader(int column)
{
    // Falls back to GetCellText for every column except "Domain", and also when there is no
    // document or the column has no title.
    QString caption;
    if (!m_document || !GetColumnTitle(column, caption) ||
        caption.compare(Col::Domain, Qt::CaseInsensitive) != 0)
        return [this, column](int row) { return GetCellText(row, column); };
    // The names straight from the table: asking for each row's cell text
    // would also find its column by name every time.
    const CDomainManagerData& table = m_document->domainData();
    // Looked up once here and captured, so the returned reader does not search the headings for
    // each row. The reader also holds a reference to the table and must not outlive the document.
    const int nameColumn = table.FindHeading(Col::Domain);
    return [&table, nameColumn](int viewIndex) {
        // Two steps lead from a list row to a name: the view index picks a sid, and the sid finds
        // the table row. With sids 12, 5, 9, list row 1 gives sid 5, and the name comes from
        // whichever table row has that sid. An index out of range or a sid without a row gives an
        // empty text.
        const std::vector<quint32>& sids = table.viewSids();
        if (viewIndex < 0 || size_t(viewIndex) >= sids.size())
            return QString();
        const int row = table.FindRowBySid(sids[size_t(viewIndex)]);
        return row < 0 ? QString() : table.GetStringAt(row, nameColumn);
    };
}

int CDomainListView::findNextMatch(const QString& pattern, const std::function<QString(int)>& text)
{
    // The first row of the first selected range is where the search takes its bearings; -1 says
    // that nothing is selected.
    const std::vector<RowRange> selected = selectedRanges();
    return FindNextMatchingRow(ParseFindPattern(pattern), GetItemCount(),
                               selected.empty() ? -1 : selected.front().first, text);
}

int CDomainListView::FindNextMatch(int column, const QString& pattern)
{
    if (column < 0 || column >= GetColumnCount())
        return -1;
    return findNextMatch(pattern, columnTextReader(column));
}

bool CDomainListView::FindAndSelect(int column, const QString& pattern)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    const std::function<QString(int)> text = columnTextReader(column);
    // A cell that is the whole text wins over the pattern's next match.
    int row = -1;
    for (int i = 0; i < GetItemCount() && row < 0; ++i) {
        if (text(i).compare(pattern, Qt::CaseInsensitive) == 0)
            row = i;
    }
    if (row < 0)
        row = findNextMatch(pattern, text);
    if (row < 0)
        return false;
    UnselectAll();
    selectRows({{row, row}}, RowSelection::Replace);
    scrollTo(listModel().index(row, 0), EnsureVisible);
    return true;
}

// True means that the command was recognised, not that it changed anything: a copy without rows or
// a declined deletion returns true as well.
bool CDomainListView::OnCommand(int commandId)
{
    const QString shown = GetColumnLayout(false);
    switch (commandId) {
    case AddToDomainPad: {
        QStringList names;
        if (m_document && GetSelectedDomains(names) > 0)
            m_document->AddToDomainPad(names);
        return true;
    }
    case EditAlias:
        EditRegistrarAlias();
        return true;
    case FitColumns: {
        QHeaderView* header = horizontalHeader();
        int total = 0;
        for (int i = 0; i < header->count(); ++i)
            total += header->sectionSize(i);
        // A total of zero would make the scale a division by zero. The column limit is tested here
        // as well as in IsCommandEnabled, because the column dialog calls OnCommand directly.
        if (total > 0 && header->count() < kMaxFittedColumns) {
            const double scale = double(viewport()->width()) / total;
            // Widths of 200, 300 and 500 in a viewport of 800 give a scale of 0.8 and become 160,
            // 240 and 400. No column goes below 20, so with very narrow columns the sum can exceed
            // the viewport.
            for (int i = 0; i < header->count(); ++i)
                header->resizeSection(i, std::max(20, int(header->sectionSize(i) * scale)));
        }
        return true;
    }
    case CopySelectedNames:
    case CopyAllNames:
        // Each pair of ids shares one branch; comparing with the "All" id yields the allRows
        // argument.
        CopyRowsToClipboard(Col::Domain, commandId == CopyAllNames, QStringLiteral(","));
        return true;
    case CopySelectedTabbed:
    case CopyAllTabbed:
        CopyRowsToClipboard(shown, commandId == CopyAllTabbed, QStringLiteral("\t"));
        return true;
    case SelectedNamesToText:
    case AllNamesToText:
        ExportDomainNames(commandId == AllNamesToText);
        return true;
    case SelectedRawWhois:
    case AllRawWhois:
        ExportRawWhoisXml(commandId == AllRawWhois);
        return true;
    case SelectedZoneData:
    case AllZoneData:
        ExportZoneXml(commandId == AllZoneData);
        return true;
    case OpenCustomAddress:
        OpenCustomUrl();
        return true;
    // Deletion arrives under the id from the shared list commands, not under the one that the
    // Delete key posts.
    case int(ListViewCommand::DeleteSelected):
        DeleteSelectedDomains();
        return true;
    case ParseRegistryWhois:
    case ParseRegistrarWhois:
        ReparseSelectedWhois(commandId == ParseRegistryWhois ? 1 : 2);
        return true;
    default:
        return CXTListViewEx::OnCommand(commandId);
    }
}

std::optional<bool> CDomainListView::IsCommandEnabled(int commandId)
{
    const bool rows = GetItemCount() > 0;
    const bool selection = rows && GetSelectedCount() > 0;
    switch (commandId) {
    // Always enabled; the handlers themselves do nothing when the selection does not suit them.
    case AddToDomainPad:
    case OpenCustomAddress:
        return true;
    // Needs a single selected row, so the general selection test is not enough.
    case EditAlias:
        return canEditRegistrarAlias();
    case FitColumns:
        return GetColumnCount() < kMaxFittedColumns;
    case CopyAllNames:
    case CopyAllTabbed:
    case AllNamesToText:
    case AllRawWhois:
    case AllZoneData:
        return rows;
    case CopySelectedNames:
    case CopySelectedTabbed:
    case SelectedNamesToText:
    case SelectedRawWhois:
    case SelectedZoneData:
    case ParseRegistryWhois:
    case ParseRegistrarWhois:
        return selection;
    default:
        return CXTListViewEx::IsCommandEnabled(commandId);
    }
}

void CDomainListView::keyPressEvent(QKeyEvent* event)
{
    // Only the bare key counts. Delete with Shift or Ctrl, or from the numeric keypad, which Qt
    // marks with a modifier of its own, goes to the base class.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (ListFrameServices* frame = ListFrameServices::current())
            frame->postCommand(DeleteSelectedDomainsCommand);
        // Accepted even when there is no frame to post to, so the base class does not see a plain
        // Delete.
        event->accept();
        return;
    }
    CXTListViewEx::keyPressEvent(event);
}
