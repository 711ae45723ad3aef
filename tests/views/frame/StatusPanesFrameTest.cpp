/*
 * Drives the main window through adding, importing, filtering, deleting and starting a new
 * project, and after each step compares the two domain counts of the status bar with the expected
 * numbers. The first count follows the rows of the document's table, the second the rows the list
 * shows, so a filter changes only the second. The steps share one document and build on one
 * another, so their order matters. Questions and dialogs are answered from queues or armed
 * answers, which have to be set before the command that asks.
 */
#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "foundation/Folders.h"
#include "support/ScriptedProjectDialogs.h"
#include "views/adding/CAddDomainsDlg.h"
#include "views/domainlist/CDomainListView.h"
#include "views/panes/CDomCatTreeCtrl.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

namespace {

/// The domain counts of the status bar in the real main window, after what
/// the user does to the list.
class StatusPanesFrameTest : public MainFrameFixture
{
protected:
    // The frame is already running when this body is entered. The setting is written before any
    // domain is added, and the frame is given the address of the scripted dialogs, which are a
    // member of the fixture.
    StatusPanesFrameTest()
    {
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 0);
        frame->SetProjectDialogs(&dialogs);
    }

    /// Total and displayed, as the two panes show them.
    std::pair<QString, QString> counts() const
    {
        return {frame->statusPaneText(CMainFrame::TotalDomainsPane),
                frame->statusPaneText(CMainFrame::DisplayedDomainsPane)};
    }
    static std::pair<QString, QString> expected(int total, int displayed)
    {
        return {QString::number(total), QString::number(displayed)};
    }

    void addThroughDialog(const QStringList& names)
    {
        // The dialog takes one name per line. The answer is armed first, as the command does not
        // return while the dialog is open.
        AnswerNextModal<CAddDomainsDlg>([names](CAddDomainsDlg& dialog) {
            dialog.namesEdit()->setPlainText(names.join(QLatin1Char('\n')));
            dialog.OnOK();
        });
        trigger(32775);
    }
    /// Clicks a group's node in the category pane.
    void clickGroup(int itemData)
    {
        // The pane is opened only when there is no tree yet, and the pointer is fetched again
        // afterwards.
        if (!frame->categoryTree())
            trigger(32812);
        CDomCatTreeCtrl* tree = frame->categoryTree();
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem* node = tree->FindNode(itemData);
        ASSERT_NE(node, nullptr);
        // An item scrolled out of view has a rectangle outside the viewport, and a click there
        // would miss it.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        QCoreApplication::processEvents();
    }

    ScriptedProjectDialogs dialogs;
};

TEST_F(StatusPanesFrameTest, TheDomainCountsFollowEveryChangeOfTheList)
{
    CDomainListView& list = *frame->domainListView();
    addThroughDialog({QStringLiteral("alpha.com"), QStringLiteral("beta.com"),
                      QStringLiteral("gamma.com"), QStringLiteral("delta.com"),
                      QStringLiteral("epsilon.com"), QStringLiteral("zeta.com"),
                      QStringLiteral("eta.com"), QStringLiteral("theta.com")});
    // The table is checked before the panes, so that a failed addition is not mistaken for a wrong
    // count on the status bar.
    ASSERT_EQ(doc().domainData().GetRowCount(), 8);
    EXPECT_EQ(counts(), expected(8, 8));

    importNames("one.org\ntwo.org\n");
    ASSERT_EQ(doc().domainData().GetRowCount(), 10);
    EXPECT_EQ(counts(), expected(10, 10));

    // A word no domain holds leaves no row shown.
    ui.prompter.textAnswers.push_back(QStringLiteral("nowhere"));
    // The word was queued first because this click asks for it. All ten domains stay in the table,
    // so only the displayed count drops to 0.
    clickGroup(514); // "Containing Word"
    ASSERT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(counts(), expected(10, 0));

    // Of the ten names only alpha.com begins with an A, hence one row shown.
    clickGroup(1500); // "A"
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(counts(), expected(10, 1));

    // The filter is lifted first, otherwise beta.com would have no row to click. The row is looked
    // up by its text, so the test does not depend on the sort order.
    clickGroup(500); // "All Domains"
    const int domain = list.FindColumn(QStringLiteral("Domain"));
    const int beta = list.FindRowByText(domain, QStringLiteral("beta.com"));
    ASSERT_GE(beta, 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.listModel().index(beta, domain)).center());
    // The confirmation is queued before the delete command. One selected row goes, so both counts
    // fall from 10 to 9.
    ui.prompter.answers.push_back(MessageAnswer::Yes);
    trigger(32780);
    ASSERT_EQ(doc().domainData().GetRowCount(), 9);
    EXPECT_EQ(counts(), expected(9, 9));

    // Another project shows its own counts: a new one has none.
    dialogs.names.push_back(QStringLiteral("Empty"));
    // The changed project leads to a save question before the new one is made. The answer and the
    // new project's name both have to be waiting when the command is triggered.
    ui.prompter.answers.push_back(MessageAnswer::No); // the save question
    trigger(57600);
    QCoreApplication::processEvents();
    ASSERT_EQ(doc().GetTitle(), QStringLiteral("Empty"));
    EXPECT_EQ(counts(), expected(0, 0));
}

} // namespace
