#pragma once

#include "uikit/propertygrid/PropertyGridHandler.h"

#include <QWidget>

class PropertyGridCategory;
class PropertyGridDelegate;
class PropertyGridEditor;
class PropertyGridItem;
class QActionGroup;
class QLabel;
class QModelIndex;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

/// A property grid: rows of captions and values grouped under categories,
/// with an optional tool bar (categorized or alphabetical order) and a help
/// pane showing the selected row's caption and description.
///
/// Values are changed in place (text, number, check box, choice, date,
/// colour, password). Every event reaches the owner through one path, the
/// handler's OnGridNotify; a value change is reported only when the user
/// commits it, never for a value set from code.
class CXTPPropertyGridEx final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CXTPPropertyGridEx)

public:
    enum SortOrder
    {
        SortCategorized,
        SortAlphabetical,
    };

    explicit CXTPPropertyGridEx(QWidget* parent = nullptr);
    ~CXTPPropertyGridEx() override;

    /// Puts the grid into its parent with a control id and no size yet
    /// (the owner sizes it); true when done.
    bool Create(QWidget* parent, int id, int listStyle);
    int controlId() const { return m_id; }

    /// The owner that receives the grid's events; null for none.
    void setNotifyTarget(PropertyGridHandler* target) { m_target = target; }
    /// Hands an event to the owner; the owner's result (0 without one).
    int notify(int code, const PropertyGridNotice& notice);

    // Content.
    PropertyGridCategory* AddCategory(const QString& caption,
                                      const QString& description = QString());
    /// Removes every row.
    void ResetContent();
    /// The first row, in display order and at any depth, with that caption.
    PropertyGridItem* FindItem(const QString& caption) const;
    PropertyGridItem* GetSelectedItem() const;
    void SetSelectedItem(PropertyGridItem* item);
    /// Every row of the grid at any depth, categories included.
    QList<PropertyGridItem*> allItems() const;
    PropertyGridItem* itemAt(const QModelIndex& index) const;
    /// Opens the item's in-place editor, as a click on its value does; false
    /// for a read-only item or one without an editor.
    bool EditItem(PropertyGridItem* item);

    // Look.
    void SetVariableItemsHeight(bool variable);
    bool variableItemsHeight() const { return m_variableHeights; }
    void ShowToolBar(bool show);
    void ShowHelp(bool show);
    void SetHelpHeight(int height);
    bool isHelpVisible() const;
    /// The help pane's texts.
    QString helpCaption() const;
    QString helpDescription() const;
    /// The look's number (kept for the owner; the style decides the look).
    void SetTheme(int theme) { m_theme = theme; }
    int theme() const { return m_theme; }
    /// 0 no frame, any other a frame around the rows.
    void SetBorderStyle(int style);
    int borderStyle() const { return m_borderStyle; }
    /// The width of the caption column as a part of the grid's width.
    void SetViewDivider(double divider);
    double viewDivider() const { return m_divider; }
    /// Draws captions written as markup as formatted text.
    void EnableMarkup(bool enable);
    bool isMarkupEnabled() const { return m_markup; }
    SortOrder sortOrder() const { return m_sortOrder; }
    /// Orders the rows; the owner is told only of a change from the tool bar.
    void SetSortOrder(SortOrder order);

    QTreeWidget* tree() const { return m_tree; }
    QToolBar* toolBar() const { return m_toolBar; }

    // Run by the in-place editors.
    /// Takes the editor's value into its item. A change is reported to the
    /// owner by flushCommit once the editor is closed (or at the latest from
    /// the event loop), so the owner may refill or rebuild the grid.
    void commitEditor(PropertyGridEditor* editor);
    /// Takes the value of an editor opened on `row`, unless that row is gone
    /// or holds another item now (the grid was refilled meanwhile).
    void commitEditorOf(const QModelIndex& row, PropertyGridEditor* editor);
    /// Reports a committed change that is still waiting.
    void flushCommit();
    /// A "..." button was pressed: the owner may handle it, else the item's
    /// own dialog runs and a picked value is committed.
    void pressInplaceButton(PropertyGridEditor* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onCurrentItemChanged(QTreeWidgetItem* current);
    void onItemChanged(QTreeWidgetItem* treeItem, int column);
    void applyDivider();
    void showHelpFor(const PropertyGridItem* item);

    QToolBar* m_toolBar;
    QActionGroup* m_sortActions;
    QTreeWidget* m_tree;
    PropertyGridDelegate* m_delegate;
    QWidget* m_help;
    QLabel* m_helpCaption;
    QLabel* m_helpDescription;
    PropertyGridHandler* m_target = nullptr;
    PropertyGridItem* m_committed = nullptr;
    int m_id = 0;
    int m_theme = 0;
    int m_borderStyle = 1;
    double m_divider = 0.5;
    bool m_variableHeights = false;
    bool m_markup = false;
    SortOrder m_sortOrder = SortCategorized;
};
