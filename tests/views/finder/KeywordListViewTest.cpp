/*
 * Tests the keyword list view by running its commands on lists held in a real document. The
 * fixture writes entries into a list, tells the view, and then compares the list, its undo
 * snapshots, the modified flag and the messages shown. Commands that open a dialog are answered by
 * a handler queued beforehand, and prompts by queued answers. Announcing a change is what records
 * a snapshot, so the snapshot count shows whether a command reported one.
 */
#include "ViewsTestSupport.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/CUndoStringArray.h"
#include "uikit/CMenuListDlg.h"
#include "uikit/CMultiRowEntryDlg.h"
#include "uikit/keywordtools/CNumberSelectDlg.h"
#include "uikit/keywordtools/KeywordToolCommand.h"
#include "views/finder/CKwListView.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

using K = KeywordToolCommand;

QStringList words(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Wraps the view's fill-in call so that a selection can be compared in one expression.
QList<int> selected(const CKwListView& view)
{
    QList<int> rows;
    view.GetSelectedItems(rows);
    return rows;
}

QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    // Separators become "-", so the grouping of the menu is compared along with its texts.
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

class KeywordListViewTest : public ViewsTest
{
protected:
    KeywordListViewTest()
    {
        view.SetDocument(&doc);
        view.OnCreate();
        view.OnInitialUpdate();
    }

    /// Fills the view's list as a change the view was told about.
    void fill(const QStringList& entries)
    {
        // The cast uses the plain string list assignment, so the snapshot comes from
        // OnListChanged. The modified flag is cleared last, as the announcement may set it, and a
        // later check then sees only the command under test.
        static_cast<QStringList&>(list()) = entries;
        view.OnListChanged(true);
        doc.SetModifiedFlag(false);
    }
    // List A is the one the view works on until SetProfileSection names another.
    CUndoStringArray& list(const char* name = "My Keyword List-A")
    {
        return doc.GetKeywordList(QString::fromUtf8(name));
    }
    bool run(K command) { return view.OnCommand(int(command)); }
    // An empty optional equals neither true nor false, so a command the view does not know fails
    // both kinds of check.
    std::optional<bool> enabled(K command) { return view.IsCommandEnabled(int(command)); }

    CKestravaDoc doc;
    CKwListView view;
};

TEST_F(KeywordListViewTest, ShowsNumberAndKeywordColumns)
{
    fill(words({"red car", "blue car"}));
    ASSERT_EQ(view.GetColumnCount(), 2);
    EXPECT_EQ(view.GetItemCount(), 2);
    EXPECT_EQ(view.GetCellText(1, 0), QStringLiteral("2"));
    EXPECT_EQ(view.GetCellText(1, 1), QStringLiteral("blue car"));
    view.AppendColumn(QStringLiteral("Other"), 50);
    // A column the view has no text for stays empty, as does a row past the end.
    EXPECT_EQ(view.GetCellText(0, 2), QString());
    EXPECT_EQ(view.GetCellText(5, 1), QString()) << "outside the list";
}

TEST_F(KeywordListViewTest, CommandsNeedRowsSelectionOrClipboardText)
{
    EXPECT_EQ(enabled(K::Add), true);
    EXPECT_EQ(enabled(K::Recombine), false);
    EXPECT_EQ(enabled(K::EditPaste), false);
    ui.clipboard.content = QStringLiteral("a\r\nb");
    EXPECT_EQ(enabled(K::EditPaste), true);
    run(K::EditPaste);
    EXPECT_EQ(list(), words({"a", "b"}));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.GetItemCount(), 2);
    EXPECT_EQ(enabled(K::Recombine), true);
    // Pasting adds rows but selects none, so commands on the selection stay off until SelectOnly.
    EXPECT_EQ(enabled(K::CopySelected), false);
    view.SelectOnly(1);
    EXPECT_EQ(enabled(K::CopySelected), true);
}

