/*
 * Runs document commands against a recording main window and checks what they return, whether the
 * document ends up modified, and which view updates and frame hints go out. All tests but the
 * e-mail one start from CommandsTest, which holds a.com, b.com and c.com in rows 0 to 2 with
 * nothing recorded yet. Records pile up across calls, so a test clears them, or the modified flag,
 * before the step it wants to judge. The e-mail test builds its own document because it must
 * destroy it halfway.
 */
#include "DocumentTestSupport.h"

#include "domaindata/StringListFile.h"
#include "foundation/CEmail.h"
#include "foundation/CSmtp.h"
#include "support/SilentTcpListener.h"

#include <QElapsedTimer>
#include <QThread>


namespace {

// Table and step are both plain ints with overlapping values: 0 is the document's table and also
// the add step, 1 is the finder and also the begin step. Only the argument position tells them
// apart, so a swapped pair still compiles.
constexpr int kDocumentCommandsTable = 0;
constexpr int kFinder = 1;
constexpr int kBegin = 1;
constexpr int kAdd = 0;
constexpr int kEnd = 2;

// A batch is one begin call, one call per name and one end call. The category goes in with the
// begin call alone and holds for the names that follow. Results of the single calls are dropped,
// so callers judge the outcome by the document.
void AddBatch(CKestravaDoc& doc, const QStringList& names, const QString& category = QString())
{
    doc.AddDomain(QString(), kDocumentCommandsTable, category, kBegin);
    for (const QString& name : names)
        doc.AddDomain(name, kDocumentCommandsTable, QString(), kAdd);
    doc.AddDomain(QString(), kDocumentCommandsTable, QString(), kEnd);
}

class CommandsTest : public DocumentTest
{
protected:
    // The base class has already set the data directory when doc is built. Filling the document
    // marks it modified and sends updates, so the flag and both records are reset last; otherwise
    // tests would see the fixture's own traffic.
    CommandsTest()
    {
        doc.OnNewDocument();
        AddBatch(doc, {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
        doc.SetModifiedFlag(false);
        frame.hints.clear();
        updates.seen.clear();
    }
    bool sawHint(int hint) const
    {
        return std::find(frame.hints.begin(), frame.hints.end(), hint) != frame.hints.end();
    }

    CKestravaDoc doc{&frame};
    ViewUpdates updates{doc};
};

using Update = std::pair<ViewUpdateHint, qint64>;

} // namespace

TEST_F(CommandsTest, BatchMarksModifiedOnlyWhenItAddedOrHadACategory)
{
    // Both names are already there when case is ignored, and no category is given, so nothing
    // changes and nothing is sent.
    AddBatch(doc, {QStringLiteral("A.COM"), QStringLiteral("b.com")});
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(updates.seen.empty());

    // a.com adds no row, but the category alone marks the document: row 0 gets a nonzero value
    // under [Parked Domains], and the whole batch sends a single update.
    AddBatch(doc, {QStringLiteral("a.com")}, QStringLiteral("GRP_Parked Domains"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(updates.seen, (std::vector<Update>{{ViewUpdateHint::All, 0}}));
    EXPECT_NE(doc.domainData().GetValue(0, QStringLiteral("[Parked Domains]")).byteValue(), 0);

    doc.SetModifiedFlag(false);
    AddBatch(doc, {QStringLiteral("d.com")}, QStringLiteral("No Such Category"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.domainData().GetRowCount(), 4);
}

TEST_F(CommandsTest, FinderBatchMarksModifiedOnlyWhenItAdded)
{
    for (int round = 0; round < 2; ++round) {
        doc.SetModifiedFlag(false);
        updates.seen.clear();
        doc.AddDomain(QString(), kFinder, QString(), kBegin);
        EXPECT_EQ(doc.AddDomain(QStringLiteral("x.com"), kFinder, QString(), kAdd), round == 0);
        doc.AddDomain(QString(), kFinder, QString(), kEnd);
        EXPECT_EQ(doc.IsModified(), round == 0) << "round " << round;
        EXPECT_EQ(updates.seen.size(), round == 0 ? 1u : 0u);
    }
    EXPECT_EQ(doc.finderData().entries(), QStringList{QStringLiteral("x.com")});
}

TEST_F(CommandsTest, CategoryColumnOfAName)
{
    struct Case
    {
        QString category;
        QString column;
    };
    // The GRP_ prefix is dropped, case is ignored in the match but kept in the result, and a
    // double space becomes one. All Domains, a bare prefix, an empty name and an unknown category
    // have no column.
    const Case cases[] = {
        {QStringLiteral("GRP_Parked Domains"), QStringLiteral("[Parked Domains]")},
        {QStringLiteral("parked  domains"), QStringLiteral("[parked domains]")},
        {QStringLiteral("All Domains"), QString()},
        {QStringLiteral("GRP_"), QString()},
        {QString(), QString()},
        {QStringLiteral("Unknown"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.GetCategoryColumn(c.category), c.column) << c.category.toStdString();
}

TEST_F(CommandsTest, DeleteAllDomains)
{
    doc.domainData().categories().removeLast();
    doc.SetSelectedDomain(QStringLiteral("a.com"));
    frame.hints.clear();
    EXPECT_EQ(doc.DeleteAllDomains(), 3);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(updates.seen, (std::vector<Update>{{ViewUpdateHint::All, 0}}));
    EXPECT_TRUE(sawHint(DocumentFrame::RefreshAll));
    EXPECT_GE(doc.domainData().FindHeading(QStringLiteral("Domain")), 0);

    // On an empty table: no update, but categories and selection still reset.
    doc.SetModifiedFlag(false);
    updates.seen.clear();
    // The category list is now one short and the selection names a domain the table lacks, so both
    // resets have something to undo.
    doc.domainData().categories().removeLast();
    doc.domainData().SetPivot(QStringLiteral("gone.com"));
    EXPECT_EQ(doc.DeleteAllDomains(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(updates.seen.empty());
    EXPECT_EQ(doc.domainData().categories(), CBINDomainManagerData::DefaultCategories());
    EXPECT_TRUE(doc.domainData().GetPivot().isEmpty());
}

TEST_F(CommandsTest, SelectDomainGroupClearsTheSelectionOnlyWhenAccepted)
{
    doc.SetSelectedDomain(QStringLiteral("b.com"));
    ASSERT_TRUE(doc.SelectDomainGroup(QStringLiteral("Parked Domains")));
    EXPECT_EQ(doc.domainData().GetPivot(), CKestravaDoc::NoDomainSelectedText());
    EXPECT_EQ(updates.seen.back(), (Update{ViewUpdateHint::All, 0}));
    EXPECT_EQ(doc.GetCurrentGroupName(), QStringLiteral("Parked Domains"));

    doc.SetSelectedDomain(QStringLiteral("b.com"));
    updates.seen.clear();
    // The group is already the current one, so the call is refused and b.com stays selected.
    EXPECT_FALSE(doc.SelectDomainGroup(QStringLiteral("Parked Domains")));
    EXPECT_EQ(doc.domainData().GetPivot(), QStringLiteral("b.com"));
    EXPECT_TRUE(updates.seen.empty());
}

TEST_F(CommandsTest, RowRefreshSendsTheViewPosition)
{
    EXPECT_FALSE(doc.SetSelectedDomain(QString()));
    ASSERT_TRUE(doc.SetSelectedDomain(QStringLiteral("b.com")));
    EXPECT_FALSE(doc.SetSelectedDomain(QStringLiteral("B.COM")));
    EXPECT_TRUE(doc.RefreshSelectedDomain());
    EXPECT_EQ(updates.seen.back(), (Update{ViewUpdateHint::Row, 1}));

    ASSERT_TRUE(doc.SelectDomainGroup(QStringLiteral("Parked Domains")));
    doc.SetSelectedDomain(QStringLiteral("c.com"));
    updates.seen.clear();
    // c.com is not in Parked Domains, so the view has no position for it. The update still goes
    // out, carrying -1, while the result is false.
    EXPECT_FALSE(doc.RefreshSelectedDomain());
    EXPECT_EQ(updates.seen, (std::vector<Update>{{ViewUpdateHint::Row, -1}}));

    updates.seen.clear();
    EXPECT_FALSE(doc.RefreshDomainRow(QString()));
    EXPECT_FALSE(doc.RefreshDomainRow(QStringLiteral("none.com")));
    EXPECT_TRUE(updates.seen.empty());
}

TEST_F(CommandsTest, RemoveDuplicatesReportsTheCount)
{
    EXPECT_EQ(doc.RemoveDuplicates(), 0);
    EXPECT_TRUE(ui.prompter.messages.empty());
    EXPECT_FALSE(doc.IsModified());

    // AddDomainWithCategory lets A.com in beside a.com, where a batch would skip it. That gives
    // RemoveDuplicates a pair differing only in case.
    ASSERT_TRUE(doc.AddDomainWithCategory(QStringLiteral("A.com"), QString()));
    EXPECT_EQ(doc.RemoveDuplicates(), 1);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages[0].text, QStringLiteral("1 duplicate entrie(s) removed"));
    EXPECT_TRUE(sawHint(DocumentFrame::RefreshAll));
}

TEST_F(CommandsTest, EditsThatMarkTheDocumentModified)
{
    // None of these may set the flag: a real change of name is refused, category 99 does not
    // exist, the missing file yields nothing, and sorting changes only the order.
    EXPECT_FALSE(doc.ModifyDomainName(QStringLiteral("a.com"), QStringLiteral("z.com")));
    EXPECT_FALSE(doc.RenameCategory(99, QStringLiteral("X")));
    EXPECT_EQ(doc.ImportLegacyFile(store + QStringLiteral("missing.kqz"), false), 0);
    doc.SortByColumn(QStringLiteral("Domain"), true);
    doc.SortFinderList(QStringLiteral("Domain"), true);
    EXPECT_FALSE(doc.IsModified());

    EXPECT_TRUE(doc.ModifyDomainName(QStringLiteral("a.com"), QStringLiteral("A.com")));
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.RenameCategory(1, QStringLiteral("Parked")));
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    // The finder list itself is empty, yet clearing it marks the document and drops the current
    // name.
    doc.finderData().SetCurrentDomain(QStringLiteral("x.com"));
    EXPECT_TRUE(doc.ClearFinderList());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetSelectedFinderDomain().isEmpty());
    EXPECT_EQ(updates.seen.back(), (Update{ViewUpdateHint::All, 0}));
}

TEST_F(CommandsTest, CellsAndKeywordLists)
{
    EXPECT_EQ(doc.GetDomainCell(QStringLiteral("b.com"), QStringLiteral("Domain")),
              QStringLiteral("b.com"));
    EXPECT_TRUE(doc.GetDomainCell(QStringLiteral("B.com"), QStringLiteral("Domain")).isEmpty());

    QString text = QStringLiteral("kept");
    // Row -1 succeeds without touching the text, while row 3, one past the last, fails.
    EXPECT_TRUE(doc.GetCellText(-1, QStringLiteral("Domain"), text));
    EXPECT_EQ(text, QStringLiteral("kept"));
    text.clear();
    EXPECT_FALSE(doc.GetCellText(3, QStringLiteral("Domain"), text));
    EXPECT_TRUE(doc.GetCellText(2, QStringLiteral("Domain"), text));
    EXPECT_EQ(text, QStringLiteral("c.com"));

    struct Cursor
    {
        int cursor;
        QString domain;
    };
    for (const Cursor& c : {Cursor{0, QStringLiteral("a.com")}, Cursor{2, QStringLiteral("c.com")},
                            Cursor{3, QString()}, Cursor{-1, QString()}}) {
        frame.cursor = c.cursor;
        EXPECT_EQ(doc.GetAutoLookupDomain(), c.domain) << c.cursor;
    }
    EXPECT_TRUE(CKestravaDoc().GetAutoLookupDomain().isEmpty());

    CUndoStringArray* const listA = &doc.GetKeywordList(QStringLiteral("My Keyword List-A"));
    CUndoStringArray* const listC = &doc.GetKeywordList(QStringLiteral("My Keyword List-C"));
    EXPECT_NE(listA, listC);
    // E is found by its letter alone. The address check relies on the lists lying next to each
    // other in memory, E two after C.
    EXPECT_EQ(&doc.GetKeywordList(QStringLiteral("E")), listC + 2);
    // A name that matches no list, even if only its case is wrong, falls back to list A.
    for (const char* name : {"My Keyword List-F", "My Keyword List-c", ""})
        EXPECT_EQ(&doc.GetKeywordList(QLatin1String(name)), listA) << name;
}

TEST_F(CommandsTest, FinderQuestions)
{
    // The fixture holds a bare a.com, never looked up and therefore due for a check, and a
    // looked-up b.net.
    ASSERT_TRUE(doc.finderData().LoadFromFile(DocumentFixture("domainfinder-two.bin")));
    EXPECT_EQ(doc.GetFinderRawWhois(QStringLiteral("b.net"), QStringLiteral("Raw Whois")),
              QStringLiteral("No match for b.net"));
    EXPECT_EQ(doc.GetFinderFieldText(0, QStringLiteral("Domain")), QStringLiteral("a.com"));
    EXPECT_TRUE(doc.FinderNeedsCheck(QStringLiteral("a.com"), 60));
    EXPECT_FALSE(doc.FinderNeedsCheck(QStringLiteral("none.com"), 60));
    EXPECT_TRUE(doc.SetSelectedFinderDomain(QStringLiteral("b.net")));
    EXPECT_FALSE(doc.SetSelectedFinderDomain(QStringLiteral("B.NET")));
    EXPECT_EQ(doc.GetSelectedFinderDomain(), QStringLiteral("b.net"));
}

TEST_F(CommandsTest, DomainPadEdits)
{
    EXPECT_EQ(doc.AddToDomainPad(
                  {QStringLiteral("x.com"), QStringLiteral("X.COM"), QStringLiteral("y.com")}),
              2);
    EXPECT_EQ(frame.hints, std::vector<int>{DocumentFrame::RefreshDomainPad});
    // The pad is written at once to a file of its own in the data directory, so changing it does
    // not mark the document.
    EXPECT_FALSE(doc.IsModified());
    QStringList onDisk;
    ASSERT_TRUE(LoadStringListFile(store + QStringLiteral("domainpad.bin"), onDisk));
    EXPECT_EQ(onDisk, (QStringList{QStringLiteral("x.com"), QStringLiteral("y.com")}));

    frame.hints.clear();
    EXPECT_EQ(doc.AddToDomainPad({QStringLiteral("Y.com")}), 0);
    EXPECT_EQ(doc.AddToDomainPad({}), 0);
    EXPECT_EQ(doc.RemoveFromDomainPad({}), 0);
    EXPECT_EQ(doc.RemoveFromDomainPad({QStringLiteral("none.com")}), 0);
    EXPECT_TRUE(frame.hints.empty());

    EXPECT_EQ(doc.RemoveFromDomainPad({QStringLiteral("X.COM")}), 1);
    EXPECT_EQ(doc.domainPad(), QStringList{QStringLiteral("y.com")});
    EXPECT_EQ(frame.hints, std::vector<int>{DocumentFrame::RefreshDomainPad});
    ASSERT_TRUE(LoadStringListFile(store + QStringLiteral("domainpad.bin"), onDisk));
    EXPECT_EQ(onDisk, QStringList{QStringLiteral("y.com")});
}

TEST_F(DocumentTest, EmailJobsInFlightOutliveTheDocument)
{
    // The connection is made but no greeting ever comes, so the job stays
    // on its worker.
    SilentTcpListener listener;
    ASSERT_NE(listener.port(), 0);

    // The scale is static, so it reaches beyond this test and is set back to 1.0 at the end. The
    // small value makes the waiting job give up soon.
    CSmtp::SetTimeoutScale(0.01);
    std::weak_ptr<const CEmail> job;
    {
        CKestravaDoc doc(&frame);
        doc.emails().AddEmail(QStringLiteral("alert"), QString(), QStringLiteral("a@example.com"),
                              QString(), QStringLiteral("b@example.com"), QString(),
                              QStringLiteral("text"), QStringLiteral("127.0.0.1"), QString(),
                              QString(), QString(), QString(), QStringLiteral("None"),
                              listener.port());
        QString output;
        doc.emails().StartPending(output);
        job = doc.emails().watch(0);
    }
    // The document is gone, but the job lives on because its worker still holds it.
    EXPECT_FALSE(job.expired());
    listener.close();
    QElapsedTimer deadline;
    deadline.start();
    // The job has to end without its document. Polling every 20 ms for at most 30 seconds makes a
    // stuck job fail the test instead of hanging it.
    while (!job.expired() && deadline.elapsed() < 30000)
        QThread::msleep(20);
    EXPECT_TRUE(job.expired());
    CSmtp::SetTimeoutScale(1.0);
}

TEST_F(CommandsTest, RowsAndSelectionAreReachedThroughTheDocument)
{
    EXPECT_EQ(doc.FindDomainRow(QStringLiteral("b.com")), 1);
    EXPECT_EQ(doc.FindDomainRow(QStringLiteral("B.com")), -1); // exact names only
    doc.SetSelectedDomain(QStringLiteral("c.com"));
    EXPECT_EQ(doc.GetSelectedDomain(), QStringLiteral("c.com"));

    const QStringList defs{QStringLiteral("Zone Data"), QStringLiteral("text"),
                           QStringLiteral("Zone Data")};
    QStringList texts{QStringLiteral("ns1.example.net")};
    std::vector<quint8> flags;
    // Row 1 is b.com. The call stores the one text in its Zone Data field, and the lookup by name
    // below reads it back.
    EXPECT_EQ(doc.ExchangeFields(1, defs, 3, texts, 1, {}, {}, flags, 0, false), 1);
    EXPECT_EQ(doc.GetZoneData(QStringLiteral("b.com")), QStringLiteral("ns1.example.net"));
    EXPECT_EQ(doc.GetZoneData(QStringLiteral("none.com")), QString());
}
