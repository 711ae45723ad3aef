/*
 * Exercises adding, deleting, de-duplicating and looking up names in the domain table, and
 * compares rows, SIDs, view order, pivot and progress reports with what is expected. Fast paths
 * are held against slow ones: removeDuplicatesByScanning is the reference for RemoveDuplicates,
 * and FindRowByString for FindDomainRow. Batched adds go through one call whose mode is
 * BeginBatch, AddOne or EndBatch, and its result tells whether a row was added. The view is a
 * separate list of SIDs, so many tests look at rows and view side by side and then call
 * expectInvariants.
 */
#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTestSupport.h"
#include "foundation/TableTestSupport.h"
#include "platform/ProgressReporter.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>

namespace {

namespace Col = DomainTableColumns;
using Table = CDomainManagerData;

// Numbers start at 0 and are not padded: a count of 3 with "d%1.com" gives d0.com, d1.com and
// d2.com. A count of zero gives an empty list.
QStringList numberedNames(int count, const QString& pattern)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << pattern.arg(i);
    return names;
}

/// A progress double that checks the table at every step, as a real
/// progress window would let a repaint see it, and cancels at a chosen step.
class CheckingProgress final : public ProgressReporter
{
public:
    struct Log
    {
        // Runs inside setPercent, so in the middle of the table's own work; when left empty, no
        // check is made.
        std::function<void()> check;
        // The step count starts at 0 and only grows, so -1 never matches and the run is never
        // cancelled.
        int cancelAtStep = -1;
        int steps = 0;
        int starts = 0;
        int finishes = 0;
        QStringList statuses;
        std::vector<int> percents;
    };
    // The log is borrowed, not owned. The table destroys its progress object when it is done,
    // while the log lives on in ScopedCheckingProgress and can be read afterwards.
    explicit CheckingProgress(Log* log) : m_log(log) {}
    bool start(const QString& caption) override
    {
        ++m_log->starts;
        // The caption goes into the same list as later status texts, so a run that sets no status
        // leaves exactly one entry.
        m_log->statuses << caption;
        return true;
    }
    void setPercent(int percent) override
    {
        m_log->percents.push_back(percent);
        // Counted before the check runs, so a takeCancel that follows the 40th setPercent sees 40
        // steps.
        ++m_log->steps;
        if (m_log->check)
            m_log->check();
    }
    void setStatus(const QString& text) override { m_log->statuses << text; }
    // Compares for equality: the answer is true only while the count stands at the chosen step.
    // Code that reported progress twice between two questions could step over it.
    bool takeCancel() override { return m_log->steps == m_log->cancelAtStep; }
    void finish() override { ++m_log->finishes; }

private:
    Log* m_log;
};

// Swaps in a progress factory for the life of a scope. The factory captures this object, so it
// must outlive each operation that may report progress, and nested scopes have to end in reverse
// order.
class ScopedCheckingProgress final
{
public:
    ScopedCheckingProgress()
    {
        UiServices::Set set;
        set.makeProgress = [this] { return std::make_unique<CheckingProgress>(&log); };
        // install hands back the set that was in force, which the destructor needs to restore it
        // for the tests that follow.
        m_before = UiServices::install(set);
    }
    ~ScopedCheckingProgress() { UiServices::install(m_before); }
    CheckingProgress::Log log;

private:
    UiServices::Set m_before;
};

