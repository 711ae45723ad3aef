/*
 * Shows rows whose texts, images and colours the model asks for through the OwnerDataSource
 * methods, which forward to virtual methods a subclass can override. Selection is handled as row
 * ranges: a change of the selection or of the model's structure marks the remembered ranges as
 * unknown, and the next read merges the model's selection again and keeps the result. selectRows()
 * fills that memory directly when the signal counters show that nothing else interfered. Row
 * height and column widths set here are also what printing reads back from the two headers.
 */
#include "uikit/list/OwnerDataListBase.h"

#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListFontSettings.h"
#include "uikit/list/ListFrameServices.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

WaitCursor::WaitCursor()
{
    // Override cursors form a stack, so nested WaitCursor objects each remove only their own
    // entry.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

std::vector<RowRange> MergedRowRanges(const QItemSelection& selection)
{
    std::vector<RowRange> ranges;
    ranges.reserve(size_t(selection.size()));
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid())
            ranges.push_back({range.top(), range.bottom()});
    }
    return MergedRowRanges(std::move(ranges));
}

std::vector<RowRange> MergedRowRanges(std::vector<RowRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
    std::vector<RowRange> merged;
    for (const RowRange& range : ranges) {
        // Ends are inclusive, so 0-3 and 4-6 touch and become 0-6. The max() matters for a nested
        // range: 0-9 followed by 2-4 must still end at 9.
        if (!merged.empty() && range.first <= merged.back().last + 1)
            merged.back().last = std::max(merged.back().last, range.last);
        else
            merged.push_back(range);
    }
    return merged;
}

std::vector<RowRange> ComplementRowRanges(const std::vector<RowRange>& ranges, int rowCount)
{
    std::vector<RowRange> gaps;
    // next is the first row not yet accounted for, which requires the ranges to be sorted by first
    // row. For 10 rows and the ranges 2-3 and 7-9 the gaps are 0-1 and 4-6; next ends at 10, so no
    // gap follows.
    int next = 0;
    for (const RowRange& range : ranges) {
        if (range.first > next)
            gaps.push_back({next, range.first - 1});
        next = std::max(next, range.last + 1);
    }
    if (next < rowCount)
        gaps.push_back({next, rowCount - 1});
    return gaps;
}

OwnerDataListBase::OwnerDataListBase(QWidget* parent)
    : QTableView(parent), m_store(ProfileRegistry::application()),
      m_model(new OwnerDataModel(*this, this)), m_header(new CXTHeaderCtrlEx(this))
{
    m_header->setProfileStore(m_store);
    setHorizontalHeader(m_header);
    // setModel() creates the selection model that the connections below use, so it has to come
    // before them.
    setModel(m_model);
    setSortingEnabled(false);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(m_header, &CXTHeaderCtrlEx::sortRequested, this,
            [this](int column, bool ascending, bool fromMenu) {
                onHeaderSort(column, ascending, fromMenu);
            });
    // Qt runs slots in the order they were connected. The remembered ranges are thus already
    // marked unknown when onRowsSelectionChanged() runs, and a count read there is the new one.
    followSelectionChanges();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                onRowsSelectionChanged(selected, deselected);
            });
}

// The connections are tied to the selection model and data model of this moment. After a later
// setModel() or setSelectionModel() they would have to be made again, or stale ranges could be
// returned.
void OwnerDataListBase::followSelectionChanges()
{
    // The selection model moves its ranges along with inserted, removed and
    // moved rows and clears them on a reset without saying so: each of these
    // makes the remembered ranges stale as well.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_rangesKnown = false;
        ++m_selectionSignals;
    });
    const auto structureChanged = [this] {
        m_rangesKnown = false;
        ++m_structureSignals;
    };
    // Both ends of a reset are followed, because a slot that reads the selection between the two
    // would store ranges that the reset then makes stale.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, structureChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, structureChanged);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, structureChanged);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, structureChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, structureChanged);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, structureChanged);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, structureChanged);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, structureChanged);
    connect(m_model, &QAbstractItemModel::columnsMoved, this, structureChanged);
}

OwnerDataListBase::~OwnerDataListBase()
{
    // The widget's children (header, selection model) outlive this part of
    // the object; their last signals must not reach the list's hooks.
    disconnect(selectionModel(), nullptr, this, nullptr);
    disconnect(m_header, nullptr, this, nullptr);
}

void OwnerDataListBase::setProfileStore(std::shared_ptr<ProfileStore> store)
{
    m_store = std::move(store);
    m_header->setProfileStore(m_store);
}

