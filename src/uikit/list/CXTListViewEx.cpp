/*
 * Implements the owner-data list with a column catalogue, bulk selection, copying, CSV export,
 * printing and command handling. Choices from the context menu and the header's "Columns..." meet
 * in OnCommand, and the context menu passes ids refused there to the frame. Columns are stored
 * under m_section; colours and the last single selection go under m_colorSection. Bulk selection
 * methods hold back the notifications with a flag and then report once themselves. OnCreate needs
 * the column catalogue to be set already, and OnInitialUpdate needs the rows to be there, because
 * it restores a selected row.
 */
#include "uikit/list/CXTListViewEx.h"

#include "uikit/list/CListPrintPreviewDlg.h"
#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListCommandIds.h"
#include "uikit/list/ListFrameServices.h"
#include "uikit/list/ListPrintHelper.h"
#include "uikit/list/ListProgress.h"
#include "uikit/list/ListRowsText.h"
#include "uikit/list/PrinterSetup.h"
#include "uikit/list/WebAddress.h"

#include "foundation/ClipboardText.h"
#include "foundation/DateHelpers.h"
#include "foundation/FileChoosers.h"
#include "foundation/OpenUrlInBrowser.h"
#include "platform/Clock.h"
#include "platform/MessagePrompter.h"
#include "platform/ProfileStore.h"
#include "platform/UiServices.h"

#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include <array>

namespace {

// The string is built on the first call and lives until the program ends, so the returned
// reference stays valid. Reading and saving the layout share this one spelling.
const QString& columnsKey()
{
    static const QString key = QStringLiteral("Columns");
    return key;
}

// Written by onRowsSelectionChanged and read by OnInitialUpdate, both under the colour section.
const QString& lastSingleSelectionKey()
{
    static const QString key = QStringLiteral("Last Single Selection");
    return key;
}

// The order of the captions is their priority: a list with both "Domain" and "URL" yields the
// "URL" column, because "URL" stands earlier in kAddressCaptions. The result is -1 when no caption
// is found.
template <size_t N>
int firstFoundColumn(const CXTListViewEx& view, const std::array<const char*, N>& captions)
{
    for (const char* caption : captions) {
        const int column = view.FindColumn(QString::fromLatin1(caption));
        if (column >= 0)
            return column;
    }
    return -1;
}

constexpr std::array<const char*, 4> kAddressCaptions{"URL", "Full URL", "Domain", "IP"};
constexpr std::array<const char*, 5> kKeywordCaptions{"Keywords", "Keyword", "Word",
                                                      "Keyword Ideas", "Idee Keyword"};

// Counts words the way the keyword tools always have: one more than the
// blanks (among the first 256 characters, not first or last) that are
// followed by something other than a blank.
int wordCount(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    int count = 1;
    // Stopping before the last character keeps text.at(i + 1) in range. In "red  car" the blank at
    // 3 is followed by another blank and does not count, the one at 4 is followed by "c" and does,
    // so the result is 2.
    const qsizetype end = std::min<qsizetype>(text.size() - 1, 256);
    for (qsizetype i = 1; i < end; ++i) {
        if (text.at(i) == QLatin1Char(' ') && text.at(i + 1) != QLatin1Char(' '))
            ++count;
    }
    return count;
}

bool wordMatches(const QString& text, const QString& word, int mode)
{
    // The first occurrence decides, as a plain substring without word boundaries: "car" in "scarf"
    // lies at 1 and ends at 4 of 5, so it matches mode 2 (inside) and mode 3 (anywhere), but not 0
    // (start) or 1 (end). Case matters here, so the caller lowers both strings first.
    const qsizetype at = text.indexOf(word);
    if (at < 0)
        return false;
    const bool atStart = at == 0;
    const bool atEnd = at + word.size() == text.size();
    switch (mode) {
    case 0:
        return atStart;
    case 1:
        return atEnd;
    case 2:
        return !atStart && !atEnd;
    case 3:
        return true;
    default:
        return false;
    }
}

} // namespace

