/*
 * Tests the lookup queue list and the domain pad list, which hold a row count and fetch cell text
 * from their source on demand. A test changes the queue or document first and then updates the
 * count, because the lists are not told of the change here. The source is reached through a
 * callback, so it can also be missing or hold fewer entries than the list has rows.
 */
#include "ViewsTestSupport.h"

#include "domaindata/CKestravaDoc.h"
#include "lookup/LookupQueue.h"
#include "uikit/list/OwnerDataModel.h"
#include "views/panes/CDomainPadList.h"
#include "views/panes/CLookupQueueList.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

LookupQueueEntry Entry(const QString& kind, const QString& domain)
{
    return {kind, domain, QStringLiteral("auto")};
}

} // namespace

// Holds both lists and their sources. The sources are declared before the lists, so they are
// destroyed after the lists whose callbacks reach them.
class PaneListTest : public ViewsTest
{
protected:
    LookupQueue queue;
    CLookupQueueList queueList{[this] { return &queue; }};
    CKestravaDoc doc;
    CKestravaDoc* openDoc = &doc;
    // The callback reads openDoc at each call, so a test can take the document away by setting the
    // pointer to null.
    CDomainPadList padList{[this] { return openDoc; }};
};

TEST_F(PaneListTest, QueueRowsFollowTheQueueWithoutAReset)
{
    // Checks the model's signals and indexes during the changes below; in this mode it logs a
    // warning for a violation instead of failing the test.
    QAbstractItemModelTester tester(&queueList.listModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // A model reset would drop the selection, so growing and shrinking must work by inserting and
    // removing rows.
    QSignalSpy resets(&queueList.listModel(), &QAbstractItemModel::modelReset);
    for (const char* name : {"a.example", "b.example", "c.example"})
        queue.add(Entry(QStringLiteral("whois"), QString::fromLatin1(name)), false);
    queueList.UpdateItemCount();
    ASSERT_EQ(queueList.GetItemCount(), 3);
    queueList.selectionModel()->select(queueList.listModel().index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);

    queue.add(Entry(QStringLiteral("dns"), QStringLiteral("d.example")), false);
    queueList.UpdateItemCount();
    EXPECT_EQ(queueList.GetItemCount(), 4);
    EXPECT_TRUE(queueList.isRowSelected(2)); // growing keeps the selection
    // Column 0 shows the position counted from one, so row 3 reads "4".
    EXPECT_EQ(queueList.GetCellText(3, 0), QStringLiteral("4"));
    EXPECT_EQ(queueList.GetCellText(3, 1), QStringLiteral("dns::d.example::auto"));

    queue.takeHead();
    queueList.UpdateItemCount();
    EXPECT_EQ(queueList.GetItemCount(), 3);
    // With the head gone the entries move up one place, and row 0 now shows what was row 1.
    EXPECT_EQ(queueList.GetCellText(0, 1), QStringLiteral("whois::b.example::auto"));
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(PaneListTest, QueueCellsShowTheHomePageKindAndNothingPastTheEnd)
{
    queue.add(Entry(QStringLiteral("KVSA_NOHCW"), QStringLiteral("a.example")), false);
    queueList.UpdateItemCount();
    // The kind kept in the queue is not always the text shown: this one is displayed as http,
    // while whois and dns appear unchanged.
    EXPECT_EQ(queueList.GetCellText(0, 1), QStringLiteral("http::a.example::auto"));
    // A count larger than the data (between a change and the next tick).
    queueList.SetItemCount(5);
    // Row 4 has no entry behind it, so its text is empty, but its number comes from the row alone:
    // 4 + 1 = 5.
    EXPECT_EQ(queueList.GetCellText(4, 1), QString());
    EXPECT_EQ(queueList.GetCellText(4, 0), QStringLiteral("5"));
}

TEST_F(PaneListTest, RowsAreStripedEvenAndOdd)
{
    // The addresses are compared, so the test holds even if both stripes had equal colours. No
    // rows are needed for this.
    EXPECT_EQ(queueList.GetRowColors(0), &queueList.evenColours());
    EXPECT_EQ(queueList.GetRowColors(1), &queueList.oddColours());
    EXPECT_EQ(queueList.GetRowColors(2), &queueList.evenColours());
}

TEST_F(PaneListTest, BrowserAddressPutsTheSchemeInFrontOnlyWhenMissing)
{
    // A scheme is recognised in any case and anywhere in the entry, not just at the start. "a.b"
    // and the empty entry come back unchanged although they have no scheme.
    const std::pair<const char*, const char*> cases[] = {
        {"web.example", "http://web.example"},
        {"HTTP://web.example", "HTTP://web.example"},
        {"see http://web.example", "see http://web.example"},
        {"a.b", "a.b"},
        {"", ""},
    };
    for (const auto& [entry, address] : cases)
        EXPECT_EQ(CDomainPadList::BrowserAddress(QString::fromLatin1(entry)),
                  QString::fromLatin1(address))
            << entry;
}

TEST_F(PaneListTest, PadShowsTheDocumentsListAndDeletesTheSelectedNames)
{
    doc.AddToDomainPad({QStringLiteral("one.example"), QStringLiteral("two.example"),
                        QStringLiteral("three.example")});
    padList.SetItemCount(int(doc.domainPad().size()));
    EXPECT_EQ(padList.GetCellText(1, 1), QStringLiteral("two.example"));
    // The chosen rows have a gap between them, so deleting one must not make the other deletion
    // hit "two.example".
    for (const int row : {0, 2})
        padList.selectionModel()->select(padList.listModel().index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    padList.DeleteSelected();
    EXPECT_EQ(doc.domainPad(), QStringList{QStringLiteral("two.example")});
}

TEST_F(PaneListTest, PadOpensTheSingleSelectedName)
{
    doc.AddToDomainPad({QStringLiteral("web.example"), QStringLiteral("other.example")});
    padList.SetItemCount(2);
    // This call must open nothing; the count of one address below covers both calls.
    padList.OpenInBrowser(); // nothing selected
    padList.selectionModel()->select(padList.listModel().index(0, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    padList.OpenInBrowser();
    ASSERT_EQ(ui.urlOpener.opened.size(), 1U);
    EXPECT_EQ(ui.urlOpener.opened[0].toString(), QStringLiteral("http://web.example"));
}

TEST_F(PaneListTest, PadCellsAreEmptyWithoutADocument)
{
    doc.AddToDomainPad({QStringLiteral("web.example")});
    padList.SetItemCount(1);
    // The list still has one row, so a cell can be asked for while there is no document.
    openDoc = nullptr;
    EXPECT_EQ(padList.GetCellText(0, 1), QString());
    padList.DeleteSelected(); // no document: nothing happens
    EXPECT_EQ(doc.domainPad().size(), 1);
}
