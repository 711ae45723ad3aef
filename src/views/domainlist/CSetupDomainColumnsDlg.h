#pragma once

#include "uikit/DialogResizeRules.h"

#include <QDialog>
#include <QFont>

class CDragAndDropListBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

/// Reads one item of a column spec ("Title", "Title:w110", "Title:w70f"):
/// width 120 and no lock unless the item says otherwise; a width outside
/// 1..16000 (also one that is not a number) becomes 50.
void ParseColumnSizing(const QString& item, int& width, bool& locked);

/// "Setup Columns" of the domain list: which columns one column view shows,
/// in which order, how wide and whether their width is locked. The caller
/// sets the view's name, its column spec and the spec of every offered
/// column, runs the dialog and, on OK, reads `columnText` back. An empty
/// result asks for the view's default columns.
class CSetupDomainColumnsDlg : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CSetupDomainColumnsDlg)

public:
    /// The grid's columns.
    enum GridColumn
    {
        NameColumn,
        ShowColumn,
        WidthColumn,
        LockColumn,
    };

    explicit CSetupDomainColumnsDlg(QWidget* parent = nullptr);
    ~CSetupDomainColumnsDlg() override;

    QString displayGroupName;
    QString columnText;
    QString offeredColumnsText;
    bool autoFit = false;

    int DoModal();
    /// Builds the grid and the order list from the three texts.
    void OnInitDialog();
    void OnOK();
    void OnResetToDefaults();

    /// Whether the opening column text names the column ("domain" and "#" always are).
    bool IsColumnSelected(const QString& name) const;
    /// The column's width and lock from the column text, else from the
    /// offered columns; false when neither names it.
    bool FindColumnSizing(const QString& name, int& width, bool& locked) const;
    /// The grid row of the column: shown, width (0 when not a number) and lock.
    bool ReadColumnRow(const QString& name, bool& shown, int& width, bool& locked) const;

    QTreeWidget& grid() const { return *m_grid; }
    CDragAndDropListBox& orderList() const { return *m_order; }
    QCheckBox& autoFitBox() const { return *m_autoFit; }
    QLabel& groupLabel() const { return *m_groupLabel; }
    QPushButton& resetButton() const { return *m_reset; }
    /// The grid row of a column name (ignoring case), or null.
    QTreeWidgetItem* findColumnRow(const QString& name) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void placeControls();
    void addColumnRow(QTreeWidgetItem* group, const QString& name);
    void onItemChanged(QTreeWidgetItem* item, int column);
    void onShowToggled(QTreeWidgetItem* item, bool checked);
    void paintRow(QTreeWidgetItem* item, bool selected, bool atOpening);
    void fillOrderList();

    QFont m_titleFont;
    QLabel* m_groupLabel;
    QLabel* m_gridHint;
    QLabel* m_orderHint;
    QTreeWidget* m_grid;
    CDragAndDropListBox* m_order;
    QCheckBox* m_autoFit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_reset;
    DialogResizeRules m_resize;
    bool m_filling = false;
};
