/*
 * Ties the shared owner-data list to its header, a profile section and the application frame, for
 * lists that are not views. The section name is kept by the header, so loading colours, saving
 * them and writing the column spec go by one name. The constructor sets a default name, InitList
 * loads under whatever name is set by then, and the destructor writes back. Selection changes
 * become a frame command or a virtual call for each newly selected row, and both copy methods meet
 * in one text builder.
 */
#include "uikit/list/CXTListCtrlEx.h"

#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListFrameServices.h"
#include "uikit/list/ListRowsText.h"

#include "foundation/ClipboardText.h"

#include <QMenu>

namespace {
// A user's drag leaves a column of a list control at least this wide.
constexpr int kMinimumColumnWidth = 50;
} // namespace

CXTListCtrlEx::CXTListCtrlEx(QWidget* parent) : OwnerDataListBase(parent)
{
    setInitialListFont(15, 551);
    SetProfileSection(QStringLiteral("List Ctrls"));
    // Until the section's colours are loaded, special rows show red text.
    colours().special.set(colours().special.back(), 0x0000FF);
}

CXTListCtrlEx::~CXTListCtrlEx()
{
    // Both saves need the header and the colours, which belong to the base class; they still exist
    // while this destructor body runs.
    headerCtrl().SaveColumnLayout();
    colours().save(profileStore(), GetSectionName());
}

bool CXTListCtrlEx::InitList()
{
    // Reads under the current section name, so another name must be set before InitList; set
    // later, it moves only where the destructor saves.
    LoadColorsAndFont();
    ApplyTheme();
    CXTHeaderCtrlEx& header = headerCtrl();
    header.setColumnMenuEnabled(true);
    header.setColumnsItemShown(false);
    header.setMinimumColumnWidth(kMinimumColumnWidth);
    setBoldHeaderFont();
    return true;
}

bool CXTListCtrlEx::ApplyColumnSpec(const QString& spec)
{
    applyColumnItems(ParseColumnSpec(spec));
    const int count = GetColumnCount();
    // Switches auto-size on when one column is left to take the free width: a lone column, or the
    // second of two when column 0 is frozen. This method never switches the mode off.
    if (count == 1 || (count == 2 && headerCtrl().isFrozen(0)))
        headerCtrl().setAutoSize(true);
    return count > 0;
}

QString CXTListCtrlEx::GetSectionName() const
{
    return headerCtrl().GetSectionName();
}

void CXTListCtrlEx::SetProfileSection(const QString& name)
{
    headerCtrl().SetProfileSection(name);
}

void CXTListCtrlEx::LoadColorsAndFont()
{
    loadColoursAndFont(GetSectionName());
}

int CXTListCtrlEx::SelectAll()
{
    const WaitCursor wait;
    const int count = GetItemCount();
    if (count > 0)
        selectRows({{0, count - 1}}, RowSelection::Add);
    return count;
}

bool CXTListCtrlEx::GetSelectedCellText(const QString& caption, QString& text)
{
    const std::vector<RowRange> ranges = selectedRanges();
    // One range with equal ends means exactly one row: {4,4} passes, {4,5} does not. `text` is
    // left alone in that case, but an unknown caption empties it.
    if (ranges.size() != 1 || ranges.front().first != ranges.front().last)
        return false;
    const int column = FindColumn(caption);
    text = column >= 0 ? GetCellText(ranges.front().first, column) : QString();
    return !text.isEmpty();
}

int CXTListCtrlEx::GetSelectedColumnValues(const QString& caption, QStringList& values)
{
    values.clear();
    const int column = FindColumn(caption);
    for (const RowRange& range : selectedRanges()) {
        // An unknown caption still adds an empty string per row, so the values line up with the
        // selected rows.
        for (int row = range.first; row <= range.last; ++row)
            values << (column >= 0 ? GetCellText(row, column) : QString());
    }
    return int(values.size());
}

void CXTListCtrlEx::ShowContextMenu(const QPoint& clientPos)
{
    ListFrameServices* frame = ListFrameServices::current();
    if (m_menuResource == 0 || !frame)
        return;
    std::unique_ptr<QMenu> menu = frame->loadMenu(m_menuResource);
    if (menu)
        frame->showContextMenu(*menu, viewport()->mapToGlobal(clientPos));
}

bool CXTListCtrlEx::SortByColumn(int, bool)
{
    return false;
}

void CXTListCtrlEx::RedrawAll()
{
    listModel().refreshAll();
    viewport()->repaint();
}

void CXTListCtrlEx::UpdateItemCount() {}

void CXTListCtrlEx::OnSelectionChanged() {}

int CXTListCtrlEx::CopySelectedRows(const QString& copySpec)
{
    return copyRowsToClipboard(copySpec, selectedRanges());
}

int CXTListCtrlEx::CopyAllRows(const QString& copySpec)
{
    const int count = GetItemCount();
    return copyRowsToClipboard(
        copySpec, count > 0 ? std::vector<RowRange>{{0, count - 1}} : std::vector<RowRange>{});
}

int CXTListCtrlEx::copyRowsToClipboard(const QString& copySpec, const std::vector<RowRange>& rows)
{
    QList<int> columns;
    // Each item of the spec gets an entry, found or not, so positions in `columns` match the spec.
    for (const QString& item : SplitColumnSpec(copySpec))
        columns << FindColumn(item);
    QString text;
    AppendRowsText(text, columns, rows, false,
                   [this](int row, int column) { return GetCellText(row, column); });
    // With no text the clipboard keeps its content.
    if (!text.isEmpty())
        CopyTextToClipboard(text);
    return GetItemCount();
}

void CXTListCtrlEx::onHeaderSort(int column, bool ascending, bool)
{
    // The direction flips only on the column the control itself recorded;
    // nothing records a new one, so other columns take the header's direction.
    SortByColumn(column, column == m_sortColumn ? !m_sortAscending : ascending);
}

void CXTListCtrlEx::onRowsSelectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    ListFrameServices* frame = ListFrameServices::current();
    // Selecting rows 2 to 4 sends the command three times; a change that only deselects sends
    // none. With a command set but no frame, nothing is sent and OnSelectionChanged is not called
    // instead.
    for (const RowRange& range : MergedRowRanges(selected)) {
        for (int row = range.first; row <= range.last; ++row) {
            if (m_selectionCommand != 0) {
                if (frame)
                    frame->sendCommand(m_selectionCommand);
            } else {
                OnSelectionChanged();
            }
        }
    }
}