TEST(AddDomainBatched, AddsEachNameOnceWhateverItsSpacingOrLetterCase)
{
    Table t;
    t.setNextSid(57); // an empty table numbers from 1 again
    EXPECT_FALSE(t.AddDomainBatched(Table::BeginBatch, QString(), QString()));
    EXPECT_TRUE(t.AddDomainBatched(Table::AddOne, QStringLiteral("example.com"), QString()));
    // The name is compared after trimming and without regard to letter case, so this and the next
    // call find example.com already present.
    EXPECT_FALSE(t.AddDomainBatched(Table::AddOne, QStringLiteral("  example.com \t"), QString()));
    EXPECT_FALSE(t.AddDomainBatched(Table::AddOne, QStringLiteral("EXAMPLE.COM"), QString()));
    EXPECT_TRUE(t.AddDomainBatched(Table::AddOne, QStringLiteral(" other.net "), QString()));
    EXPECT_FALSE(t.AddDomainBatched(Table::EndBatch, QString(), QString()));
    // Mode 7 adds nothing and returns false; seven.org is missing from the list checked below.
    EXPECT_FALSE(t.AddDomainBatched(7, QStringLiteral("seven.org"), QString()));

    EXPECT_EQ(domainsOf(t),
              (QStringList{QStringLiteral("example.com"), QStringLiteral("other.net")}));
    EXPECT_EQ(t.GetValue(0, Col::SID).intValue(), 1);
    EXPECT_EQ(t.GetValue(1, Col::SID).intValue(), 2);
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{1, 2}));
    // The two accepted names took SIDs 1 and 2. The refused ones used up none, so the counter
    // stands at 3.
    EXPECT_EQ(t.nextSid(), 3u);
    expectInvariants(t);
}

TEST(AddDomainBatched, KnownNamesGetTheCategoryOnlyOnAnExactMatch)
{
    Table t;
    addNames(t, {QStringLiteral("a.com"), QStringLiteral("b.com")});
    // With rows present the counter is kept as set, unlike in an empty table, so the next new row
    // gets SID 40.
    t.setNextSid(40);
    const QString mine = QStringLiteral("[Mine]");
    t.AddDomainBatched(Table::BeginBatch, QString(), QString());
    // Trimmed, this equals a.com exactly: no row is added, but the existing row gets the category.
    // B.COM below is also refused as known, yet b.com stays without it because the letter case
    // differs.
    EXPECT_FALSE(t.AddDomainBatched(Table::AddOne, QStringLiteral(" a.com "), mine));
    EXPECT_FALSE(t.AddDomainBatched(Table::AddOne, QStringLiteral("B.COM"), mine));
    EXPECT_TRUE(t.AddDomainBatched(Table::AddOne, QStringLiteral("c.com"), mine));
    t.AddDomainBatched(Table::EndBatch, QString(), QString());

    EXPECT_EQ(t.GetValue(0, mine).byteValue(), 1);
    // The cell is empty rather than 0, which shows that nothing was written to it.
    EXPECT_TRUE(t.GetValue(1, mine).isEmpty());
    EXPECT_EQ(t.GetValue(2, mine).byteValue(), 1);
    EXPECT_EQ(t.GetValue(2, Col::SID).intValue(), 40); // from the next SID on
    expectInvariants(t);
}

