#pragma once

#include "uikit/list/ColumnSpec.h"
#include "uikit/list/ListColourRecord.h"
#include "uikit/list/OwnerDataModel.h"
#include "uikit/list/RowRange.h"

#include <QItemSelection>
#include <QTableView>

#include <memory>
#include <vector>

class CXTHeaderCtrlEx;
class ProfileStore;

/// What the list view and the list control share: a report list over an
/// owner-data model with its own header, row colours, a list font, columns
/// made from a column spec and selection read and set as row ranges.
///
/// Selections are read from the selection's ranges (sorted, in row order),
/// and bulk changes are applied as one selection, so selecting or inverting
/// 100,000 rows costs a handful of ranges, not a step per row.
class OwnerDataListBase : public QTableView, protected OwnerDataSource
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OwnerDataListBase)

public:
    ~OwnerDataListBase() override;

    /// The profile the list reads and writes (the application profile unless
    /// set otherwise).
    void setProfileStore(std::shared_ptr<ProfileStore> store);
    ProfileStore& profileStore() const { return *m_store; }
    OwnerDataModel& listModel() const { return *m_model; }
    CXTHeaderCtrlEx& headerCtrl() const { return *m_header; }

    int GetItemCount() const { return m_model->rowCount(); }
    /// Sets the number of rows the owner has; see OwnerDataModel::setRowCount.
    void SetItemCount(int count);

    /// Deletes every column; returns the former count.
    int DeleteAllColumns();
    /// Appends a left-aligned column; returns the new column count. A
    /// negative width leaves the width to the list.
    int AppendColumn(const QString& caption, int width);
    int GetColumnCount() const { return m_model->columnCount(); }
    /// The caption of a column (at most 255 characters); false outside the header.
    bool GetColumnTitle(int column, QString& title) const;
    /// The first column whose caption equals `caption` in any letter case;
    /// -1 when none does or the caption is empty.
    int FindColumn(const QString& caption) const;

    /// Kept with the selected ranges: rules that many commands share read
    /// it without measuring the selection again.
    int GetSelectedCount() const;
    /// Appends the selected rows in ascending order; returns the array's count.
    int GetSelectedItems(QList<int>& rows) const;
    bool isRowSelected(int row) const;
    /// The selected rows as sorted, merged ranges.
    std::vector<RowRange> selectedRanges() const;

    /// The label tip of a cell: its whole text when the column cuts it
    /// short, else empty.
    virtual QString labelTipText(const QModelIndex& index);

    ListColours& colours() { return m_colours; }
    const ListColours& colours() const { return m_colours; }

    /// The text of a cell; the base answers the 1-based row number in a
    /// column captioned exactly "#" and an empty text otherwise.
    virtual QString GetCellText(int row, int column);
    /// The image of a cell; -1 for none.
    virtual int GetCellImage(int row, int column);
    /// The colour record of a row: odd for rows 0, 2, 4 ..., even for the
    /// others; none while the list is disabled.
    virtual const ListColourRecord* GetRowColors(int row);
    /// Gives the header the frame's control theme (7 without a frame);
    /// returns the theme number.
    virtual int ApplyTheme();
    /// Shows the list's context menu at a point of the list's viewport; the
    /// list asks for it only while it has rows.
    virtual void ShowContextMenu(const QPoint& clientPos);

    /// The command a double click sends to the frame; 0 for none.
    void setDoubleClickCommand(int commandId) { m_doubleClickCommand = commandId; }

protected:
    explicit OwnerDataListBase(QWidget* parent);

    /// Replaces the columns with `items` and the header's frozen list with
    /// the items flagged frozen.
    void applyColumnItems(const QList<ColumnItem>& items);
    void loadColoursAndFont(const QString& section);
    void setListFont(const QFont& font);
    /// The Arial font a new list shows until its section's font is loaded.
    void setInitialListFont(int pixelSize, int weight);
    void setBoldHeaderFont();
    enum class RowSelection
    {
        Replace,
        Add
    };
    /// Replaces the selection with the given rows, or adds them to it.
    void selectRows(const std::vector<RowRange>& rows, RowSelection how);

    /// The area to repaint for a selection change; the whole page for a
    /// selection of many ranges.
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    /// A heading was clicked, or the column menu asked for a sort.
    virtual void onHeaderSort(int column, bool ascending, bool fromMenu) = 0;
    virtual void onRowsSelectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) = 0;

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static constexpr qsizetype kRangesMeasuredForRepaint = 64;

    /// Keeps count of the changes that make the remembered ranges stale.
    void followSelectionChanges();

    /// Shares the list's width among the columns when the header auto-sizes:
    /// the window width less its frame and a vertical scroll bar.
    void autoSizeColumns();

    QString cellText(int row, int column) override { return GetCellText(row, column); }
    int cellImage(int row, int column) override { return GetCellImage(row, column); }
    const ListColourRecord* rowColours(int row) override { return GetRowColors(row); }

    std::shared_ptr<ProfileStore> m_store;
    OwnerDataModel* m_model;
    CXTHeaderCtrlEx* m_header;
    ListColours m_colours;
    int m_doubleClickCommand = 0;
    /// Reads the selection's ranges and row count unless they are known.
    void knowSelection() const;

    /// The selection as last read or set, and its row count, while nothing
    /// changed it.
    mutable std::vector<RowRange> m_knownRanges;
    mutable int m_knownCount = 0;
    mutable bool m_rangesKnown = false;
    int m_selectionSignals = 0;
    int m_structureSignals = 0;
};

/// Shows the wait cursor for the life of the object.
class WaitCursor final
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

/// Merges the rows of a selection into sorted, disjoint ranges.
std::vector<RowRange> MergedRowRanges(const QItemSelection& selection);
/// Sorts row ranges and merges those that overlap or touch.
std::vector<RowRange> MergedRowRanges(std::vector<RowRange> ranges);
/// The rows of 0..rowCount-1 that the ranges leave out.
std::vector<RowRange> ComplementRowRanges(const std::vector<RowRange>& ranges, int rowCount);
