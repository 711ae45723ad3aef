#pragma once

#include <QStringList>
#include <QTreeWidget>

#include <functional>

class CKestravaDoc;

/// The tree of the category pane: the built-in domain groups, the alphabet
/// groups under "Alphabet Sorted" and, under their own root, the user's
/// categories. Each node's item data says what it stands for (see
/// GroupNameOf); selecting a node shows that group in the domain list.
/// Category names are edited in place; the owner decides whether an edit
/// may start and what a finished edit does (the label changes only when
/// the owner sets it).
class CDomCatTreeCtrl final : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDomCatTreeCtrl)

public:
    static constexpr int kControlId = 32771;
    /// Item data of the nodes.
    static constexpr int kLastUserCategory = 499;
    static constexpr int kFirstBuiltInGroup = 500;
    static constexpr int kAlphabetSorted = 506;
    static constexpr int kCategoryRoot = 1000;
    static constexpr int kFirstAlphabetGroup = 1500;
    static constexpr int kNonLetterGroup = 1526;
    /// The built-in groups, item data 500 onwards.
    static const QStringList& BuiltInGroups();

    explicit CDomCatTreeCtrl(std::function<CKestravaDoc*()> document, QWidget* parent = nullptr);
    ~CDomCatTreeCtrl() override;

    /// The group a node with this item data selects ("" for none); a user
    /// category is named by the node's text.
    static QString GroupNameOf(int itemData, const QString& text);
    /// The item data of a node; -1 for none.
    static int ItemData(const QTreeWidgetItem* item);
    /// True for a user category (is-root false) and for their root (true).
    static bool GetUserCategoryNode(const QTreeWidgetItem* item, bool& isRoot);

    /// Rebuilds the nodes for a category list, without selecting a group;
    /// ShowGroup then marks the one the list shows.
    void FillTree(const QStringList& categories);
    /// Makes the node of a group the current one, without selecting the
    /// group again; no node is current when none stands for it.
    void ShowGroup(const QString& groupName);
    /// The category list the tree was last filled with.
    const QStringList& shownCategories() const { return m_shownCategories; }
    /// After a rename the tree already shows: the list it now matches.
    void setShownCategories(const QStringList& categories) { m_shownCategories = categories; }
    QTreeWidgetItem* FindNode(int itemData) const;

    /// Selects the current node's group in the document and refreshes the
    /// frame; ignored while it runs.
    void OnSelChanged();

    /// Whether a label edit may start on a node.
    void setBeginLabelEdit(std::function<bool(QTreeWidgetItem*)> handler)
    {
        m_beginEdit = std::move(handler);
    }
    /// A label edit ended with a new text (not when cancelled).
    void setEndLabelEdit(std::function<void(QTreeWidgetItem*, const QString&)> handler)
    {
        m_endEdit = std::move(handler);
    }
    /// Starts editing a node's label as the user would (F2).
    bool EditLabel(QTreeWidgetItem* item);
    void endLabelEdit(QTreeWidgetItem* item, const QString& text);

Q_SIGNALS:
    /// The tree was clicked with the right button at a screen point.
    void rightClicked(const QPoint& globalPos);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<CKestravaDoc*()> m_document;
    std::function<bool(QTreeWidgetItem*)> m_beginEdit;
    std::function<void(QTreeWidgetItem*, const QString&)> m_endEdit;
    QStringList m_shownCategories;
    int m_selecting = 0;
};