TEST(AddDomainBatched, ALaterBatchSeesTheRowsAsTheyAreNow)
{
    // The folded names outlive a batch: rows removed or added since must
    // count, whichever way they went.
    Table t;
    addNames(t, {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
    ASSERT_EQ(t.DeleteDomains({QStringLiteral("a.com")}), 1);
    // From here on the view holds an entry whose row is gone, so view and rows no longer match;
    // the test therefore ends by comparing row names alone.
    ASSERT_TRUE(t.RemoveRow(0)); // b.com, a row only (its view entry stays)
    EXPECT_TRUE(t.AddDomainWithCategory(QStringLiteral("d.com"), QString()));
    t.AddDomainBatched(Table::BeginBatch, QString(), QString());
    // The row a.com was deleted, so its folded name is free again and the new spelling is accepted
    // as a new row.
    EXPECT_TRUE(t.AddDomainBatched(Table::AddOne, QStringLiteral("A.com"), QString()));
    EXPECT_TRUE(t.AddDomainBatched(Table::AddOne, QStringLiteral("b.com"), QString()));
    // c.com never left, and d.com came in outside a batch; both must be known to this batch
    // although the letter case differs.
    EXPECT_FALSE(t.AddDomainBatched(Table::AddOne, QStringLiteral("C.COM"), QString()));
    EXPECT_FALSE(t.AddDomainBatched(Table::AddOne, QStringLiteral("d.COM"), QString()));
    t.AddDomainBatched(Table::EndBatch, QString(), QString());
    EXPECT_EQ(domainsOf(t), (QStringList{QStringLiteral("c.com"), QStringLiteral("d.com"),
                                         QStringLiteral("A.com"), QStringLiteral("b.com")}));
}

TEST(AddDomainBatched, RowsRemovedOneByOneFreeTheirNamesAndOnlyThose)
{
    // Enough rows for the folded names to grow several times and form probe
    // runs, so removals leave holes that later entries must move into. A few
    // removals per round, then every name is tried again.
    Table t;
    const QStringList names = numberedNames(3000, QStringLiteral("name%1.com"));
    addNames(t, names);
    // Two rows of one name in different letter case: each keeps it taken.
    ASSERT_TRUE(t.AddDomainWithCategory(QStringLiteral("NAME151.com"), QString()));
    // 3000 names at a stride of 150 make 20 removals per round. Each round starts one further
    // along, so it never names a row that an earlier round deleted and added back in upper case; a
    // list this short matches by exact case and would miss those.
    constexpr int kStride = 150;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QStringList doomed;
        for (int i = round; i < names.size(); i += kStride)
            doomed << names.at(i);
        ASSERT_EQ(t.DeleteDomains(doomed), doomed.size());
        t.AddDomainBatched(Table::BeginBatch, QString(), QString());
        for (int i = 0; i < names.size(); ++i) {
            // Name 151 has remainder 1 and is deleted in round 1, but the row NAME151.com still
            // holds the same folded name, so adding it again must fail.
            const bool freed = i % kStride == round && i != 151;
            // Trying all names, not just the deleted ones, also catches a removal that loses the
            // entry of a name still in the table.
            EXPECT_EQ(t.AddDomainBatched(Table::AddOne, names.at(i).toUpper(), QString()), freed)
                << names.at(i).toStdString();
        }
        t.AddDomainBatched(Table::EndBatch, QString(), QString());
        // There are 3001 rows at the start. Round 0 removes 20 and adds 20. Round 1 removes 20 but
        // adds 19, as name 151 stays taken, which leaves 3000; later rounds are even again.
        EXPECT_EQ(t.GetRowCount(), round == 0 ? 3001 : 3000);
    }
    expectInvariants(t);
}

TEST(AddDomain, PastTheTopNewRowsTakeTheLowestFreeSidsInSidOrder)
{
    struct Case
    {
        const char* name;
        quint32 next;
        // Rows stay sorted by SID while the view grows in the order of adding. In the first case
        // e, f and g take 2, 5 and 6, so e becomes the second row, yet its SID comes fourth in the
        // view.
        std::vector<quint32> sidsAfter; // in row order
        std::vector<quint32> viewAfter;
    };
    // Rows a..d hold SIDs 1..4 with 2 deleted; e, f and g are added.
    const Case cases[] = {
        {"next SID at the very top", 0xFFFFFFFFu, {1, 2, 3, 4, 5, 6}, {1, 3, 4, 2, 5, 6}},
        {"next SID one below the signed top",
         0x7FFFFFFFu,
         {1, 2, 3, 4, 5, 0x7FFFFFFF},
         {1, 3, 4, 0x7FFFFFFF, 2, 5}},
    };
    // In the second case the counter still has one usable value: e takes 0x7FFFFFFF, and only then
    // do f and g fall back to the free SIDs 2 and 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        addNames(t, {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com"),
                     QStringLiteral("d.com")});
        ASSERT_EQ(t.DeleteDomains({QStringLiteral("b.com")}), 1);
        t.setNextSid(c.next);
        // One name goes in by the single call and two by the batch, so both ways of adding are
        // tried against the same shortage of SIDs.
        EXPECT_TRUE(t.AddDomainWithCategory(QStringLiteral("e.com"), QString()));
        t.AddDomainBatched(Table::BeginBatch, QString(), QString());
        EXPECT_TRUE(t.AddDomainBatched(Table::AddOne, QStringLiteral("f.com"), QString()));
        EXPECT_TRUE(t.AddDomainBatched(Table::AddOne, QStringLiteral("g.com"), QString()));
        t.AddDomainBatched(Table::EndBatch, QString(), QString());

        std::vector<quint32> sids;
        for (int r = 0; r < t.GetRowCount(); ++r)
            sids.push_back(static_cast<quint32>(t.GetValue(r, Col::SID).intValue()));
        EXPECT_EQ(sids, c.sidsAfter);
        EXPECT_EQ(t.viewSids(), c.viewAfter);
        for (const char* name : {"a.com", "c.com", "d.com", "e.com", "f.com", "g.com"}) {
            const int row = t.FindDomainRow(QString::fromLatin1(name));
            ASSERT_GE(row, 0) << name;
            // The cell gives a signed number while FindRowBySid is compared by unsigned SIDs,
            // hence the cast. A new row put between old ones shifts those behind it, so each name
            // is looked up again both ways.
            const auto sid = static_cast<quint32>(t.GetValue(row, Col::SID).intValue());
            EXPECT_EQ(t.FindRowBySid(sid), row) << name;
        }
        // Reusing low SIDs does not bring the counter back down; it stays above the signed top.
        EXPECT_GT(t.nextSid(), 0x7FFFFFFFu);
        expectInvariants(t);
    }
}