void OwnerDataListBase::SetItemCount(int count)
{
    m_model->setRowCount(count);
}

int OwnerDataListBase::DeleteAllColumns()
{
    return m_model->removeAllColumns();
}

int OwnerDataListBase::AppendColumn(const QString& caption, int width)
{
    const int count = m_model->appendColumn(caption, Qt::AlignLeft);
    // The new column has the last logical index, count - 1, and must exist before it can be
    // resized.
    m_header->resizeSection(count - 1, width < 0 ? m_header->defaultSectionSize() : width);
    return count;
}

bool OwnerDataListBase::GetColumnTitle(int column, QString& title) const
{
    return m_header->GetColumnTitle(column, title);
}

int OwnerDataListBase::FindColumn(const QString& caption) const
{
    if (caption.isEmpty())
        return -1;
    QString title;
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (GetColumnTitle(i, title) && title.compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

// Both ends count, so 3-3 is one row. The ranges have to be disjoint, or shared rows would be
// counted twice.
int RowCount(const std::vector<RowRange>& ranges)
{
    int count = 0;
    for (const RowRange& range : ranges)
        count += range.last - range.first + 1;
    return count;
}

} // namespace

void OwnerDataListBase::knowSelection() const
{
    // Reading the selection copies and merges every range of the model;
    // a view asks several times after one change (count, single row, first
    // row, each command's enabled state), so the answer is kept until the
    // selection or the rows change.
    if (m_rangesKnown)
        return;
    m_knownRanges = MergedRowRanges(selectionModel()->selection());
    m_knownCount = RowCount(m_knownRanges);
    m_rangesKnown = true;
}

// Callers get a copy, which stays usable when the selection changes while they work through it.
std::vector<RowRange> OwnerDataListBase::selectedRanges() const
{
    knowSelection();
    return m_knownRanges;
}

int OwnerDataListBase::GetSelectedCount() const
{
    knowSelection();
    return m_knownCount;
}

int OwnerDataListBase::GetSelectedItems(QList<int>& rows) const
{
    for (const RowRange& range : selectedRanges()) {
        for (int row = range.first; row <= range.last; ++row)
            rows << row;
    }
    return int(rows.size());
}

bool OwnerDataListBase::isRowSelected(int row) const
{
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0)
        return false;
    return selectionModel()->isRowSelected(row, QModelIndex());
}

QString OwnerDataListBase::GetCellText(int row, int column)
{
    QString caption;
    if (GetColumnTitle(column, caption) && caption == QLatin1String("#"))
        return QString::number(row + 1);
    return {};
}

int OwnerDataListBase::GetCellImage(int, int)
{
    return -1;
}

const ListColourRecord* OwnerDataListBase::GetRowColors(int row)
{
    if (!isEnabled())
        return nullptr;
    // The "#" column shows row 0 as 1, which matches the odd record. The pointer leads into
    // m_colours, so the caller must not delete it or keep it beyond the list's life.
    return row % 2 == 0 ? &m_colours.odd : &m_colours.even;
}

int OwnerDataListBase::ApplyTheme()
{
    const ListFrameServices* frame = ListFrameServices::current();
    const int theme = frame ? frame->controlTheme() : kDefaultControlTheme;
    m_header->setTheme(theme);
    viewport()->update();
    return theme;
}

QString OwnerDataListBase::labelTipText(const QModelIndex& index)
{
    if (!index.isValid())
        return {};
    const QString text = GetCellText(index.row(), index.column());
    // The item delegate leaves this margin on both sides of the text. With a focus margin of 2 it
    // is 3, so a column 80 wide has room for 74 and a text of 75 gets a tip.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int available = visualRect(index).width() - 2 * margin;
    return fontMetrics().horizontalAdvance(text) > available ? text : QString();
}

bool OwnerDataListBase::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = labelTipText(indexAt(help->pos()));
    // Cell texts come from outside; the tip shows them as plain text.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap),
                           viewport());
    // Tooltip events end here, for empty tips too, so the base class does not go on to look for a
    // tip in the model.
    return true;
}

void OwnerDataListBase::ShowContextMenu(const QPoint&) {}

void OwnerDataListBase::contextMenuEvent(QContextMenuEvent* event)
{
    if (GetItemCount() > 0)
        ShowContextMenu(viewport()->mapFromGlobal(event->globalPos()));
}

void OwnerDataListBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    ListFrameServices* frame = ListFrameServices::current();
    if (m_doubleClickCommand != 0 && frame)
        frame->postCommand(m_doubleClickCommand);
}

