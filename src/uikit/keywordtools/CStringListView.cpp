/*
 * Routes keyword commands through one static table that pairs a command id with a precondition and
 * a function to run. OnCommand looks the id up and runs its function on the list from
 * GetStringArray, while IsCommandEnabled reads the precondition of the same row, so execution and
 * menu state share one source. The functions usually gather settings in a dialog, test the
 * predicted size where a tool multiplies entries, and then change the list in place. A reported
 * change goes through listChanged, which tells the derived view first and then fits the row count
 * to the list. The view keeps no copy of the entries, so cell text is read from the derived view's
 * list on demand.
 */
#include "uikit/keywordtools/CStringListView.h"

#include "foundation/ClipboardText.h"
#include "foundation/FileChoosers.h"
#include "foundation/StringListUtils.h"
#include "platform/Clipboard.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "uikit/CMultiRowEntryDlg.h"
#include "uikit/keywordtools/CFindAndReplaceDlg.h"
#include "uikit/keywordtools/CMisspellGenDlg.h"
#include "uikit/keywordtools/CMultiCharEntryDlg.h"
#include "uikit/keywordtools/CNumberSelectDlg.h"
#include "uikit/keywordtools/KeywordListTools.h"
#include "uikit/keywordtools/KeywordToolCommand.h"
#include "uikit/list/CXTHeaderCtrlEx.h"

#include <QMenu>

#include <algorithm>

namespace {

using K = KeywordToolCommand;

// Used in two ways: addLines passes it as a set of delimiter characters, so a lone line feed
// splits as well, while the exports write it whole as a separator.
const QString kLineBreak = QStringLiteral("\r\n");
// Trimmed from both ends before duplicates are looked for, so entries that differ only in outer
// blanks become equal.
const QString kBlanks = QStringLiteral("\t\r\n ");
// A set of characters, not a sequence: a copy loses any run of them at either end, so "red shoes"
// in quotes or in brackets both become the bare phrase.
const QString kBroadMatchTrim = QStringLiteral("[]\"\r\t ;'`");
constexpr int kNumberColumnWidth = 100;
constexpr int kKeywordColumnWidth = 420;

/// Sorts by a key computed once per entry, not once per comparison.
template <typename Key> void sortByKey(QStringList& list, bool ascending, Key key)
{
    using K2 = decltype(key(QString()));
    // Takes over the strings while sorting. The list's own slots are moved-from until the last
    // loop refills them, so nothing may read the list in between.
    std::vector<std::pair<K2, QString>> keyed;
    keyed.reserve(size_t(list.size()));
    // std::move is a mere cast here; the string is moved inside emplace_back, after key(e) has
    // been computed, so the key sees the full text.
    for (QString& e : list)
        keyed.emplace_back(key(e), std::move(e));
    // Compares keys alone, and std::sort is not stable, so entries with equal keys may change
    // places. Descending order swaps the operands instead of negating the result, which keeps
    // equal keys false both ways, as std::sort requires.
    std::sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i] = std::move(keyed[size_t(i)].second);
}

} // namespace