TEST(AddDomainWithCategory, AddsNewNamesAndFlagsPresentOnes)
{
    Table t;
    addNames(t, {QStringLiteral("a.com")});
    const QString flag = QStringLiteral("[Imported]");
    // The result only says whether a row was added. It is false here, and the flag is set all the
    // same.
    EXPECT_FALSE(t.AddDomainWithCategory(QStringLiteral("a.com"), flag));
    EXPECT_EQ(t.GetValue(0, flag).byteValue(), 1);
    // Read before the next add, since that add uses this value up as its SID.
    const quint32 next = t.nextSid();
    // This path compares by exact letter case, unlike the batched one, so A.com becomes a second
    // row beside a.com.
    EXPECT_TRUE(t.AddDomainWithCategory(QStringLiteral("A.com"), flag)); // distinct here
    EXPECT_EQ(t.GetValue(1, Col::SID).intValue(), static_cast<qint32>(next));
    EXPECT_EQ(t.GetValue(1, flag).byteValue(), 1);
    EXPECT_TRUE(t.AddDomainWithCategory(QStringLiteral("b.com"), QString()));
    EXPECT_EQ(t.viewSids().size(), 3u);
    expectInvariants(t);
}

TEST(DeleteDomains, ThePathsMatchAsTheirSizeSays)
{
    const QStringList rows = {QStringLiteral("a.com"), QStringLiteral("b.com"),
                              QStringLiteral("c.com"), QStringLiteral("d.com"),
                              QStringLiteral("e.com")};
    // With the three names added in the table below these make 999 and 1000, the two sides of the
    // size at which DeleteDomains changes how it matches.
    const QStringList pad999 = numberedNames(996, QStringLiteral("pad%1.example"));
    const QStringList pad1000 = numberedNames(997, QStringLiteral("pad%1.example"));
    struct Case
    {
        const char* what;
        QStringList names;
        int deleted;
        QStringList left;
        bool categoriesReset;
    };
    // With 1000 names B.COM removes b.com, while "c.com " keeps its space and matches nothing.
    // With 999 it is the other way round: B.COM misses and " c.com " is trimmed to a hit. Both
    // remove d.com as well, so each deletes two rows, but different ones.
    const Case cases[] = {
        {"every row named, in another order: the table is reset",
         {QStringLiteral("e.com"), QStringLiteral("d.com"), QStringLiteral("c.com"),
          QStringLiteral("b.com"), QStringLiteral("a.com")},
         5,
         {},
         true},
        {"as many names as rows, with a repeat and an unknown name",
         {QStringLiteral("a.com"), QStringLiteral("a.com"), QStringLiteral("zzz.com"),
          QStringLiteral(" b.com "), QStringLiteral("nope.net")},
         2,
         {QStringLiteral("c.com"), QStringLiteral("d.com"), QStringLiteral("e.com")},
         false},
        {"as many names as rows, one in other letter case",
         {QStringLiteral("A.COM"), QStringLiteral("b.com"), QStringLiteral("c.com"),
          QStringLiteral("d.com"), QStringLiteral("e.com")},
         4,
         {QStringLiteral("a.com")},
         false},
        {"1000 names: any letter case, spaces kept",
         pad1000 + QStringList{QStringLiteral("B.COM"), QStringLiteral("c.com "),
                               QStringLiteral("d.com")},
         2,
         {QStringLiteral("a.com"), QStringLiteral("c.com"), QStringLiteral("e.com")},
         false},
        {"999 names: trimmed, exact case",
         pad999 + QStringList{QStringLiteral("B.COM"), QStringLiteral(" c.com "),
                              QStringLiteral("d.com")},
         2,
         {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("e.com")},
         false},
        {"no names", {}, 0, rows, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedUiFakes fakes;
        Table t;
        addNames(t, rows);
        t.categories() = QStringList{QStringLiteral("Mine")};
        // The pivot is set to a name that some cases delete and others leave, so both outcomes are
        // seen.
        t.SetPivot(QStringLiteral("b.com"));
        EXPECT_EQ(t.DeleteDomains(c.names), c.deleted);
        EXPECT_EQ(domainsOf(t), c.left);
        EXPECT_EQ(viewDomainsOf(t), c.left);
        // One category is set up above. A reset replaces it with 12, so the count shows whether
        // the table was reset or had its rows removed one at a time; deleting five of five names
        // resets it, four of five does not.
        EXPECT_EQ(t.categories().size(), c.categoriesReset ? 12 : 1);
        // The pivot must be cleared exactly when its row has gone, whichever path removed it.
        EXPECT_EQ(t.GetPivot().isEmpty(), !c.left.contains(QStringLiteral("b.com")));
        // Progress from 101 names up to 999; above, from 101 rows (here 5).
        const auto n = c.names.size();
        // The case with 999 names therefore shows progress once, and the one with 1000 names shows
        // none, because the table has only five rows.
        EXPECT_EQ(fakes.progress.starts, n > 100 && n <= 999 ? 1 : 0);
        expectInvariants(t);
    }
}

TEST(DeleteDomains, ProgressFrom101KeepsTheTableConsistentAndCancels)
{
    struct Case
    {
        const char* what;
        QStringList names;
        int cancelAtStep;
        int deleted;
    };
    // 300 rows; the first 150 names are present.
    const QStringList present = numberedNames(150, QStringLiteral("d%1.com"));
    // 150 names that exist and 900 that do not make 1050, enough to walk the rows instead of the
    // names.
    const QStringList many = present + numberedNames(900, QStringLiteral("x%1.net"));
    const Case cases[] = {
        {"150 names run to the end", present, -1, 150},
        {"150 names cancelled after the 40th", present, 40, 40},
        {"1050 names walk the rows from the last", many, -1, 150},
        // Walking from the end, the first 150 rows visited are absent.
        {"1050 names cancelled after 200 rows", many, 200, 50},
    };
    // In the last case the 200 rows visited are d299 down to d100. The first 150 of them are not
    // named; the next 50, d149 to d100, are deleted before the cancel takes effect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedCheckingProgress progress;
        Table t;
        addNames(t, numberedNames(300, QStringLiteral("d%1.com")));
        // Each report must find rows and view in step, so a removal has to be complete in both
        // before progress is shown.
        progress.log.check = [&t] { expectInvariants(t); };
        progress.log.cancelAtStep = c.cancelAtStep;
        EXPECT_EQ(t.DeleteDomains(c.names), c.deleted);
        // A cancel keeps the deletions already made and leaves the other rows alone; nothing is
        // rolled back.
        EXPECT_EQ(t.GetRowCount(), 300 - c.deleted);
        EXPECT_EQ(progress.log.starts, 1);
        // The progress must be finished once on a cancelled run too.
        EXPECT_EQ(progress.log.finishes, 1);
        EXPECT_EQ(progress.log.statuses, QStringList{QStringLiteral("Deleting Domains")});
        ASSERT_FALSE(progress.log.percents.empty());
        EXPECT_EQ(progress.log.percents.front(), 0);
        expectInvariants(t);
    }
}