void OwnerDataListBase::applyColumnItems(const QList<ColumnItem>& items)
{
    DeleteAllColumns();
    QList<int> frozen;
    for (const ColumnItem& item : items) {
        const int count = AppendColumn(item.caption, item.width);
        // AppendColumn() returns the new count, so the third item gets index 2. The indexes match
        // the items only because the old columns were deleted first.
        if (item.frozen)
            frozen << count - 1;
    }
    m_header->setFrozenColumns(frozen);
}

void OwnerDataListBase::loadColoursAndFont(const QString& section)
{
    m_colours.load(*m_store, section);
    LogFont font;
    std::uint32_t textColour = 0; // the rows' text colours come from m_colours
    LoadFontSettings(*m_store, font, section, textColour);
    setListFont(FontFromLogFont(font));
}

void OwnerDataListBase::setListFont(const QFont& font)
{
    setFont(font);
    // Rows are the text height plus 4 pixels, so a height of 16 gives rows of 20. Printing takes
    // this section size as its line height.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    viewport()->update();
}

void OwnerDataListBase::setInitialListFont(int pixelSize, int weight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    setListFont(font);
}

void OwnerDataListBase::setBoldHeaderFont()
{
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
}

void OwnerDataListBase::selectRows(const std::vector<RowRange>& rows, RowSelection how)
{
    // A selected row spans column 0 to the last column; without columns there is no valid index to
    // select.
    const int lastColumn = GetColumnCount() - 1;
    if (lastColumn < 0)
        return;
    // The selection model compares the old and the new selection range by
    // range; replacing thousands of ranges by thousands of others in one step
    // costs seconds, while clearing and then selecting compares against an
    // empty selection each time. Clearing first also lets the old ranges go
    // before the new ones are made.
    const int selectionSignals = m_selectionSignals;
    const int structureSignals = m_structureSignals;
    if (how == RowSelection::Replace)
        selectionModel()->clearSelection();
    // clearSelection() gives at most one signal; a second one means that a slot changed the
    // selection in response.
    const bool clearedAlone = m_selectionSignals - selectionSignals <= 1;
    QItemSelection selection;
    selection.reserve(qsizetype(rows.size()));
    std::vector<RowRange> selected;
    selected.reserve(rows.size());
    for (const RowRange& range : rows) {
        const QModelIndex topLeft = m_model->index(range.first, 0);
        const QModelIndex bottomRight = m_model->index(range.last, lastColumn);
        // Rows outside the model give an invalid index. Such ranges, and reversed ones, are
        // dropped whole and not cut to fit.
        if (!topLeft.isValid() || !bottomRight.isValid() || range.first > range.last)
            continue;
        selection.append(QItemSelectionRange(topLeft, bottomRight));
        selected.push_back(range);
    }
    const int beforeSelect = m_selectionSignals;
    selectionModel()->select(selection, QItemSelectionModel::Select);
    // A replaced selection is exactly the given rows, unless a slot changed
    // the selection or the rows meanwhile (more signals than the two calls
    // give).
    const int selectSignals = selection.isEmpty() ? 0 : 1;
    if (how == RowSelection::Replace && clearedAlone &&
        m_selectionSignals - beforeSelect == selectSignals &&
        m_structureSignals == structureSignals) {
        // The given ranges can be unsorted or overlap, so they are merged before counting. The
        // flag is set only after select(), whose signal would have cleared it. When the check
        // fails, and with Add, the memory stays as the signals left it.
        m_knownRanges = MergedRowRanges(std::move(selected));
        m_knownCount = RowCount(m_knownRanges);
        m_rangesKnown = true;
    }
}

QRegion OwnerDataListBase::visualRegionForSelection(const QItemSelection& selection) const
{
    // The view repaints what a selection change covers. Measuring thousands
    // of ranges one by one costs more than painting the one visible page.
    if (selection.size() > kRangesMeasuredForRepaint)
        return viewport()->rect();
    return QTableView::visualRegionForSelection(selection);
}

void OwnerDataListBase::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    autoSizeColumns();
}

void OwnerDataListBase::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // The frame is final only once the style has polished the window.
    autoSizeColumns();
}

void OwnerDataListBase::autoSizeColumns()
{
    // Room for the scroll bar is taken off even while it is hidden, so its appearing does not
    // change the column widths. A list 400 wide with a frame of 1 and a bar of 17 shares out 381.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_header->autoSizeColumns(width() - 2 * frameWidth() - scrollBar);
}
