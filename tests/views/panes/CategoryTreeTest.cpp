/*
 * Tests the category pane inside a real main frame: the tree's contents, the toggle command,
 * filtering of the domain list, label edits, the context menu and refreshes. Nodes are found by
 * their item data, which for a category is its index in the document's category table and for the
 * built-in groups a fixed number. Selecting a node filters the domain list through the frame,
 * while renames go through the frame into the table and come back as the node's label.
 */
#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "views/domainlist/CDomainListView.h"
#include "views/panes/CDomCatTreeCtrl.h"

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>

namespace {

// Opens the pane over a document with four domains. The names are chosen for the filter tests: two
// start with "a", one with "b" and one with a digit, so changing them changes the expected row
// counts.
class CategoryTreeTest : public MainFrameFixture
{
protected:
    CategoryTreeTest()
    {
        AddDomains(doc(), {QStringLiteral("apple.com"), QStringLiteral("avocado.net"),
                           QStringLiteral("berry.org"), QStringLiteral("4you.com")});
        // The command is a toggle, so it is triggered only while there is no tree; otherwise it
        // would close a pane that is already open.
        if (!frame->categoryTree())
            trigger(32812);
        tree = frame->categoryTree();
    }

    QTreeWidgetItem* node(int itemData) const { return tree->FindNode(itemData); }
    QTreeWidgetItem* category(const QString& name)
    {
        // The index is looked up on each call, so the name must be the one now in the table; an
        // unknown name searches for item data -1.
        return node(int(doc().domainData().categories().indexOf(name)));
    }
    int shownRows() { return frame->domainListView()->GetItemCount(); }