// The removal of repeated names, spelled out as the slow form: every row
// compared with every later row, one removal per marked SID.
int removeDuplicatesByScanning(Table& t)
{
    std::vector<qint32> marked;
    auto isMarked = [&](qint32 sid) {
        return std::find(marked.begin(), marked.end(), sid) != marked.end();
    };
    for (int i = 0; i < t.GetRowCount(); ++i) {
        const qint32 sid = t.GetValue(i, Col::SID).intValue();
        // This row is already due for removal, so it does not start a comparison of its own.
        if (isMarked(sid))
            continue;
        // Starts from the row's own SID, as the highest SID of a group need not belong to a later
        // row.
        qint32 highest = sid;
        bool equal = false;
        for (int j = i + 1; j < t.GetRowCount(); ++j) {
            if (QString::compare(t.GetString(i, Col::Domain), t.GetString(j, Col::Domain),
                                 Qt::CaseInsensitive) == 0) {
                equal = true;
                highest = std::max(highest, t.GetValue(j, Col::SID).intValue());
            }
        }
        // The same SID can be marked twice. With SIDs 1, 3 and 5 for one name, row 1 marks 5 and
        // row 3 marks 5 again; the second mark finds no row further down and is not counted.
        if (equal)
            marked.push_back(highest);
    }
    std::sort(marked.begin(), marked.end(), std::greater<>());
    int removed = 0;
    for (qint32 sid : marked) {
        // Rows move up after each removal, so the row is searched afresh by its SID; a row number
        // noted earlier would be stale.
        for (int r = 0; r < t.GetRowCount(); ++r) {
            if (t.GetValue(r, Col::SID).intValue() != sid)
                continue;
            // Must be asked before RemoveRow, because afterwards the same index means the next row
            // or none.
            const int view = t.FindViewIndexOfRow(r);
            t.RemoveRow(r);
            if (view >= 0) {
                // RemoveRow leaves the view alone, so the entry is erased here to keep both in
                // step.
                std::vector<quint32>& sids = t.editViewSids();
                sids.erase(sids.begin() + view);
            }
            ++removed;
            break;
        }
    }
    return removed;
}