TEST_F(KeywordListViewTest, DuplicateTrimsSortsAndReportsWhatItRemoved)
{
    fill(words({" b  c ", "a"}));
    run(K::RemoveDuplicates);
    // Trimming, squeezing inner spaces and sorting happen even when no duplicate is found, yet
    // they are not announced: the flag stays clear and the snapshot count stays at 1.
    EXPECT_EQ(list(), words({"a", "b c"}));
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages.back().text, QStringLiteral("No duplicates found"));
    EXPECT_FALSE(doc.IsModified()) << "no change is announced";
    EXPECT_EQ(list().snapshotCount(), 1);

    fill(words({"Car", "car ", "bike", "CAR"}));
    run(K::RemoveDuplicates);
    // Entries are compared after trimming and without regard to case, so "Car", "car " and "CAR"
    // are one keyword and two of the three are removed.
    EXPECT_EQ(list().size(), 2);
    EXPECT_EQ(ui.prompter.messages.back().text, QStringLiteral("2 duplicate entries removed."));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.GetItemCount(), 2);
}

TEST_F(KeywordListViewTest, DeleteAllOnlyOnYes)
{
    fill(words({"a", "b"}));
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Cancel}) {
        ui.prompter.answers.push_back(answer);
        run(K::DeleteAllEntries);
        EXPECT_EQ(list().size(), 2);
    }
    ui.prompter.answers.push_back(MessageAnswer::Yes);
    run(K::DeleteAll);
    EXPECT_TRUE(list().isEmpty());
    EXPECT_EQ(view.GetItemCount(), 0);
    EXPECT_EQ(ui.prompter.messages.back().text, QStringLiteral("Delete all entries?"));
}

TEST_F(KeywordListViewTest, UndoReturnsToTheStateBeforeTheLastChange)
{
    EXPECT_EQ(enabled(K::EditUndo), false);
    fill(words({"a"}));
    EXPECT_EQ(enabled(K::EditUndo), false) << "one snapshot is the current state";
    run(K::UpperCase);
    EXPECT_EQ(list(), words({"A"}));
    EXPECT_EQ(enabled(K::EditUndo), true);
    run(K::EditUndo);
    EXPECT_EQ(list(), words({"a"}));
    EXPECT_TRUE(doc.IsModified());

    // Sorting is no undo step of its own.
    fill(words({"b", "a c"}));
    run(K::SortWordCountDescending);
    EXPECT_EQ(list(), words({"a c", "b"}));
    // The history holds {"a"} and {"b", "a c"}. As the sort added nothing, undo leaves the second
    // state altogether and does not merely restore its unsorted order.
    run(K::EditUndo);
    EXPECT_EQ(list(), words({"a"}));

    for (int i = 0; i < 20; ++i)
        fill(words({"x"}) + QStringList(i, QStringLiteral("y")));
    int undone = 0;
    while (enabled(K::EditUndo) == true) {
        run(K::EditUndo);
        ++undone;
    }
    // More than 15 changes were recorded, so the oldest were dropped. Fifteen undos fit a history
    // of 16 states, the newest being the current one.
    EXPECT_EQ(undone, 15);
}