CStringListView::CStringListView(QWidget* parent) : CXTListViewEx(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

CStringListView::~CStringListView() = default;

QStringList* CStringListView::GetStringArrayAt(int)
{
    return nullptr;
}

// Null stands for "no list": SortByColumn then returns false, table commands are swallowed without
// effect and IsCommandEnabled reports them as disabled. A derived view has to override this for
// the tools to work.
QStringList* CStringListView::GetStringArray()
{
    return nullptr;
}

// Runs before the row count is updated, so an override may still see the old number from
// GetItemCount.
void CStringListView::OnListChanged(bool) {}

QString CStringListView::GetKeywordHeading()
{
    return QStringLiteral("Keyword");
}

void CStringListView::SetupColumns()
{
    // Clearing first lets this run again without doubling the columns.
    DeleteAllColumns();
    setMenuResource(kKeywordListMenu);
    // The order of these two calls fixes the indexes SortByColumn uses, 0 for the number and 1 for
    // the keyword, while the titles are what GetCellText recognises. Changing either one affects
    // that other method.
    AppendColumn(QStringLiteral("#"), kNumberColumnWidth);
    AppendColumn(GetKeywordHeading(), kKeywordColumnWidth);
    CXTHeaderCtrlEx& header = headerCtrl();
    header.setAutoSize(true);
    header.setFrozenColumns({});
    header.setFrozenColumns({0});
    header.autoSizeColumns(viewport()->width());
}

// Identifies the column by its title, not its index, and compares the keyword heading without
// regard to case. The number column counts from one, so row 0 shows "1".
QString CStringListView::GetCellText(int row, int column)
{
    QString title;
    if (!GetColumnTitle(column, title))
        return QString();
    if (title == QLatin1String("#"))
        return QString::number(row + 1);
    if (title.compare(GetKeywordHeading(), Qt::CaseInsensitive) == 0) {
        const QStringList* list = GetStringArray();
        // The row count can lag behind the list while a tool runs. If a list of ten entries has
        // just shrunk to four, a request for row 7 gets an empty text here instead of reading past
        // the end.
        if (list && row >= 0 && row < list->size())
            return list->at(row);
    }
    return QString();
}

void CStringListView::OnInitialUpdate()
{
    CXTListViewEx::OnInitialUpdate();
    const QStringList* list = GetStringArray();
    SetItemCount(list ? int(list->size()) : 0);
}

void CStringListView::OnUpdate()
{
    const QStringList* list = GetStringArray();
    const int count = list ? int(list->size()) : 0;
    // An equal count does not mean equal text: a change to lower case leaves 50 entries at 50, so
    // the visible rows are still redrawn.
    if (GetItemCount() == count)
        RedrawVisibleRows();
    else
        SetItemCount(count);
}

// The column number works as a kind of sort rather than a visible column: SetupColumns creates no
// column 2, and the two length sorts reach it through the command table.
bool CStringListView::SortByColumn(int column, bool ascending)
{
    QStringList* list = GetStringArray();
    if (!list)
        return false;
    // The column shows row numbers, which would give nothing to sort by, so the key is the number
    // of words.
    if (column == 0) {
        sortByKey(*list, ascending, [](const QString& e) { return CountWords(e); });
    } else if (column == 1) {
        const WaitCursor wait;
        // Entries that differ only in case compare as equal, and their relative order is then not
        // defined.
        std::sort(list->begin(), list->end(), [ascending](const QString& a, const QString& b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return ascending ? c < 0 : c > 0;
        });
    } else if (column == 2) {
        // Lengths above 256 count as 256, so entries of 300 and 400 characters tie.
        sortByKey(*list, ascending,
                  [](const QString& e) { return std::min<qsizetype>(e.size(), 256); });
    }
    listChanged(false);
    return true;
}

void CStringListView::listChanged(bool pushUndo)
{
    // The hook comes first because OnUpdate asks GetStringArray again: if an override swaps or
    // edits its list, the row count is taken from the result.
    OnListChanged(pushUndo);
    OnUpdate();
}

// Callers test the predicted size before they call runTool, so a refusal leaves the list untouched
// and reports no change. The count is 64 bits wide because products and factorials can exceed an
// int.
bool CStringListView::fitsInList(quint64 resultCount)
{
    // The limit itself still fits; one entry more is refused.
    if (resultCount <= kMaxKeywordListEntries)
        return true;
    UiServices::prompter().showMessage(KeywordListTooLargeText(resultCount), QString(),
                                       MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

QStringList CStringListView::selectedEntries()
{
    QStringList entries;
    const QStringList* list = GetStringArray();
    if (!list)
        return entries;
    // The selection belongs to the view and the list to the derived class, so row numbers outside
    // the list are skipped rather than read.
    QList<int> rows;
    GetSelectedItems(rows);
    for (const int row : std::as_const(rows)) {
        if (row >= 0 && row < list->size())
            entries.append(list->at(row));
    }
    return entries;
}

// Runs the tool at once, which is why callers may capture a dialog on their stack by reference.
// The tool's return value is dropped and the change is reported with an undo request even if the
// tool altered nothing or was cancelled half way.
void CStringListView::runTool(QStringList& list, const std::function<void(QStringList&)>& tool)
{
    tool(list);
    listChanged(true);
}

// Filled on the first call and never altered afterwards, so the pointers findCommand hands out
// stay valid for the rest of the run.
const std::vector<CStringListView::Command>& CStringListView::commandTable()
{
    using V = CStringListView;
    using L = QStringList;
    // Adapts a function that needs just the list to the table's signature. The function is
    // captured by copy since the table outlives this call.
    auto tool = [](std::function<void(L&)> f) { return [f](V& v, L& l) { v.runTool(l, f); }; };
    static const std::vector<Command> table = [&] {
        std::vector<Command> t{
            {int(K::Add), Needs::List,
             [](V& v, L& l) {
                 CMultiRowEntryDlg dialog(&v);
                 dialog.caption = QStringLiteral("Add Keywords");
                 dialog.prompt =
                     QStringLiteral("Please type in the keywords to add (one entry per line)");
                 dialog.hidePosition = true;
                 if (dialog.DoModal() == QDialog::Accepted)
                     v.addLines(l, dialog.text);
             }},
            {int(K::Import), Needs::List,
             [](V& v, L& l) {
                 QString text;
                 if (OpenTextFile(QStringLiteral("Import Keywords From"), text) > 0)
                     v.addLines(l, text);
             }},
            {int(K::EditPaste), Needs::ClipboardText,
             [](V& v, L& l) {
                 // Needs::ClipboardText governs whether the command is enabled, but OnCommand does
                 // not consult it, so the text is tested again before anything is added.
                 QString text;
                 if (PasteTextFromClipboard(text) && !text.isEmpty())
                     v.addLines(l, text);
             }},
            {int(K::DeleteAll), Needs::Rows, [](V& v, L& l) { v.deleteAll(l); }},
            {int(K::RemoveDuplicates), Needs::Rows, [](V& v, L& l) { v.removeDuplicates(l); }},
            {int(K::DeleteFewerWords), Needs::Rows, [](V& v, L& l) { v.deleteByWordCount(l, 0); }},
            {int(K::DeleteMoreWords), Needs::Rows, [](V& v, L& l) { v.deleteByWordCount(l, 2); }},
            {int(K::DeleteEqualWords), Needs::Rows, [](V& v, L& l) { v.deleteByWordCount(l, 1); }},
            {int(K::DeleteByLength), Needs::Rows, [](V& v, L& l) { v.deleteByWordCount(l, -1); }},
            {int(K::CollapseRepeatedChars), Needs::Rows,
             [](V& v, L& l) { v.collapseRepeatedCharacters(l); }},
            {int(K::CollapseRepeatedSpaces), Needs::Rows, tool([](L& l) { CollapseSpaces(l); })},
            {int(K::LowerCase), Needs::Rows, tool([](L& l) { ChangeCase(l, 0); })},
            {int(K::UpperCase), Needs::Rows, tool([](L& l) { ChangeCase(l, 1); })},
            {int(K::FirstLetterUpper), Needs::Rows, tool([](L& l) { ChangeCase(l, 2); })},
            {int(K::AddReplacedCopies), Needs::Rows, [](V& v, L& l) { v.findAndReplace(l, true); }},
            {int(K::Misspell), Needs::Rows, [](V& v, L& l) { v.misspell(l); }},
            {int(K::Recombine), Needs::Rows, [](V& v, L& l) { v.recombine(l); }},
            {int(K::PhraseMatch), Needs::Rows, tool([](L& l) { WrapEntries(l, u"\"\""); })},
            {int(K::BroadMatch), Needs::Rows, tool([](L& l) { TrimEntries(l, u"\"[]"); })},
            {int(K::AddPhraseMatch), Needs::Rows, [](V& v, L& l) { v.addMatchCopies(l, 0); }},
            {int(K::AddBroadMatch), Needs::Rows, [](V& v, L& l) { v.addMatchCopies(l, 2); }},
            {int(K::SelectAll), Needs::Rows, [](V& v, L&) { v.SelectAll(); }},
            {int(K::InvertSelection), Needs::Rows, [](V& v, L&) { v.InvertSelection(); }},
            {int(K::ExportAllToCsv), Needs::Rows,
             [](V& v, L& l) { v.exportEntries(l, QStringLiteral(", ")); }},
            {int(K::ExportAllToTabs), Needs::Rows,
             [](V& v, L& l) { v.exportEntries(l, QStringLiteral("\t")); }},
            {int(K::ExportSelectedToFile), Needs::Selection,
             [](V& v, L&) { v.exportEntries(v.selectedEntries(), kLineBreak); }},
            {int(K::ExportSelectedToCsv), Needs::Selection,
             [](V& v, L&) { v.exportEntries(v.selectedEntries(), QStringLiteral(",")); }},
            {int(K::ExportSelectedToTabs), Needs::Selection,
             [](V& v, L&) { v.exportEntries(v.selectedEntries(), QStringLiteral("\t")); }},
            {int(K::CopyAllCsv), Needs::Rows,
             [](V& v, L& l) { v.copyJoined(l, QStringLiteral(", ")); }},
            {int(K::CopySelectedCsv), Needs::Selection,
             [](V& v, L&) { v.copyJoined(v.selectedEntries(), QStringLiteral(",")); }},
        };
        // Lets several ids share one behaviour. The function is copied into each new row, so the
        // rows do not depend on each other.
        auto add = [&t](std::initializer_list<K> ids, Needs needs,
                        std::function<void(V&, L&)> run) {
            for (const K id : ids)
                t.push_back({int(id), needs, run});
        };
        add({K::DeleteSelected, K::DeleteSelectedEntries}, Needs::Selection,
            [](V& v, L& l) { v.deleteSelected(l); });
        add({K::DeleteAllEntries}, Needs::Rows, [](V& v, L& l) { v.deleteAll(l); });
        // Positions 0 to 4 mean start, end, middle, anywhere, and start or end, the same codes the
        // list tools switch on. The value -1 is none of these; the tools get the position that is
        // read back from the dialog.
        const std::pair<K, int> deletes[] = {
            {K::DeleteContaining, -1},   {K::DeleteWordsAtStart, 0},
            {K::DeleteWordsAtEnd, 1},    {K::DeleteWordsAnywhere, 3},
            {K::DeleteWordsInMiddle, 2}, {K::DeleteWordsAtStartOrEnd, 4}};
        // The value is copied into the closure because the array is gone by the time the command
        // runs.
        for (const auto& [id, position] : deletes)
            add({id}, Needs::Rows, [p = position](V& v, L& l) { v.deleteContaining(l, p); });
        const std::pair<K, int> cleans[] = {{K::CleanSubstrings, -1}, {K::CleanAtStart, 0},
                                            {K::CleanAtEnd, 1},       {K::CleanInMiddle, 2},
                                            {K::CleanAnywhere, 3},    {K::CleanAtStartOrEnd, 4}};
        for (const auto& [id, position] : cleans)
            add({id}, Needs::Rows, [p = position](V& v, L& l) { v.cleanSubstrings(l, p); });
        const std::pair<K, int> removes[] = {
            {K::RemoveCharacters, -1},   {K::RemoveCharsAtStart, 0},
            {K::RemoveCharsAtEnd, 1},    {K::RemoveCharsInMiddle, 2},
            {K::RemoveCharsAnywhere, 3}, {K::RemoveCharsAtStartOrEnd, 4}};
        for (const auto& [id, position] : removes)
            add({id}, Needs::Rows, [p = position](V& v, L& l) { v.removeCharacters(l, p); });
        add({K::FindAndReplace, K::EditReplace}, Needs::Rows,
            [](V& v, L& l) { v.findAndReplace(l, false); });
        add({K::WrapBracketsGoogle, K::ExactMatch}, Needs::Rows,
            tool([](L& l) { WrapEntries(l, u"[]"); }));
        add({K::AddExactMatch, K::AddExactMatchGoogle}, Needs::Rows,
            [](V& v, L& l) { v.addMatchCopies(l, 1); });
        // The second value goes to the dialog as its position mode. The third decides whether the
        // new phrases take the place of the originals or join them.
        const std::tuple<K, int, bool> appends[] = {
            {K::AppendReplacing, CMultiRowEntryDlg::kStartOrEndChoice, true},
            {K::AppendReplacingAtStart, CMultiRowEntryDlg::kFixedStart, true},
            {K::AppendReplacingAtEnd, CMultiRowEntryDlg::kFixedEnd, true},
            {K::AppendKeeping, CMultiRowEntryDlg::kStartOrEndChoice, false},
            {K::AppendKeepingAtStart, CMultiRowEntryDlg::kFixedStart, false},
            {K::AppendKeepingAtEnd, CMultiRowEntryDlg::kFixedEnd, false}};
        for (const auto& [id, mode, replace] : appends)
            add({id}, Needs::Rows, [m = mode, r = replace](V& v, L& l) { v.appendWords(l, m, r); });
        // The middle value is SortByColumn's code: 0 word count, 1 alphabet, 2 length. Sort and
        // SortAscending therefore do the same.
        const std::tuple<K, int, bool> sorts[] = {{K::Sort, 1, true},
                                                  {K::SortAscending, 1, true},
                                                  {K::SortDescending, 1, false},
                                                  {K::SortLengthAscending, 2, true},
                                                  {K::SortLengthDescending, 2, false},
                                                  {K::SortWordCountAscending, 0, true},
                                                  {K::SortWordCountDescending, 0, false}};
        for (const auto& [id, column, ascending] : sorts)
            add({id}, Needs::Rows, [c = column, a = ascending](V& v, L&) { v.SortByColumn(c, a); });
        // Uses the comparison codes of the delete commands above: 0 fewer, 1 equal, 2 more.
        const std::pair<K, int> filters[] = {{K::SelectByWordCount, -1},
                                             {K::SelectMoreWords, 2},
                                             {K::SelectFewerWords, 0},
                                             {K::SelectEqualWords, 1}};
        for (const auto& [id, comparison] : filters)
            add({id}, Needs::Rows, [c = comparison](V& v, L&) { v.selectByWordCount(c); });
        const std::pair<K, int> finds[] = {{K::SelectTermsAtStart, 0},
                                           {K::SelectTermsAtEnd, 1},
                                           {K::SelectTermsInMiddle, 2},
                                           {K::SelectTermsAnywhere, 3},
                                           {K::EditFind, 3}};
        for (const auto& [id, position] : finds)
            add({id}, Needs::Rows, [p = position](V& v, L&) { v.selectByWords(p); });
        // Exports one entry per line; the comma and tab variants above call the same function with
        // another separator.
        add({K::Export, K::ExportAllToFile}, Needs::Rows,
            [](V& v, L& l) { v.exportEntries(l, kLineBreak); });
        // Goes through the base view's row copying with the keyword heading, whereas the
        // comma-separated copies join the bare entries.
        add({K::Copy, K::CopyAllToClipboard, K::CopyAll}, Needs::Rows,
            [](V& v, L&) { v.CopyAllRows(v.GetKeywordHeading()); });
        add({K::CopySelectedToClipboard, K::CopySelected, K::EditCopy}, Needs::Selection,
            [](V& v, L&) { v.CopySelectedRows(v.GetKeywordHeading()); });
        return t;
    }();
    return table;
}

// Scans from the front, so the first row with an id wins and a second row with the same id would
// not be reached. Null sends both callers to the base class.
const CStringListView::Command* CStringListView::findCommand(int commandId)
{
    const std::vector<Command>& table = commandTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [commandId](const Command& c) { return c.id == commandId; });
    return found == table.end() ? nullptr : &*found;
}

// An id from the table returns true even when there is no list, so it does not travel on to the
// base class. The precondition is not tested here, so each function has to cope with an empty list
// or selection by itself.
bool CStringListView::OnCommand(int commandId)
{
    const Command* command = findCommand(commandId);
    if (!command)
        return CXTListViewEx::OnCommand(commandId);
    QStringList* list = GetStringArray();
    if (list)
        command->run(*this, *list);
    return true;
}

std::optional<bool> CStringListView::IsCommandEnabled(int commandId)
{
    const Command* command = findCommand(commandId);
    if (!command)
        return CXTListViewEx::IsCommandEnabled(commandId);
    const QStringList* list = GetStringArray();
    // Without a list even Add and Import are disabled, because they need somewhere to put their
    // entries.
    if (!list)
        return false;
    switch (command->needs) {
    case Needs::List:
        return true;
    case Needs::Rows:
        return !list->isEmpty();
    case Needs::Selection:
        // The selection is the view's state and may be out of step with the list, so both are
        // tested.
        return !list->isEmpty() && GetSelectedCount() > 0;
    // Reads the clipboard on every query, so the answer follows what other programs put there.
    case Needs::ClipboardText:
        return !UiServices::clipboard().text().isEmpty();
    }
    return false;
}

// Connects no slots: an action just carries its command id as data, and whoever shows the menu
// reads it. The caller owns the menu, which in turn owns its submenu and actions.
std::unique_ptr<QMenu> CStringListView::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    auto item = [this](QMenu& into, const QString& text, K id) {
        QAction* action = into.addAction(text);
        action->setData(int(id));
        // An empty optional means no opinion, and the action then keeps its default enabled state.
        if (const std::optional<bool> enabled = IsCommandEnabled(int(id)))
            action->setEnabled(*enabled);
    };
    QMenu* copy = menu->addMenu(QStringLiteral("&Copy To Clipboard"));
    item(*copy, QStringLiteral("Selected Keywords"), K::CopySelected);
    item(*copy, QStringLiteral("All Keywords"), K::CopyAll);
    // The frame runs the lookup of the selected names.
    menu->addAction(QStringLiteral("&Lookup Selected"))->setData(int(K::LookupSelected));
    item(*menu, QStringLiteral("&Delete Selected"), K::DeleteSelected);
    item(*menu, QStringLiteral("Delete All"), K::DeleteAll);
    menu->addSeparator();
    // These three are added without the helper, so IsCommandEnabled is not asked and they stay
    // enabled on an empty list.
    menu->addAction(QStringLiteral("&Select All"))->setData(1456);
    menu->addAction(QStringLiteral("&Unselect All"))->setData(1457);
    menu->addAction(QStringLiteral("&Invert Selection"))->setData(1458);
    menu->addSeparator();
    // A doubled ampersand shows as a single one; a single one would mark a keyboard shortcut.
    item(*menu, QStringLiteral("Find && Highlight"), K::EditFind);
    item(*menu, QStringLiteral("Search && Replace"), K::EditReplace);
    return menu;
}

void CStringListView::addLines(QStringList& list, const QString& text)
{
    // Appends behind the existing entries. Runs of line ends count as one break, so "a", two line
    // breaks and "b" add two entries and no empty one.
    SplitStringWithProgress(text, list, kLineBreak);
    listChanged(true);
}

void CStringListView::deleteSelected(QStringList& list)
{
    QList<int> rows;
    GetSelectedItems(rows);
    RemoveEntriesAt(list, rows);
    // The selected row numbers now name other entries or none, so the selection is dropped before
    // the change is announced.
    UnselectAll();
    listChanged(true);
}

void CStringListView::deleteAll(QStringList& list)
{
    // Both No and Cancel leave the list alone.
    if (UiServices::prompter().askDestructive(QStringLiteral("Delete all entries?"), QString(),
                                              MessageButtons::YesNoCancel) != MessageAnswer::Yes)
        return;
    list.clear();
    listChanged(true);
}

void CStringListView::removeDuplicates(QStringList& list)
{
    // Both clean-ups have to precede SortUnique: "red  shoes" with two blanks and "red shoes "
    // with one at the end differ as text until then.
    TrimEntries(list, kBlanks);
    CollapseSpaces(list);
    // Neither clean-up adds or drops entries, so the difference is due to SortUnique alone: 10
    // before and 7 after means 3 removed.
    const qsizetype before = list.size();
    SortUnique(false, list);
    const qsizetype removed = before - list.size();
    if (removed == 0) {
        // Trimmed and sorted, but nothing to undo: no change is announced.
        RedrawVisibleRows();
        UiServices::prompter().showMessage(QStringLiteral("No duplicates found"), QString(),
                                           MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    // Announced before the message, so the view already shows the shorter list while the message
    // waits for an answer.
    listChanged(true);
    UiServices::prompter().showMessage(QStringLiteral("%1 duplicate entries removed.").arg(removed),
                                       QString(), MessageButtons::Ok, MessageIcon::Information);
}

void CStringListView::deleteByWordCount(QStringList& list, int fixedComparison)
{
    CNumberSelectDlg dialog(this);
    dialog.caption = QStringLiteral("Delete keywords on word count");
    dialog.prompt = QStringLiteral("Delete keywords based on number of words");
    dialog.fixedComparison = fixedComparison;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    runTool(list, [&dialog](QStringList& l) {
        // The index counts from zero, so index 2 stands for three words. With comparison 0 that
        // deletes the entries of fewer than three words.
        RemoveByWordCount(l, dialog.numberIndex + 1, dialog.comparison);
    });
}

void CStringListView::deleteContaining(QStringList& list, int position)
{
    CMultiRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Delete keywords containing...");
    dialog.positionMode = position;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    runTool(list, [&dialog](QStringList& l) {
        RemoveEntriesContaining(l, dialog.text, dialog.wordPosition);
    });
}

// Unlike deleteContaining, this keeps the entries and cuts text out of them, so an entry can end
// up empty and still take a row.
void CStringListView::cleanSubstrings(QStringList& list, int position)
{
    CMultiRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Clean keywords containing...");
    dialog.positionMode = position;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    runTool(list,
            [&dialog](QStringList& l) { RemoveSubstrings(l, dialog.text, dialog.wordPosition); });
}

void CStringListView::removeCharacters(QStringList& list, int position)
{
    CMultiCharEntryDlg dialog(this);
    dialog.fixedPosition = position;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // The dialog's result is treated as a set of single characters, not as a word, and an empty
    // set changes nothing.
    runTool(list,
            [&dialog](QStringList& l) { RemoveCharacters(l, dialog.result, dialog.position); });
}

void CStringListView::collapseRepeatedCharacters(QStringList& list)
{
    const QString question =
        QStringLiteral("This will remove all repeated characters.\n\nExample: 'accommodate' will "
                       "become 'acomodate'\n\nAre you sure?");
    if (UiServices::prompter().showMessage(question, QString(), MessageButtons::YesNoCancel,
                                           MessageIcon::Question) != MessageAnswer::Yes)
        return;
    // Works on neighbouring equal characters of any kind, digits included, so "1000" becomes "10".
    runTool(list, [](QStringList& l) { CollapseRepeatedCharacters(l); });
}

void CStringListView::findAndReplace(QStringList& list, bool addCopies)
{
    CFindAndReplaceDlg dialog(this);
    // An empty replacement ends the command as well, so it cannot be used to delete the found
    // text.
    if (dialog.DoModal() != QDialog::Accepted || dialog.findText.isEmpty() ||
        dialog.replaceText.isEmpty())
        return;
    if (!addCopies) {
        runTool(list, [&dialog](QStringList& l) {
            ReplaceInEntries(dialog.findText, dialog.replaceText, l);
        });
        return;
    }
    const QString& find = dialog.findText;
    // Uses the same test as AddReplacedCopies, so the forecast is exact: 100 entries with 30
    // matches give 130. The check sits here because runTool would drop the tool's -1 and report a
    // change that did not happen.
    const auto matching = std::count_if(list.cbegin(), list.cend(),
                                        [&find](const QString& e) { return e.contains(find); });
    if (!fitsInList(quint64(list.size()) + quint64(matching)))
        return;
    runTool(list, [&dialog](QStringList& l) {
        AddReplacedCopies(l, dialog.findText, dialog.replaceText);
    });
}

void CStringListView::misspell(QStringList& list)
{
    CMisspellGenDlg dialog(this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const MisspellKinds kinds{dialog.missingChars != 0, dialog.swappedChars != 0,
                              dialog.duplicateChars != 0, dialog.qwertyErrors != 0};
    // Adds up what each entry would produce without building any text; the originals stay, so
    // their number is added in the check.
    quint64 made = 0;
    for (const QString& e : std::as_const(list))
        made += MisspellingCount(e, kinds);
    if (!fitsInList(quint64(list.size()) + made))
        return;
    runTool(list, [&kinds](QStringList& l) { MisspellEntries(l, kinds); });
}

void CStringListView::recombine(QStringList& list)
{
    // The count already describes the whole resulting list, kept phrases included, so the present
    // size is not added as it is in misspell.
    if (!fitsInList(RecombineResultCount(list)))
        return;
    runTool(list, [](QStringList& l) { RecombineWords(l); });
}

void CStringListView::addMatchCopies(QStringList& list, int kind)
{
    // An upper bound: every entry gets a copy, and those that turn out equal are merged only
    // afterwards.
    if (!fitsInList(quint64(list.size()) * 2))
        return;
    runTool(list, [kind](QStringList& l) {
        QStringList copy = l;
        if (kind == 0)
            WrapEntries(copy, u"\"\"");
        else if (kind == 1)
            WrapEntries(copy, u"[]");
        else
            TrimEntries(copy, kBroadMatchTrim);
        l.append(copy);
        // Merges copies that match an existing entry. Since WrapEntries strips old wrapping first,
        // "[red shoes]" wrapped in brackets again gives the same text and leaves one entry.
        SortUnique(false, l);
    });
}

void CStringListView::appendWords(QStringList& list, int positionMode, bool replace)
{
    CMultiRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Append the following to keywords...");
    dialog.prompt = QStringLiteral("Please type in the words to append (one entry per line)");
    dialog.positionMode = positionMode;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // Has to follow the dialog, as the result depends on how many words were typed.
    if (!fitsInList(AppendWordsResultCount(list, dialog.text, replace)))
        return;
    runTool(list, [&dialog, replace](QStringList& l) {
        AppendWords(l, dialog.text, dialog.wordPosition, replace);
    });
}

void CStringListView::selectByWordCount(int fixedComparison)
{
    CNumberSelectDlg dialog(this);
    dialog.caption = QStringLiteral("Select keywords on word count");
    dialog.prompt = QStringLiteral("Select keywords based on number of words");
    dialog.fixedComparison = fixedComparison;
    // Changes the selection, not the entries, so listChanged is not called and no undo snapshot is
    // asked for.
    if (dialog.DoModal() == QDialog::Accepted)
        SelectRowsByWordCount(dialog.numberIndex + 1, dialog.comparison);
}

void CStringListView::selectByWords(int position)
{
    CMultiRowEntryDlg dialog(this);
    dialog.caption = QStringLiteral("Select keywords containing...");
    dialog.prompt = QStringLiteral("Please type in the words to look for (one entry per line)");
    dialog.positionMode = position;
    // Splits like the delete tools do: line breaks and tabs separate terms while blanks belong to
    // them, so "red shoes" is one term.
    if (dialog.DoModal() == QDialog::Accepted)
        SelectRowsByWords(SplitToolWords(dialog.text), dialog.wordPosition);
}

void CStringListView::exportEntries(const QStringList& entries, const QString& separator)
{
    QString text;
    JoinStringsWithProgress(entries, text, separator);
    // An empty list yields no text, and then no file is asked for. The separator follows the last
    // entry too, so "a" and "b" joined by ", " end in a comma and a blank.
    if (!text.isEmpty())
        SaveTextAs(text);
}

void CStringListView::copyJoined(const QStringList& entries, const QString& separator)
{
    QString text;
    JoinStringsWithProgress(entries, text, separator);
    // With nothing to copy, the clipboard keeps its present content.
    if (!text.isEmpty())
        CopyTextToClipboard(text);
}