CXTListViewEx::CXTListViewEx(QWidget* parent)
    : OwnerDataListBase(parent), m_print(std::make_unique<ListPrintHelper>(*this))
{
    setInitialListFont(14, 600);
    headerCtrl().setMinimumColumnWidth(0);
    // The qualified call names the version that runs; during construction an override in a derived
    // class could not be reached anyway.
    CXTListViewEx::SetProfileSection(QStringLiteral("List View"));
}

CXTListViewEx::~CXTListViewEx()
{
    SaveColumnLayout();
    // With fixed colours LoadColorsAndFont reads nothing from the section, so saving here would
    // overwrite the stored colours with ones that never came from there.
    if (!m_colorsFixed)
        colours().save(profileStore(), m_colorSection);
}

bool CXTListViewEx::OnCreate()
{
    CXTHeaderCtrlEx& header = headerCtrl();
    // The catalogue is looked at now, so it has to be filled before OnCreate for this line to show
    // the "Columns..." entry.
    header.setColumnsItemShown(!m_availableColumns.isEmpty());
    setBoldHeaderFont();
    // Sends the header's entry down the same path as "Setup Columns..." in the context menu.
    connect(&header, &CXTHeaderCtrlEx::columnsCommand, this,
            [this] { OnCommand(int(ListViewCommand::SetupColumns)); });
    ApplyTheme();
    // Empty in this class; a derived class can create its columns here. It runs before the colours
    // are loaded because that load ends by redrawing the visible rows.
    SetupColumns();
    LoadColorsAndFont(true);
    return true;
}

void CXTListViewEx::SetProfileSection(const QString& name)
{
    // The same name in different case counts as no change and leaves the colour section alone. A
    // new name is also handed to the colour section, so an owner that wants a separate one must
    // set it after this call.
    if (!m_section.isEmpty() && m_section.compare(name, Qt::CaseInsensitive) == 0)
        return;
    m_section = name;
    SetColorSectionName(name);
}

bool CXTListViewEx::ApplyColumnLayout(const std::optional<QString>& spec)
{
    QString chosen;
    // A given spec is used as it is, even an empty one. Without a spec the saved layout is used,
    // and if there is no section either, the method returns false with the columns untouched.
    if (spec) {
        chosen = *spec;
    } else {
        if (m_section.isEmpty())
            return false;
        chosen = GetSavedColumnLayout();
        // The read already passes the default columns as its fallback; this covers a result that
        // is still empty.
        if (chosen.isEmpty())
            chosen = m_defaultColumns;
    }
    QList<ColumnItem> items = ParseColumnSpec(chosen);
    // Drops this column from whatever source the spec came from, so a stored layout that still
    // names it loads without it, and the next save no longer contains it.
    items.removeIf([](const ColumnItem& item) {
        return item.caption.compare(QLatin1String("Altavista Links"), Qt::CaseInsensitive) == 0;
    });
    applyColumnItems(items);
    // Read after the items are applied, since each item carries its frozen flag. Auto-size is on
    // only when exactly one column is not frozen: three columns with two frozen turn it on, three
    // with one frozen turn it off again.
    const QList<int> frozen = headerCtrl().frozenColumns();
    headerCtrl().setAutoSize(GetColumnCount() - int(frozen.size()) == 1);
    return true;
}

QString CXTListViewEx::GetColumnLayout(bool withWidths) const
{
    return FormatColumnSpec(headerCtrl().columnItems(), withWidths);
}

QString CXTListViewEx::GetSavedColumnLayout(const QString& defaultSpec) const
{
    // A default given by the caller goes before the list's own default columns.
    return profileStore().readString(m_section, columnsKey(),
                                     defaultSpec.isEmpty() ? m_defaultColumns : defaultSpec);
}

void CXTListViewEx::SaveColumnLayout()
{
    if (!m_section.isEmpty())
        profileStore().writeString(m_section, columnsKey(), GetColumnLayout(true));
}