    CDomCatTreeCtrl* tree = nullptr;
};

TEST_F(CategoryTreeTest, PaneShowsGroupsAlphabetAndCategories)
{
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(frame->dockingPane(CMainFrame::kCategoryPane)->widget(), tree);
    EXPECT_EQ(node(500)->text(0), QStringLiteral("All Domains"));
    EXPECT_EQ(node(514)->text(0), QStringLiteral("Containing Word"));
    EXPECT_EQ(node(1500)->parent(), node(506));
    EXPECT_EQ(node(1526)->parent(), node(506));
    const QStringList& categories = doc().domainData().categories();
    QTreeWidgetItem* root = node(CDomCatTreeCtrl::kCategoryRoot);
    ASSERT_NE(root, nullptr);
    // Every category but "All Domains", which the groups show already.
    ASSERT_EQ(root->childCount(), categories.size() - 1);
    EXPECT_EQ(root->child(0)->text(0), categories.at(1));
    // Entry 0 of the table is left out under the root, so the first child carries index 1, not 0.
    EXPECT_EQ(CDomCatTreeCtrl::ItemData(root->child(0)), 1);

    // The toggle closes and opens the pane.
    trigger(32812);
    EXPECT_TRUE(frame->dockingPane(CMainFrame::kCategoryPane)->isHidden());
    trigger(32812);
    EXPECT_FALSE(frame->dockingPane(CMainFrame::kCategoryPane)->isHidden());
}

TEST_F(CategoryTreeTest, ViewMenuBringsAClosedPaneBack)
{
    QAction* entry = nullptr;
    for (QAction* menu : frame->menuBar()->actions())
        if (menu->text() == QStringLiteral("&View"))
            for (QAction* action : menu->menu()->actions())
                if (action == commands().action(32812))
                    entry = action;
    ASSERT_NE(entry, nullptr);
    // The pane is closed directly, not through the command, so a single trigger has to reopen it
    // from the pane's real state.
    frame->dockingPane(CMainFrame::kCategoryPane)->close();
    entry->trigger();
    EXPECT_FALSE(frame->dockingPane(CMainFrame::kCategoryPane)->isHidden());
}

TEST_F(CategoryTreeTest, SelectingANodeFiltersTheDomainList)
{
    ASSERT_EQ(shownRows(), 4);
    // Making the node current is enough to run the filter; apple.com and avocado.net remain.
    tree->setCurrentItem(node(1500)); // A
    EXPECT_EQ(shownRows(), 2);
    EXPECT_EQ(doc().GetCurrentGroupName(), QStringLiteral("Alpha A"));
    tree->setCurrentItem(node(506)); // "Alphabet Sorted" changes nothing
    EXPECT_EQ(shownRows(), 2);
    tree->setCurrentItem(node(1526)); // names that start with a digit
    EXPECT_EQ(shownRows(), 1);
    tree->setCurrentItem(node(500));
    EXPECT_EQ(shownRows(), 4);

    // berry.org is already in the list, so the category filter should find this one domain.
    doc().AddDomainWithCategory(QStringLiteral("berry.org"), QStringLiteral("Parked Domains"));
    tree->setCurrentItem(category(QStringLiteral("Parked Domains")));
    EXPECT_EQ(shownRows(), 1);
    EXPECT_EQ(doc().GetCurrentGroupName(), QStringLiteral("Parked Domains"));
}

TEST_F(CategoryTreeTest, LabelEditsStartOnlyOnUserCategories)
{
    struct Case
    {
        int itemData;
        bool allowed;
    };
    // Built-in groups and alphabet nodes refuse an edit; 1 and 2 are indexes of user categories
    // and allow it.
    const Case cases[] = {{500, false},  {506, false}, {1000, false},
                          {1503, false}, {1, true},    {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemData);
        EXPECT_EQ(frame->OnCategoryBeginLabelEdit(node(c.itemData)), c.allowed);
    }
    // These two items are built outside the tree so that each guard is tested by itself: here item
    // data 0 is refused although the label is harmless.
    QTreeWidgetItem first(QStringList{QStringLiteral("Anything")});
    first.setData(0, Qt::UserRole, 0);
    EXPECT_FALSE(frame->OnCategoryBeginLabelEdit(&first));
    // Here the item data could be a user category, so the refusal comes from the label, which is
    // matched without regard to case.
    QTreeWidgetItem named(QStringList{QStringLiteral("ALL DOMAINS")});
    named.setData(0, Qt::UserRole, 5);
    EXPECT_FALSE(frame->OnCategoryBeginLabelEdit(&named));
    EXPECT_FALSE(tree->EditLabel(node(500)));
}

TEST_F(CategoryTreeTest, RenamingACategoryChangesItsLabelOnlyOnSuccess)
{
    QTreeWidgetItem* parked = category(QStringLiteral("Parked Domains"));
    ASSERT_NE(parked, nullptr);
    const int index = CDomCatTreeCtrl::ItemData(parked);

    // A name that differs only in case leaves both label and table as they were and raises no
    // message.
    frame->OnCategoryEndLabelEdit(parked, QStringLiteral("PARKED domains"));
    EXPECT_EQ(parked->text(0), QStringLiteral("Parked Domains"));
    EXPECT_EQ(doc().domainData().categories().at(index), QStringLiteral("Parked Domains"));
    EXPECT_TRUE(ui.prompter.messages.empty());

    frame->OnCategoryEndLabelEdit(parked, QStringLiteral("Personal Domains"));
    // The table says why; the pane says that the rename failed.
    ASSERT_FALSE(ui.prompter.messages.empty());
    // The pane's message comes after the table's, so the last one is checked.
    EXPECT_TRUE(
        ui.prompter.messages.back().text.contains(QStringLiteral("Category Rename Failed!")));
    EXPECT_EQ(parked->text(0), QStringLiteral("Parked Domains"));

    // The "!" is dropped on the way into the table, so the label has to show the stored name and
    // not the typed one.
    frame->OnCategoryEndLabelEdit(parked, QStringLiteral("Sold! Domains"));
    EXPECT_EQ(parked->text(0), QStringLiteral("Sold Domains"));
    EXPECT_EQ(doc().domainData().categories().at(index), QStringLiteral("Sold Domains"));
    EXPECT_TRUE(doc().IsModified());
    // A later refresh keeps the renamed node.
    frame->OnRefreshHint(-1);
    // The table index did not change with the name, so both lookups must reach the same node.
    EXPECT_EQ(category(QStringLiteral("Sold Domains")), tree->FindNode(index));
}

TEST_F(CategoryTreeTest, MenuRunsTheCategoryCommandsThroughTheRegistry)
{
    // Stands in for the category dialogs' handlers.
    QList<int> ran;
    for (const int id : {32855, 32856, 32903, 32919}) {
        // The handlers keep a reference to the local list, so these commands must not run after
        // this test's body has ended.
        commands().setHandler(id, [&ran, id] { ran << id; });
        // The commands are enabled here so that a disabled entry below can only come from the
        // menu's own rule.
        commands().setUpdateHandler(id, [](QAction& a) { a.setEnabled(true); });
    }

    const auto entries = [](QMenu& menu) {
        QList<std::pair<QString, bool>> list;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                list.append({action->text(), action->isEnabled()});
        return list;
    };
    std::unique_ptr<QMenu> onCategory = frame->buildCategoryMenu(false);
    const QList<std::pair<QString, bool>> expected = {
        {QStringLiteral("Delete Category..."), true},
        {QStringLiteral("Add New Category..."), true},
        {QStringLiteral("Domain Category Editor..."), true},
        {QStringLiteral("Reorder Categories..."), true}};
    EXPECT_EQ(entries(*onCategory), expected);
    std::unique_ptr<QMenu> onRoot = frame->buildCategoryMenu(true);
    // With the argument true the delete entry is disabled even though its command is enabled.
    // value(0) yields a default pair for an empty menu, which fails the comparison instead of
    // reading past the end.
    EXPECT_EQ(entries(*onRoot).value(0),
              std::make_pair(QStringLiteral("Delete Category..."), false));

    for (QAction* action : onCategory->actions())
        if (!action->isSeparator())
            action->trigger();
    // The order of the ids also ties each entry to its command, since the entries were triggered
    // from top to bottom.
    EXPECT_EQ(ran, (QList<int>{32855, 32856, 32903, 32919}));
}

TEST_F(CategoryTreeTest, RefreshHintRebuildsTheTreeFromTheDocument)
{
    // The name is appended straight to the table, so the tree is expected to learn of it from the
    // refresh hint.
    doc().domainData().categories().append(QStringLiteral("Fresh Domains"));
    frame->OnRefreshHint(CMainFrame::kCategoryPane);
    ASSERT_NE(category(QStringLiteral("Fresh Domains")), nullptr);
    EXPECT_EQ(category(QStringLiteral("Fresh Domains"))->text(0), QStringLiteral("Fresh Domains"));
}

} // namespace