TEST(RemoveDuplicates, RemovesTheHighestSidOfEachRepeatedNamePerCall)
{
    Table t;
    t.AddDomainWithCategory(QStringLiteral("dup.com"), QString());    // SID 1
    t.AddDomainWithCategory(QStringLiteral("single.org"), QString()); // SID 2
    t.AddDomainWithCategory(QStringLiteral("DUP.com"), QString());    // SID 3
    t.AddDomainWithCategory(QStringLiteral("dup.com "), QString());   // SID 4, not equal
    t.AddDomainWithCategory(QStringLiteral("Dup.Com"), QString());    // SID 5
    t.SetPivot(QStringLiteral("dup.com"));

    // dup.com has SIDs 1, 3 and 5, and one call takes only the highest of them: first 5, then 3,
    // and the third call finds nothing. SID 4 is never touched because its trailing space makes it
    // another name.
    EXPECT_EQ(t.RemoveDuplicates(), 1);
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{1, 2, 3, 4}));
    // Rows 1 and 3 still carry the name in some letter case, yet the pivot is cleared.
    EXPECT_TRUE(t.GetPivot().isEmpty()); // the removed row carried the selected name
    expectInvariants(t);
    EXPECT_EQ(t.RemoveDuplicates(), 1);
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{1, 2, 4}));
    EXPECT_EQ(t.RemoveDuplicates(), 0);
    EXPECT_EQ(t.GetRowCount(), 3);
}