// The result is -1 both for no selected row and for several, so callers need to test only for a
// negative row.
int CXTListViewEx::GetSingleSelection() const
{
    // The count is kept; only a selection of one row is copied.
    return GetSelectedCount() == 1 ? selectedRanges().front().first : -1;
}

bool CXTListViewEx::GetSelectedCellText(const QString& caption, QString& text)
{
    // Without a single selected row `text` keeps its old value; with one, an unknown caption
    // empties it. Either way the result is false.
    const int row = GetSingleSelection();
    if (row < 0)
        return false;
    const int column = FindColumn(caption);
    text = column >= 0 ? GetCellText(row, column) : QString();
    return !text.isEmpty();
}

int CXTListViewEx::FindRowByText(int column, const QString& text)
{
    if (column < 0 || column >= GetColumnCount())
        return -1;
    // Compares whole cells without regard to case and stops at the first hit: "Foo" finds "foo"
    // but not "food". Each row passed costs a GetCellText call.
    for (int row = 0; row < GetItemCount(); ++row) {
        if (GetCellText(row, column).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

int CXTListViewEx::SelectAll()
{
    const WaitCursor wait;
    // While the flag is set, onRowsSelectionChanged returns at once, so the change neither reaches
    // OnSelectionChanged from there nor overwrites the stored single selection. The explicit call
    // below then reports exactly once, even if the selection was already complete.
    m_notificationsSuppressed = true;
    const int count = GetItemCount();
    // An empty list passes no range at all, because {0, count - 1} would become {0, -1}.
    selectRows(count > 0 ? std::vector<RowRange>{{0, count - 1}} : std::vector<RowRange>{},
               RowSelection::Replace);
    m_notificationsSuppressed = false;
    OnSelectionChanged();
    return count;
}

int CXTListViewEx::UnselectAll()
{
    const WaitCursor wait;
    // Counted before clearing, since this is the number of rows that lose their selection.
    const int before = GetSelectedCount();
    m_notificationsSuppressed = true;
    selectionModel()->clearSelection();
    m_notificationsSuppressed = false;
    OnSelectionChanged();
    return before;
}

int CXTListViewEx::InvertSelection()
{
    const WaitCursor wait;
    // The gaps must be worked out before the selection is replaced. With ten rows and 2 to 4
    // selected they are 0 to 1 and 5 to 9; both ends are inclusive, so the count below is 2 + 5 =
    // 7.
    const std::vector<RowRange> gaps = ComplementRowRanges(selectedRanges(), GetItemCount());
    m_notificationsSuppressed = true;
    selectRows(gaps, RowSelection::Replace);
    m_notificationsSuppressed = false;
    OnSelectionChanged();
    int count = 0;
    for (const RowRange& range : gaps)
        count += range.last - range.first + 1;
    return count;
}

bool CXTListViewEx::SelectOnly(int row)
{
    // A column is required because the row is selected through the index of its cell in column 0.
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0)
        return false;
    const WaitCursor wait;
    // Asked before the selection changes, because afterwards the row is selected in any case. The
    // method returns true only for a row that was not selected before; other rows are deselected
    // either way.
    const bool wasSelected = isRowSelected(row);
    const QModelIndex index = listModel().index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index, EnsureVisible);
    return !wasSelected;
}

void CXTListViewEx::RedrawVisibleRows()
{
    // rowAt gives -1 when no row lies at the top edge, so it is raised to 0, and the height is
    // kept at 1 or more to avoid dividing by zero. With row 7 on top, a viewport of 400 and rows
    // of 20, rows 7 to 27 are refreshed, which takes in a partly visible last row.
    const int top = std::max(0, rowAt(0));
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    listModel().refreshRows(top, top + viewport()->height() / rowHeight);
}

// Appends without clearing, and returns the size of the whole list: two entries already there plus
// three selected rows give 5. Without a "Domain" column each row adds an empty string.
// GetAllDomains keeps the same rules.
int CXTListViewEx::GetSelectedDomains(QStringList& domains)
{
    const int column = FindColumn(QStringLiteral("Domain"));
    for (const RowRange& range : selectedRanges()) {
        for (int row = range.first; row <= range.last; ++row)
            domains << (column >= 0 ? GetCellText(row, column) : QString());
    }
    return int(domains.size());
}

int CXTListViewEx::GetAllDomains(QStringList& domains)
{
    const int column = FindColumn(QStringLiteral("Domain"));
    for (int row = 0; row < GetItemCount(); ++row)
        domains << (column >= 0 ? GetCellText(row, column) : QString());
    return int(domains.size());
}

// Empty text stands for every way of having no keyword: no single selected row, no keyword column
// or an empty cell. The search commands rely on this, both when enabled and when run.
QString CXTListViewEx::GetSelectedKeyword()
{
    const int row = GetSingleSelection();
    const int column = firstFoundColumn(*this, kKeywordCaptions);
    if (row < 0 || column < 0)
        return {};
    return GetCellText(row, column);
}

// Tests the text of column 1, so callers first check that there are at least two columns.
// Neighbouring hits are joined into one range: rows 3, 4, 5 and 8 become {3,5} and {8,8}. The
// ranges replace the old selection, and notifications are not held back here.
void CXTListViewEx::selectRowsWhere(const std::function<bool(const QString&)>& matches)
{
    std::vector<RowRange> rows;
    for (int row = 0; row < GetItemCount(); ++row) {
        if (!matches(GetCellText(row, 1)))
            continue;
        if (!rows.empty() && rows.back().last == row - 1)
            rows.back().last = row;
        else
            rows.push_back({row, row});
    }
    selectRows(rows, RowSelection::Replace);
}

int CXTListViewEx::SelectRowsByWordCount(int number, int mode)
{
    if (GetColumnCount() <= 1)
        return 0;
    const WaitCursor wait;
    // Mode 0 takes rows with fewer words than `number`, 1 rows with exactly as many, 2 rows with
    // more. Any other mode matches no row.
    selectRowsWhere([number, mode](const QString& text) {
        const int count = wordCount(text);
        return (mode == 0 && count < number) || (mode == 1 && count == number) ||
               (mode == 2 && count > number);
    });
    return GetSelectedCount();
}

int CXTListViewEx::SelectRowsByWords(const QStringList& words, int mode)
{
    if (GetColumnCount() <= 1)
        return 0;
    const WaitCursor wait;
    // The words are lowered once, before the scan, while each cell is lowered as it is tested. A
    // row is taken as soon as one word matches, so an empty word list matches no row.
    QStringList lowered;
    for (const QString& word : words)
        lowered << word.toLower();
    selectRowsWhere([&lowered, mode](const QString& text) {
        const QString lowerText = text.toLower();
        return std::any_of(lowered.begin(), lowered.end(),
                           [&](const QString& word) { return wordMatches(lowerText, word, mode); });
    });
    return GetSelectedCount();
}

void CXTListViewEx::SetupColumns() {}

void CXTListViewEx::OnInitialUpdate()
{
    // An existing selection is kept. With nothing stored the first row is selected; a stored row
    // 40 in a list that now has 12 rows is ignored.
    if (GetSelectedCount() == 0 && GetItemCount() > 0) {
        const int row = profileStore().readInt(m_colorSection, lastSingleSelectionKey(), 0);
        if (row >= 0 && row < GetItemCount() && GetColumnCount() > 0)
            selectionModel()->setCurrentIndex(listModel().index(row, 0),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
    }
    ApplyTheme();
}

void CXTListViewEx::OnUpdate() {}

void CXTListViewEx::OnRowSelected(int) {}

void CXTListViewEx::OnSelectionChanged()
{
    // Of several ranges only the first row of the first one is passed on; -1 tells OnRowSelected
    // that nothing is selected.
    const std::vector<RowRange> ranges = selectedRanges();
    OnRowSelected(ranges.empty() ? -1 : ranges.front().first);
}

void CXTListViewEx::onRowsSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    if (m_notificationsSuppressed)
        return;
    OnSelectionChanged();
    // Only a selection of exactly one row is stored, so selecting several rows or none leaves the
    // last stored row in place for OnInitialUpdate.
    const int single = GetSingleSelection();
    if (single >= 0)
        profileStore().writeInt(m_colorSection, lastSingleSelectionKey(), single);
}

bool CXTListViewEx::HasSpecialRows()
{
    return false;
}

void CXTListViewEx::FormatCellText(const QString&, QString&) {}

int CXTListViewEx::CopyRowsAsText(QString& out, const QString& progressCaption,
                                  const QString& copySpec, bool allRows)
{
    // A spec without items ends here with `out` untouched and no progress window.
    const QStringList items = SplitColumnSpec(copySpec);
    if (items.isEmpty())
        return 0;
    QList<int> columns;
    columns.reserve(items.size());
    for (const QString& item : items)
        columns << FindColumn(item);
    // Taken before the copying starts and returned at the end, so it is the number of rows asked
    // for, also when the user cancels halfway.
    const int count = allRows ? GetItemCount() : GetSelectedCount();
    const std::vector<RowRange> rows =
        allRows ? (count > 0 ? std::vector<RowRange>{{0, count - 1}} : std::vector<RowRange>{})
                : selectedRanges();
    ListProgress progress(count > kRowsWithoutProgress, progressCaption);
    // The progress window handles pending events between rows; whatever
    // they do to the list, a row that has gone reads as empty.
    AppendRowsText(
        out, columns, rows, items.size() >= 2,
        [this](int row, int column) {
            return row < GetItemCount() ? GetCellText(row, column) : QString();
        },
        [&progress](int done, int total) { return !progress.stepCancelled(done, total); });
    return count;
}

int CXTListViewEx::CopyAllRows(const QString& copySpec)
{
    return copyRowsToClipboard(copySpec, true);
}

int CXTListViewEx::CopySelectedRows(const QString& copySpec)
{
    return copyRowsToClipboard(copySpec, false);
}

int CXTListViewEx::copyRowsToClipboard(const QString& copySpec, bool allRows)
{
    QString text;
    const int count =
        CopyRowsAsText(text, QStringLiteral("Copying Data To Clipboard"), copySpec, allRows);
    // An empty result leaves the clipboard as it was.
    if (!text.isEmpty())
        CopyTextToClipboard(text);
    return count;
}

int CXTListViewEx::ExportRowsToCsv(const QString& copySpec, bool allRows)
{
    QString text;
    const int count = CopyRowsAsText(text, QStringLiteral("Exporting Data"), copySpec, allRows);
    // Without any text, no file is offered for saving.
    if (!text.isEmpty())
        SaveCsvAs(CsvFileText(copySpec, text));
    return count;
}

QString CXTListViewEx::GetDocumentTitle() const
{
    return {};
}

bool CXTListViewEx::OnPreparePrinting(const QPrinter& printer)
{
    return m_print->PreparePrinting(printer);
}

void CXTListViewEx::OnBeginPrinting(const QPrinter& printer)
{
    // Title and time are handed over once for the whole job; OnPrint later passes just the painter
    // and the page number.
    m_print->BeginPrinting(printer, GetDocumentTitle(), FormatDateTime(UiServices::clock().now()));
}

void CXTListViewEx::OnPrint(QPainter& painter, int page)
{
    m_print->PrintPage(painter, page);
}

void CXTListViewEx::OnEndPrinting()
{
    m_print->EndPrinting();
}

void CXTListViewEx::PrintList(bool showPrintDialog)
{
    QPrinter& printer = PrinterSetup::printer();
    // Has to come first, because the dialog below takes its highest page number from the prepared
    // page count.
    if (!OnPreparePrinting(printer))
        return;
    // Both stay 0 unless the user picks a page range in the dialog.
    int from = 0;
    int to = 0;
    if (showPrintDialog) {
        QPrintDialog dialog(&printer, this);
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize);
        dialog.setMinMax(1, m_print->pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    // A cancelled dialog has returned before this point, so each OnBeginPrinting here is matched
    // by the OnEndPrinting after the pages. The job is closed before a failure is shown.
    OnBeginPrinting(printer);
    const PrintOutcome outcome = m_print->PrintPages(printer, from, to);
    OnEndPrinting();
    if (outcome == PrintOutcome::Failed)
        UiServices::prompter().showMessage(
            QStringLiteral("The list could not be printed: the printer or its output file "
                           "could not be opened."),
            QString(), MessageButtons::Ok, MessageIcon::Error);
}

void CXTListViewEx::PrintPreview()
{
    QPrinter& printer = PrinterSetup::printer();
    if (!OnPreparePrinting(printer)) {
        UiServices::prompter().showMessage(QStringLiteral("Command failed."), QString(),
                                           MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    OnBeginPrinting(printer);
    int result = QDialog::Rejected;
    {
        // The inner block destroys the preview, which was given the print helper and the printer,
        // before OnEndPrinting closes the job.
        CListPrintPreviewDlg preview(*m_print, printer, this);
        result = preview.exec();
    }
    OnEndPrinting();
    // PrintList goes through preparing, beginning and ending on its own, so the preview's job must
    // be over by now.
    if (result == CListPrintPreviewDlg::PrintRequested)
        PrintList(true);
}

bool CXTListViewEx::SelectColumnsToCopy(QString& copySpec)
{
    ListFrameServices* frame = ListFrameServices::current();
    if (m_availableColumns.isEmpty() || !frame)
        return false;
    // The current layout goes in with its widths as the dialog's starting point. The choice is
    // only returned for copying; the list's own columns do not change.
    const std::optional<QString> chosen =
        frame->runSetupColumnsDialog(m_section, GetColumnLayout(true), m_availableColumns, true);
    if (!chosen)
        return false;
    copySpec = *chosen;
    // Leaves the spec without widths, like the one OnCommand uses for its plain copy commands.
    StripColumnWidths(copySpec);
    return true;
}

void CXTListViewEx::ShowColorsDialog(bool specialRows)
{
    ListFrameServices* frame = ListFrameServices::current();
    // The colours are read again from the section only when the dialog reports success.
    if (frame && frame->runColorsDialog(m_colorSection, specialRows))
        LoadColorsAndFont(true);
}

void CXTListViewEx::LoadColorsAndFont(bool redraw)
{
    if (m_colorsFixed)
        return;
    loadColoursAndFont(m_colorSection);
    if (redraw)
        RedrawVisibleRows();
}

void CXTListViewEx::ShowSetupColumnsDialog()
{
    ListFrameServices* frame = ListFrameServices::current();
    if (!frame)
        return;
    const std::optional<QString> chosen =
        frame->runSetupColumnsDialog(m_section, GetColumnLayout(true), m_availableColumns, false);
    if (!chosen)
        return;
    // The order matters: SaveColumnLayout writes what the header shows, so the new columns must be
    // in place first. A cancelled dialog has returned above, with neither the columns nor the
    // profile changed.
    ApplyColumnLayout(*chosen);
    SaveColumnLayout();
}

void CXTListViewEx::OnSetupColumns()
{
    if (!m_availableColumns.isEmpty())
        ShowSetupColumnsDialog();
}

// Moves no rows itself. It redraws, refreshes the frame's views and reports the selection, because
// the same row numbers may hold other data after a sort. An override that wants these steps must
// order its data before calling it.
bool CXTListViewEx::SortByColumn(int, bool)
{
    RedrawVisibleRows();
    if (ListFrameServices* frame = ListFrameServices::current())
        frame->refreshViews(kRefreshEverything);
    OnSelectionChanged();
    return true;
}

void CXTListViewEx::onHeaderSort(int column, bool ascending, bool fromMenu)
{
    CXTHeaderCtrlEx& header = headerCtrl();
    // A click on the sorted column flips its direction, and a click on another column starts
    // ascending, so two clicks on an unsorted column give ascending, then descending. The menu's
    // direction is taken as given.
    if (!fromMenu)
        ascending = column == header.sortColumn() ? !header.sortAscending() : true;
    // The header's sort state is also what the next click is compared with, so it must be updated
    // on every sort, not just for the arrow.
    header.setSortState(column, ascending);
    SortByColumn(column, ascending);
}

void CXTListViewEx::keyboardSearch(const QString&)
{
    // Typing in the list always lands on the first row.
    if (GetItemCount() > 0 && GetColumnCount() > 0)
        selectionModel()->setCurrentIndex(listModel().index(0, 0),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
}

std::unique_ptr<QMenu> CXTListViewEx::BuildContextMenu()
{
    ListFrameServices* frame = ListFrameServices::current();
    std::unique_ptr<QMenu> menu;
    if (frame && m_menuResource != 0)
        menu = frame->loadMenu(m_menuResource);
    // Replaces a menu that is not configured or did not load, so the result is never null and the
    // list's own entries can still be added.
    if (!menu)
        menu = std::make_unique<QMenu>();
    // The separator divides the loaded entries from the list's own and is left out when there are
    // none above it.
    if (!menu->isEmpty())
        menu->addSeparator();
    // Each entry carries its command id as data, which is what ShowContextMenu reads back. The
    // doubled "&&" shows as one "&", since a single one would mark a shortcut letter.
    if (!m_colorsFixed)
        menu->addAction(QStringLiteral("Colors && Fonts..."))
            ->setData(int(ListViewCommand::ColorsAndFonts));
    if (!m_availableColumns.isEmpty())
        menu->addAction(QStringLiteral("Setup Columns..."))
            ->setData(int(ListViewCommand::SetupColumns));
    return menu;
}

void CXTListViewEx::ShowContextMenu(const QPoint& clientPos)
{
    ListFrameServices* frame = ListFrameServices::current();
    if (!frame)
        return;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    // A choice reaches this list first, then the frame's command routing.
    // Submenus report their choices through the top menu.
    connect(menu.get(), &QMenu::triggered, this, [this, frame](QAction* action) {
        // An action whose data is not a number leaves this false and is ignored, instead of being
        // run as command 0.
        bool isCommand = false;
        const int id = action->data().toInt(&isCommand);
        if (isCommand && !OnCommand(id))
            frame->sendCommand(id);
    });
    frame->showContextMenu(*menu, viewport()->mapToGlobal(clientPos));
}

bool CXTListViewEx::hasAddressText()
{
    const int row = GetSingleSelection();
    if (row < 0)
        return false;
    for (const char* caption : kAddressCaptions) {
        const int column = FindColumn(QString::fromLatin1(caption));
        if (column >= 0 && !GetCellText(row, column).isEmpty())
            return true;
    }
    return false;
}

void CXTListViewEx::openSelectedAddress()
{
    const int row = GetSingleSelection();
    const int column = firstFoundColumn(*this, kAddressCaptions);
    if (row < 0 || column < 0)
        return;
    const QString cell = GetCellText(row, column);
    // Empty when the cell does not hold a web address. A blank cell then ends quietly, and other
    // text brings the message.
    const QString address = WebAddressFromCell(cell);
    if (!address.isEmpty()) {
        OpenUrlInBrowser(address);
    } else if (!cell.trimmed().isEmpty()) {
        // The command was offered for the cell, so its refusal is told.
        UiServices::prompter().showMessage(
            QStringLiteral("Unable to open URL\n%1\nThis is not a web address.")
                .arg(cell.trimmed()),
            QString(), MessageButtons::Ok, MessageIcon::Warning);
    }
}

void CXTListViewEx::searchWeb(int engineCommand)
{
    ListFrameServices* frame = ListFrameServices::current();
    QString keyword = GetSelectedKeyword();
    if (keyword.isEmpty() || !frame)
        return;
    // A blank becomes "+", the form it takes in a URL query: "red shoes" turns into "red+shoes".
    keyword.replace(QLatin1Char(' '), QLatin1Char('+'));
    OpenUrlInBrowser(frame->webSearchUrl(engineCommand, keyword, QString(), 100));
}

// True means the id is known here, even if the method behind it had nothing to do or the user
// cancelled. Only an unknown id gives false, and the context menu then sends it to the frame.
bool CXTListViewEx::OnCommand(int commandId)
{
    // Captions without widths, shared by the copy and export cases below.
    const QString copySpec = GetColumnLayout(false);
    QString chosenSpec;
    switch (ListViewCommand(commandId)) {
    case ListViewCommand::ColorsAndFonts:
        ShowColorsDialog(HasSpecialRows());
        break;
    case ListViewCommand::SetupColumns:
        OnSetupColumns();
        break;
    case ListViewCommand::OpenInBrowser:
        openSelectedAddress();
        break;
    case ListViewCommand::CopyAllRows:
        CopyAllRows(copySpec);
        break;
    case ListViewCommand::CopySelected:
        CopySelectedRows(copySpec);
        break;
    case ListViewCommand::SelectAllRows:
        SelectAll();
        break;
    case ListViewCommand::UnselectAll:
        UnselectAll();
        break;
    case ListViewCommand::InvertSelection:
        InvertSelection();
        break;
    case ListViewCommand::DeleteSelected:
        break;
    case ListViewCommand::SelectColumnsAllRows:
        if (SelectColumnsToCopy(chosenSpec))
            CopyAllRows(chosenSpec);
        break;
    case ListViewCommand::SelectColumnsSelectedRows:
        if (SelectColumnsToCopy(chosenSpec))
            CopySelectedRows(chosenSpec);
        break;
    case ListViewCommand::ExportAllToCsv:
        ExportRowsToCsv(copySpec, true);
        break;
    case ListViewCommand::ExportSelectedToCsv:
        ExportRowsToCsv(copySpec, false);
        break;
    case ListViewCommand::SearchGoogle:
    case ListViewCommand::SearchYahoo:
    case ListViewCommand::SearchBing:
        searchWeb(commandId);
        break;
    case ListViewCommand::Print:
        PrintList(true);
        break;
    case ListViewCommand::PrintDirect:
        PrintList(false);
        break;
    case ListViewCommand::PrintPreview:
        PrintPreview();
        break;
    default:
        return false;
    }
    return true;
}

// Has three answers: true or false for a command known here, and no value for an unknown id, so a
// caller can tell "disabled" from "not ours". The ids match the cases of OnCommand, and a new
// command needs an entry in both.
std::optional<bool> CXTListViewEx::IsCommandEnabled(int commandId)
{
    const bool hasRows = GetItemCount() > 0;
    const bool hasSelection = hasRows && GetSelectedCount() > 0;
    switch (ListViewCommand(commandId)) {
    case ListViewCommand::ColorsAndFonts:
    case ListViewCommand::SetupColumns:
    case ListViewCommand::Print:
    case ListViewCommand::PrintDirect:
    case ListViewCommand::PrintPreview:
        return true;
    case ListViewCommand::OpenInBrowser:
        return hasAddressText();
    case ListViewCommand::CopyAllRows:
    case ListViewCommand::SelectAllRows:
    case ListViewCommand::InvertSelection:
    case ListViewCommand::SelectColumnsAllRows:
    case ListViewCommand::ExportAllToCsv:
        return hasRows;
    case ListViewCommand::CopySelected:
    case ListViewCommand::UnselectAll:
    case ListViewCommand::DeleteSelected:
    case ListViewCommand::SelectColumnsSelectedRows:
    case ListViewCommand::ExportSelectedToCsv:
        return hasSelection;
    case ListViewCommand::SearchGoogle:
    case ListViewCommand::SearchYahoo:
    case ListViewCommand::SearchBing:
        // The same test searchWeb makes before it opens anything, so these commands need exactly
        // one selected row with a keyword.
        return !GetSelectedKeyword().isEmpty();
    default:
        return std::nullopt;
    }
}
