/*
 * Runs the category commands against a document of three domains in a real main frame. A test
 * selects rows, registers an answer for the next modal dialog, then triggers the command by its
 * number; the answer works the dialog and closes it before the trigger returns. The results are
 * read from the document, its modified flag and the profile. The dialogs differ in what cancelling
 * means: the tick dialog drops its changes, while the organizer and the editor act on the document
 * at once and keep them.
 */
#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "domaindata/DomainTableColumns.h"
#include "platform/RegistryProfile.h"
#include "views/categories/CCatOrganizerDlg.h"
#include "views/categories/CCategoryListWnd.h"
#include "views/categories/CDomGroupEditorDlg.h"
#include "views/categories/CDomainCatDlg.h"
#include "views/categories/CDomainListWnd.h"
#include "views/domainlist/CDomainListView.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <map>

namespace {

namespace Col = DomainTableColumns;

class CategoryCommandsTest : public MainFrameFixture
{
protected:
    CategoryCommandsTest()
    {
        // Adding domains is setup, so the flag is cleared afterwards; a later IsModified then
        // reflects what the test itself did.
        AddDomains(doc(),
                   {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
        doc().SetModifiedFlag(false);
    }
    // Replaces the selection. Rows are found by name, so a test does not depend on the list's sort
    // order, and an unknown name fails before an invalid index is used.
    void select(const QStringList& names)
    {
        CDomainListView* view = frame->domainListView();
        view->UnselectAll();
        for (const QString& name : names) {
            const int row = view->FindRowByText(view->FindColumn(Col::Domain), name);
            ASSERT_GE(row, 0);
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Asks the document rather than a dialog, so it shows what was really stored.
    bool in(const char* domain, const char* category)
    {
        return doc().IsDomainInCategory(doc().FindDomainRow(QString::fromLatin1(domain)),
                                        QString::fromLatin1(category));
    }
    // Pending selection events are handled first and the command states recomputed, otherwise the
    // action could still show the state for the previous selection.
    bool enabled(int id)
    {
        QCoreApplication::processEvents();
        commands().updateAll();
        return commands().action(id)->isEnabled();
    }
    static QStringList ticked(const QListWidget& list)
    {
        QStringList names;
        for (int i = 0; i < list.count(); ++i) {
            if (list.item(i)->checkState() == Qt::Checked)
                names << list.item(i)->text();
        }
        return names;
    }
    // Sets every row, so items not named are unticked. A name the list does not hold is ignored
    // without a failure, so spell it exactly as shown.
    static void tick(QListWidget& list, const QStringList& names)
    {
        for (int i = 0; i < list.count(); ++i)
            list.item(i)->setCheckState(names.contains(list.item(i)->text()) ? Qt::Checked
                                                                             : Qt::Unchecked);
    }
    // Clears the old selection first; an empty list of rows therefore leaves nothing selected.
    static void selectRows(CXTListCtrlEx& list, std::initializer_list<int> rows)
    {
        list.clearSelection();
        for (const int row : rows)
            list.selectionModel()->select(list.listModel().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace

TEST_F(CategoryCommandsTest, CommandsFollowTheSelection)
{
    // Each command has one flag per selection size. For example, 32846 needs at least two rows,
    // 32926 exactly one, and 32847 at least one.
    const std::map<int, std::array<bool, 3>> expected = {
        // id: nothing selected, one row, two rows
        {32846, {false, false, true}}, {32926, {false, true, false}}, {32847, {false, true, true}},
        {32903, {true, true, true}},   {32919, {true, true, true}},   {32956, {false, true, false}},
        {32968, {true, true, true}},
    };
    // The order must match the three flags in the table, because the same index is used for both.
    const QList<QStringList> selections = {
        {}, {QStringLiteral("a.com")}, {QStringLiteral("a.com"), QStringLiteral("b.com")}};
    for (int s = 0; s < 3; ++s) {
        select(selections[s]);
        for (const auto& [id, states] : expected)
            EXPECT_EQ(enabled(id), states[std::size_t(s)]) << id << " selection " << s;
    }
}

TEST_F(CategoryCommandsTest, OneDomainGetsExactlyItsTickedCategories)
{
    doc().AssignCategories({QStringLiteral("a.com")}, {QStringLiteral("Parked Domains")},
                           CKestravaDoc::CategoryAssign::Add, QString());
    select({QStringLiteral("a.com")});
    // Filled while the dialog is open and checked after the trigger returns, when the dialog may
    // no longer exist.
    QStringList offered;
    QStringList startTicked;
    QString caption;
    QString prompt;
    AnswerNextModal<CDomainCatDlg>([&](CDomainCatDlg& dialog) {
        caption = dialog.windowTitle();
        prompt = dialog.promptLabel()->text();
        for (int i = 0; i < dialog.checkList()->count(); ++i)
            offered << dialog.checkList()->item(i)->text();
        startTicked = ticked(*dialog.checkList());
        // Also unticks the category the domain started in, so one confirmation has to add one
        // category and remove another.
        tick(*dialog.checkList(), {QStringLiteral("Business Domains")});
        dialog.accept();
    });
    trigger(32926);
    EXPECT_EQ(caption, QStringLiteral("a.com : Edit Categories"));
    EXPECT_TRUE(prompt.contains(QStringLiteral("\"a.com\"")));
    EXPECT_FALSE(offered.contains(QStringLiteral("All Domains"), Qt::CaseInsensitive));
    // One fewer than the document's categories, because "All Domains" is not offered.
    EXPECT_EQ(offered.size(), doc().domainData().categories().size() - 1);
    EXPECT_EQ(startTicked, QStringList{QStringLiteral("Parked Domains")});
    EXPECT_TRUE(in("a.com", "Business Domains"));
    EXPECT_FALSE(in("a.com", "Parked Domains")); // unticked: taken out
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(CategoryCommandsTest, SeveralDomainsOnlyGainOrLoseTheTickedCategories)
{
    doc().AssignCategories({QStringLiteral("a.com")}, {QStringLiteral("Parked Domains")},
                           CKestravaDoc::CategoryAssign::Add, QString());
    select({QStringLiteral("a.com"), QStringLiteral("b.com")});
    // Starts with a dummy entry, so the check for an empty list also proves that the dialog was
    // opened and answered.
    QStringList startTicked{QStringLiteral("unset")};
    AnswerNextModal<CDomainCatDlg>([&](CDomainCatDlg& dialog) {
        startTicked = ticked(*dialog.checkList());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Domain Categories"));
        // With several domains the ticks name what to add. The category a.com already has is shown
        // unticked, and leaving it so must not remove it.
        tick(*dialog.checkList(), {QStringLiteral("Keyword Domains")});
        dialog.accept();
    });
    trigger(32846);
    EXPECT_TRUE(startTicked.isEmpty());
    EXPECT_TRUE(in("a.com", "Parked Domains")); // unticked: kept
    EXPECT_TRUE(in("a.com", "Keyword Domains"));
    EXPECT_TRUE(in("b.com", "Keyword Domains"));

    // Removing from one domain starts unticked although the prompt names it.
    select({QStringLiteral("a.com")});
    AnswerNextModal<CDomainCatDlg>([&](CDomainCatDlg& dialog) {
        startTicked = ticked(*dialog.checkList());
        EXPECT_TRUE(dialog.promptLabel()->text().contains(QStringLiteral("\"a.com\"")));
        tick(*dialog.checkList(), {QStringLiteral("Keyword Domains")});
        dialog.accept();
    });
    // Here the ticks name what to remove: a.com loses the ticked category and keeps the unticked
    // one, while b.com, which is not selected, keeps both its state and its category.
    trigger(32847);
    EXPECT_TRUE(startTicked.isEmpty());
    EXPECT_FALSE(in("a.com", "Keyword Domains"));
    EXPECT_TRUE(in("a.com", "Parked Domains"));
    EXPECT_TRUE(in("b.com", "Keyword Domains"));

    // Cancel changes nothing.
    select({QStringLiteral("a.com"), QStringLiteral("b.com")});
    AnswerNextModal<CDomainCatDlg>([&](CDomainCatDlg& dialog) {
        // This tick would take a.com out of the category if the dialog were confirmed, so its
        // membership afterwards shows that cancelling dropped it.
        tick(*dialog.checkList(), {QStringLiteral("Parked Domains")});
        dialog.reject();
    });
    trigger(32847);
    EXPECT_TRUE(in("a.com", "Parked Domains"));
}

TEST_F(CategoryCommandsTest, OrganizerMovesAndSortsInPlace)
{
    // A reference to the document's own list, so each move in the dialog can be checked here while
    // the dialog is still open.
    QStringList& list = doc().domainData().categories();
    list = {QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma")};
    AnswerNextModal<CCatOrganizerDlg>([&](CCatOrganizerDlg& dialog) {
        CCategoryListWnd& rows = *dialog.list();
        EXPECT_EQ(rows.GetItemCount(), 3);
        EXPECT_FALSE(dialog.changed());
        selectRows(rows, {0});
        dialog.MoveUp(); // first row up: nothing moves, still a change
        EXPECT_TRUE(dialog.changed());
        EXPECT_EQ(list.front(), QStringLiteral("beta"));
        // The selection is still on row 0 after the move that did nothing, so beta changes places
        // with Alpha and the selection follows it to row 1.
        dialog.MoveDown();
        EXPECT_EQ(list, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"),
                                     QStringLiteral("gamma")}));
        EXPECT_TRUE(rows.isRowSelected(1));
        // Selects gamma. Had the downward move shifted or deselected it, the upward one would not
        // bring it to index 1.
        selectRows(rows, {2});
        dialog.MoveDown(); // last row down: nothing
        dialog.MoveUp();
        EXPECT_EQ(list.at(1), QStringLiteral("gamma"));
        dialog.findChild<QPushButton*>(QStringLiteral("SortDesc"))->click();
        EXPECT_EQ(list, (QStringList{QStringLiteral("gamma"), QStringLiteral("beta"),
                                     QStringLiteral("Alpha")}));
        dialog.findChild<QPushButton*>(QStringLiteral("SortAsc"))->click();
        EXPECT_EQ(list, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"),
                                     QStringLiteral("gamma")}));
        // The first column shows the position counted from 1 and the second the name, so both must
        // be refreshed after sorting.
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(rows.GetCellText(row, 0), QString::number(row + 1));
            EXPECT_EQ(rows.GetCellText(row, 1), list.at(row));
        }
        // The size is set just before closing, as the next opening has to restore it. Rejecting
        // does not undo the moves, and the document is still marked as modified.
        dialog.resize(333, 444);
        dialog.reject();
    });
    trigger(32919);
    EXPECT_TRUE(doc().IsModified());

    // It reopens as large as it was; closing unchanged leaves the project alone.
    doc().SetModifiedFlag(false);
    // A default QSize is invalid, so the comparison below fails if the dialog did not open.
    QSize size;
    AnswerNextModal<CCatOrganizerDlg>([&](CCatOrganizerDlg& dialog) {
        size = dialog.size();
        dialog.reject();
    });
    trigger(32919);
    EXPECT_EQ(size, QSize(333, 444));
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(CategoryCommandsTest, EditorMovesDomainsAndRemembersTheCategoryOnClose)
{
    // Gives the stored category one member, so both lists have something to show when the editor
    // opens.
    doc().AssignCategories({QStringLiteral("b.com")}, {QStringLiteral("Keyword Domains")},
                           CKestravaDoc::CategoryAssign::Add, QString());
    // The stored name may be the beginning of a category's name.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Domain Group Editor Group"),
                       QStringLiteral("keyword"));
    AnswerNextModal<CDomGroupEditorDlg>([&](CDomGroupEditorDlg& dialog) {
        // The stored "keyword" selects "Keyword Domains", so the match is by beginning and ignores
        // case.
        EXPECT_EQ(dialog.groupCombo()->currentText(), QStringLiteral("Keyword Domains"));
        EXPECT_EQ(dialog.inGroupList()->domains(), QStringList{QStringLiteral("b.com")});
        EXPECT_EQ(dialog.outOfGroupList()->domains(),
                  (QStringList{QStringLiteral("a.com"), QStringLiteral("c.com")}));
        // These rows are a.com and c.com. Moving them leaves 3 domains inside and 0 outside.
        selectRows(*dialog.outOfGroupList(), {0, 1});
        dialog.findChild<QPushButton*>(QStringLiteral("AddSelection"))->click();
        EXPECT_EQ(dialog.inGroupList()->GetItemCount(), 3);
        EXPECT_EQ(dialog.outOfGroupList()->GetItemCount(), 0);
        // The row numbers must go on counting for the added rows.
        EXPECT_EQ(dialog.inGroupList()->GetCellText(2, 0), QStringLiteral("3"));

        // Choosing another category fills both lists anew. This one has no members yet, so the
        // moves made before must not show here.
        dialog.groupCombo()->setCurrentText(QStringLiteral("Parked Domains"));
        EXPECT_TRUE(dialog.inGroupList()->domains().isEmpty());
        dialog.findChild<QPushButton*>(QStringLiteral("SelectAllOut"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("AddSelection"))->click();
        EXPECT_EQ(dialog.inGroupList()->GetItemCount(), 3);
        // Row 1 is b.com, as the other list shows after the removal.
        selectRows(*dialog.inGroupList(), {1});
        dialog.findChild<QPushButton*>(QStringLiteral("RemoveSelection"))->click();
        EXPECT_EQ(dialog.outOfGroupList()->domains(), QStringList{QStringLiteral("b.com")});
        dialog.reject(); // Escape: the moves stay, the choice is not kept
    });
    trigger(32903);
    EXPECT_TRUE(in("a.com", "Keyword Domains"));
    EXPECT_TRUE(in("c.com", "Parked Domains"));
    EXPECT_FALSE(in("b.com", "Parked Domains"));
    EXPECT_TRUE(doc().IsModified());
    // The profile still holds the short text from the start, not the category chosen before
    // Escape.
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"),
                               QStringLiteral("Domain Group Editor Group"), QString()),
              QStringLiteral("keyword"));

    AnswerNextModal<CDomGroupEditorDlg>([&](CDomGroupEditorDlg& dialog) {
        dialog.groupCombo()->setCurrentText(QStringLiteral("Parked Domains"));
        // Closing by the button, unlike Escape, writes the full name of the chosen category to the
        // profile.
        dialog.findChild<QPushButton*>(QStringLiteral("Close"))->click();
    });
    trigger(32903);
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"),
                               QStringLiteral("Domain Group Editor Group"), QString()),
              QStringLiteral("Parked Domains"));
}

TEST_F(CategoryCommandsTest, EditorWithAnUnknownStoredCategoryShowsNothing)
{
    // Replaces the whole category list, which leaves the editor a single entry, since "All
    // Domains" is left out here as well.
    doc().domainData().categories() = {QStringLiteral("All Domains"), QStringLiteral("Mine")};
    AnswerNextModal<CDomGroupEditorDlg>([&](CDomGroupEditorDlg& dialog) {
        EXPECT_EQ(dialog.groupCombo()->count(), 1);
        // An index of -1 means no category is chosen. Both lists then stay empty, although the
        // document still has three domains.
        EXPECT_EQ(dialog.groupCombo()->currentIndex(), -1);
        EXPECT_EQ(dialog.inGroupList()->GetItemCount(), 0);
        EXPECT_EQ(dialog.outOfGroupList()->GetItemCount(), 0);
        selectRows(*dialog.outOfGroupList(), {});
        // Called with no category and no selected rows; it must return without marking the
        // document as modified, which is checked after the trigger.
        dialog.AddSelection(); // nothing to move
        dialog.reject();
    });
    trigger(32903);
    EXPECT_FALSE(doc().IsModified());
}
