#pragma once

#include "uikit/list/OwnerDataListBase.h"

#include <QStringList>

/// The owner-data list for places that are not views (side panes, lists in
/// dialogs). Its owner constructs it, calls InitList once, gives it columns
/// with ApplyColumnSpec, sets the row count and answers GetCellText.
///
/// All list controls share one profile section ("List Ctrls" unless the
/// owner names another): colours and font are read by InitList and written
/// when the control is destroyed, when the header also writes "Columns".
class CXTListCtrlEx : public OwnerDataListBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CXTListCtrlEx)

public:
    explicit CXTListCtrlEx(QWidget* parent = nullptr);
    ~CXTListCtrlEx() override;

    /// One-time set-up after construction: colours, font, header and theme.
    bool InitList();
    /// Replaces the columns with exactly the given spec; true when the
    /// control has columns afterwards.
    bool ApplyColumnSpec(const QString& spec);

    QString GetSectionName() const;
    void SetProfileSection(const QString& name);
    void LoadColorsAndFont();

    /// Selects every row; each newly selected row raises its own notification.
    int SelectAll();
    bool GetSelectedCellText(const QString& caption, QString& text);
    /// Empties `values` and appends the named column's text of every
    /// selected row, in row order.
    int GetSelectedColumnValues(const QString& caption, QStringList& values);

    void setMenuResource(int resourceId) { m_menuResource = resourceId; }
    int menuResource() const { return m_menuResource; }
    /// A command sent for every row that becomes selected; 0 calls
    /// OnSelectionChanged instead.
    void setSelectionCommand(int commandId) { m_selectionCommand = commandId; }
    int sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }

    void ShowContextMenu(const QPoint& clientPos) override;
    /// Orders the rows by a column; the base orders and records nothing.
    virtual bool SortByColumn(int column, bool ascending);
    virtual void RedrawAll();
    virtual void UpdateItemCount();
    virtual void OnSelectionChanged();
    /// Copy the rows' cells in the columns the spec names to the clipboard:
    /// fields joined by ",", never quoted, each line ended by CR LF. Both
    /// return the control's row count.
    virtual int CopySelectedRows(const QString& copySpec);
    virtual int CopyAllRows(const QString& copySpec);

protected:
    void onHeaderSort(int column, bool ascending, bool fromMenu) override;
    void onRowsSelectionChanged(const QItemSelection& selected,
                                const QItemSelection& deselected) override;

private:
    int copyRowsToClipboard(const QString& copySpec, const std::vector<RowRange>& rows);

    int m_sortColumn = 1;
    bool m_sortAscending = true;
    int m_menuResource = 0;
    int m_selectionCommand = 0;
};