TEST_F(KeywordListViewTest, ExportsToAnotherList)
{
    fill(words({"a", "b"}));
    AnswerNextModal<CMenuListDlg>([](CMenuListDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export to another list"));
        dialog.listBox()->setCurrentRow(0);
        dialog.accept();
    });
    run(K::ExportAllToList);
    EXPECT_EQ(list(), words({"a", "b"})) << "list A onto itself does nothing";
    EXPECT_FALSE(doc.IsModified());

    view.SetProfileSection(QStringLiteral("My Keyword List-B"));
    // This list is filled without announcing a change, so OnUpdate is needed to make the view show
    // it before a row can be selected.
    static_cast<QStringList&>(list("My Keyword List-B")) = words({"x", "y", "z"});
    view.OnUpdate();
    view.SelectOnly(2);
    QStringList offered;
    AnswerNextModal<CMenuListDlg>([&offered](CMenuListDlg& dialog) {
        // The dialog runs inside the run call below, while offered is still alive, so capturing it
        // by reference is sound.
        for (int i = 0; i < dialog.listBox()->count(); ++i)
            offered << dialog.listBox()->item(i)->text();
        dialog.listBox()->setCurrentRow(1);
        dialog.accept();
    });
    run(K::ExportSelectedToList);
    // The view's own list B is not offered, which makes row 1 list C.
    EXPECT_EQ(offered, words({"My Keyword List-A", "My Keyword List-C", "My Keyword List-D",
                              "My Keyword List-E"}));
    EXPECT_EQ(list("My Keyword List-C"), words({"z"}));
    // The export is recorded in the target's history, so it counts as a change there.
    EXPECT_EQ(list("My Keyword List-C").snapshotCount(), 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(KeywordListViewTest, DialogCommandsRunTheirTools)
{
    fill(words({"a", "b c", "d e f"}));
    AnswerNextModal<CNumberSelectDlg>([](CNumberSelectDlg& dialog) {
        EXPECT_EQ(dialog.comparisonCombo()->currentIndex(), 0);
        EXPECT_FALSE(dialog.comparisonCombo()->isEnabled());
        // Index 1 stands for two words: "a" has fewer and goes, while "b c" has exactly two and
        // stays.
        dialog.numberCombo()->setCurrentIndex(1);
        dialog.accept();
    });
    run(K::DeleteFewerWords);
    EXPECT_EQ(list(), words({"b c", "d e f"}));

    AnswerNextModal<CMultiRowEntryDlg>([](CMultiRowEntryDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Append the following to keywords..."));
        dialog.textBox()->setPlainText(QStringLiteral(" shop"));
        dialog.accept();
    });
    run(K::AppendKeepingAtEnd);
    // The leading space typed in the dialog is kept, or the result would be "b cshop". The
    // originals stay in front, and the new entries follow in reverse order, which puts them at
    // rows 2 and 3.
    EXPECT_EQ(list(), words({"b c", "d e f", "d e f shop", "b c shop"}));

    AnswerNextModal<CMultiRowEntryDlg>([](CMultiRowEntryDlg& dialog) {
        dialog.textBox()->setPlainText(QStringLiteral("shop"));
        dialog.accept();
    });
    run(K::SelectTermsAtEnd);
    EXPECT_EQ(selected(view), (QList<int>{2, 3}));

    // A cancelled dialog changes nothing.
    const int snapshots = list().snapshotCount();
    AnswerNextModal<CMultiRowEntryDlg>([](CMultiRowEntryDlg& dialog) { dialog.reject(); });
    run(K::DeleteContaining);
    EXPECT_EQ(list().size(), 4);
    EXPECT_EQ(list().snapshotCount(), snapshots);
}

TEST_F(KeywordListViewTest, MergesBeyondTheCapAreRefusedWithAMessage)
{
    // Seven words can be put in 5040 orders, so 400 such entries ask for 2,016,000 results. The
    // command must refuse before it changes the list.
    fill(QStringList(400, QStringLiteral("a b c d e f g")));
    run(K::Recombine);
    EXPECT_EQ(list().size(), 400);
    ASSERT_FALSE(ui.prompter.messages.empty());
    EXPECT_TRUE(ui.prompter.messages.back().text.contains(QStringLiteral("at most")));
    EXPECT_FALSE(doc.IsModified());

    fill(words({"a b", "c"}));
    run(K::Recombine);
    // "a b" gives its two orders and "c" its only one, with the one-word entry in front.
    EXPECT_EQ(list(), words({"c", "a b", "b a"}));
}

TEST_F(KeywordListViewTest, CopiesAndMenu)
{
    fill(words({"a", "b"}));
    run(K::CopyAllCsv);
    // Every entry is followed by a comma and a space, so the text ends with a separator.
    EXPECT_EQ(ui.clipboard.content, QStringLiteral("a, b, "));
    view.SelectOnly(1);
    run(K::CopySelected);
    EXPECT_EQ(ui.clipboard.content, QStringLiteral("b\r\n"));

    const std::unique_ptr<QMenu> menu = view.BuildContextMenu();
    // A doubled ampersand is Qt's way of showing one literally; a single one marks the shortcut
    // letter.
    EXPECT_EQ(menuTexts(*menu),
              words({"&Copy To Clipboard", "&Lookup Selected", "&Delete Selected", "Delete All",
                     "-", "&Select All", "&Unselect All", "&Invert Selection", "-",
                     "Find && Highlight", "Search && Replace"}));
}

} // namespace