TEST(RemoveDuplicates, GivesTheResultOfTheRowByRowScan)
{
    // A fixed seed makes each run draw the same names, so a failing round can be repeated.
    QRandomGenerator random(7);
    const QStringList pool = {QStringLiteral("a.com"), QStringLiteral("A.com"),
                              QStringLiteral("b.net"), QStringLiteral("B.NET"),
                              QStringLiteral("c.org"), QStringLiteral("d.io"),
                              QStringLiteral(""),      QStringLiteral("e.de")};
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Table fast;
        Table slow;
        // Exact repeats are refused on adding, so 40 draws leave at most eight rows, one for each
        // spelling in the pool; only a.com and b.net can form pairs.
        for (int i = 0; i < 40; ++i) {
            const QString name = pool.at(random.bounded(static_cast<int>(pool.size())));
            fast.AddDomainWithCategory(name, QString());
            slow.AddDomainWithCategory(name, QString());
        }
        // A view in another order than the rows, as after a sort.
        for (Table* table : {&fast, &slow}) {
            // After this a row's number and its place in the view differ, so erasing the view
            // entry by row number would show up.
            std::vector<quint32>& sids = table->editViewSids();
            std::reverse(sids.begin(), sids.end());
        }
        // No group has more than two rows, so the first call clears all repeats and the other two
        // must agree that nothing is left.
        for (int call = 0; call < 3; ++call) {
            EXPECT_EQ(fast.RemoveDuplicates(), removeDuplicatesByScanning(slow));
            EXPECT_EQ(domainsOf(fast), domainsOf(slow));
            EXPECT_EQ(fast.viewSids(), slow.viewSids());
            expectInvariants(fast);
        }
    }
}

TEST(FindDomainRow, AgreesWithTheScanThroughAddsRemovalsRenamesAndSorts)
{
    QRandomGenerator random(11);
    ScopedUiFakes fakes;
    Table t;
    // A failed ASSERT inside a lambda leaves only the lambda, so the steps after it still run.
    auto expectAgreement = [&t](const QStringList& names) {
        for (const QString& name : names)
            ASSERT_EQ(t.FindDomainRow(name), t.FindRowByString(Col::Domain, name))
                << qPrintable(name);
    };
    QStringList names;
    // 60 draws from 40 numbers give repeated names, so a step often hits a name that an earlier
    // one added, renamed or deleted.
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("n%1.com").arg(random.bounded(40));
    names << QStringLiteral("N1.com") << QStringLiteral("missing.net");
    for (int step = 0; step < 200; ++step) {
        const QString name = names.at(random.bounded(static_cast<int>(names.size())));
        switch (random.bounded(6)) {
        case 0:
            t.AddDomainWithCategory(name, QString());
            break;
        case 1: // an exact repeat, which only this path allows
            t.AddDomainWithCategory(name, QString());
            // No batch was begun. The line above makes sure the name is present, so this one gives
            // a second row of the same spelling, and both lookups must settle on the same row.
            t.AddDomainBatched(Table::AddOne, name, QString());
            break;
        case 2:
            t.DeleteDomains({name});
            break;
        case 3:
            // Both n1.com and N1.com ask for N1.COM here, a spelling that names does not hold; the
            // lookups have to agree on what is left under the old one.
            t.ModifyDomainName(name, name.toUpper());
            break;
        case 4:
            t.Sort(random.bounded(2) ? QStringLiteral("Domain") : QStringLiteral("TLD"),
                   random.bounded(2) == 1);
            break;
        case 5:
            t.RemoveDuplicates();
            break;
        }
        expectAgreement(names);
        expectInvariants(t);
    }
}

// Walks in table order, each name asked twice as the lookup commands do,
// take the shortcut past the hash; after every kind of change they still
// find what the scan finds.
TEST(FindDomainRow, WalksInTableOrderAgreeWithTheScan)
{
    ScopedUiFakes fakes;
    Table t;
    for (const QString& name : numberedNames(30, QStringLiteral("w%1.com")))
        t.AddDomainWithCategory(name, QString());
    auto walk = [&t] {
        for (int row = 0; row < t.GetRowCount(); ++row) {
            const QString name = t.GetString(row, Col::Domain);
            for (int ask = 0; ask < 2; ++ask)
                ASSERT_EQ(t.FindDomainRow(name), t.FindRowByString(Col::Domain, name))
                    << qPrintable(name);
        }
        // No row ever has this name, so the shortcut must not answer with the row it expects next.
        ASSERT_EQ(t.FindDomainRow(QStringLiteral("gone.com")), -1);
    };
    // The first entry changes nothing and gives the walk on a fresh table. The changes add up on
    // one table: RemoveDuplicates at the end meets the second w1.com added just before it.
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&t] { t.ModifyDomainName(QStringLiteral("w4.com"), QStringLiteral("w5.com")); },
        [&t] {
            t.DeleteDomains({QStringLiteral("w7.com"), QStringLiteral("w8.com")});
        },
        [&t] { t.Sort(QStringLiteral("Domain"), true); },
        [&t] { t.AddDomainBatched(Table::AddOne, QStringLiteral("w1.com"), QString()); },
        [&t] { t.RemoveDuplicates(); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        walk();
        expectInvariants(t);
    }
}

// A loaded table keeps names of Latin-1 letters at one byte a character:
// they are found by the hash of the name asked for, accented letters
// included, as are names in another script.
TEST(FindDomainRow, FindsLoadedNamesAskedOutOfTableOrder)
{
    ScopedUiFakes fakes;
    // The list mixes plain and accented Latin-1 letters, Cyrillic, and a pair that differs only in
    // letter case and must stay two rows.
    const QStringList names = {QStringLiteral("plain.com"), QStringLiteral("b\u00fccher.de"),
                               QStringLiteral("\u00e6\u00f8\u00e5.dk"),
                               QStringLiteral("\u043f\u0440\u0438\u043c\u0435\u0440.com"),
                               QStringLiteral("PLAIN.com")};
    Table saved;
    for (const QString& name : names)
        saved.AddDomainWithCategory(name, QString());
    Table t;
    // Saving and loading again is what puts the names into their loaded form; rows added by hand
    // would not test it.
    ASSERT_TRUE(loadBytes(t, saveBytes(saved)).escaped.isEmpty());
    ASSERT_EQ(t.GetRowCount(), names.size());
    // A precondition for the rest: if row 1 were not held at one byte a character, the lookups
    // below would pass without touching the case meant here.
    ASSERT_FALSE(t.GetValue(1, Col::Domain).latin1View().isNull()) << "kept as wide text";
    // Reversed, the names are asked from the last row to the first. bucher.de checks that the
    // plain letter is not taken for the accented one.
    const QStringList asked = QStringList(names.rbegin(), names.rend())
                              << QStringLiteral("bucher.de") << QStringLiteral("missing.com");
    auto expectAgreement = [&] {
        for (const QString& name : asked)
            EXPECT_EQ(t.FindDomainRow(name), t.FindRowByString(Col::Domain, name))
                << qPrintable(name);
    };
    expectAgreement();
    // A fixed row number, so that the two lookups cannot be wrong in the same way unnoticed.
    EXPECT_EQ(t.FindDomainRow(names[1]), 1);
    t.DeleteDomains({names[1]});
    // The name returns as a newly added row among loaded ones, and has to be found at its new
    // place.
    t.AddDomainBatched(Table::AddOne, names[1], QString());
    expectAgreement();
}

} // namespace
