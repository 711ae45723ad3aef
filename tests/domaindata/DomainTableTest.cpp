/*
 * Exercises the domain table's binary file format and the SIDs that identify its rows. Files come
 * from fixtures or are put together piece by piece, go in through loadBytes, and the resulting
 * rows, view, next SID and messages are compared with what the file should give. Rows are kept in
 * ascending SID order, the view is a list of SIDs, and the next SID lies above those in use;
 * expectInvariants checks this after loads and edits. The later tests cover lookup by SID,
 * renaming, zone data and Reset on tables filled by hand or from a fixture.
 */
#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/DomainTestSupport.h"
#include "foundation/TableTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace Col = DomainTableColumns;

// Builds a row by hand and keeps the SID rules itself: the row gets the next SID, the next SID
// moves up by one, and the view gains the new SID. Repeated names are not looked for.
void addDomain(CBINDomainManagerData& t, const QString& name)
{
    // SID 0 stands for no SID, so numbering starts at 1.
    if (t.nextSid() < 1)
        t.setNextSid(1);
    const quint32 sid = t.nextSid();
    // One past the last row. Writing the first cell there creates the row, so the index has to be
    // read before that write.
    const int row = t.GetRowCount();
    t.SetInt(row, Col::SID, static_cast<qint32>(sid));
    t.SetString(row, Col::Domain, name);
    t.setNextSid(sid + 1);
    t.editViewSids().push_back(sid);
}

// Names in row order, which can differ from the order of the view.
QStringList domains(const CBINDomainManagerData& t)
{
    QStringList names;
    for (int r = 0; r < t.GetRowCount(); ++r)
        names << t.GetString(r, Col::Domain);
    return names;
}

TEST(DomainDataFile, LoadsAndSavesBackByteForByte)
{
    const QByteArray file = readFixture("domaindata-ordered.bin");
    ASSERT_FALSE(file.isEmpty());
    CDomainManagerData t;
    const LoadOutcome outcome = loadBytes(t, file);
    EXPECT_TRUE(outcome.messages.isEmpty());
    EXPECT_TRUE(outcome.escaped.isEmpty());
    expectInvariants(t);

    EXPECT_EQ(t.categories(),
              (QStringList{QStringLiteral("All Domains"), QStringLiteral("Parked Domains"),
                           QStringLiteral("Mine")}));
    EXPECT_EQ(t.GetPivot(), QStringLiteral("beta.net"));
    EXPECT_EQ(domains(t), (QStringList{QStringLiteral("alpha.com"), QStringLiteral("beta.net"),
                                       QStringLiteral("Gamma.org")}));
    // The largest SID is 7, so the next is 8. The gap from 3 to 6 is kept as it is, since loading
    // does not renumber intact rows.
    EXPECT_EQ(t.nextSid(), 8u);
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{1, 2, 7}));
    EXPECT_EQ(t.filter(), QStringLiteral("all domains"));
    EXPECT_EQ(t.lastLoadSidRepairs(), 0);
    EXPECT_EQ(t.GetValue(1, Col::CategoryFlagColumn(QStringLiteral("Mine"))).byteValue(), 1);

    // Equality of the whole file means that loading may not tidy anything up, not even something
    // the checks above do not look at.
    EXPECT_EQ(saveBytes(t), file);
}

TEST(DomainDataFile, EmptyCategoryListGetsTheDefaultsAndRowsSortBySid)
{
    CDomainManagerData t;
    loadBytes(t, readFixture("domaindata-unsorted.bin"));
    expectInvariants(t);
    ASSERT_EQ(t.categories().size(), 12);
    EXPECT_EQ(t.categories().first(), QStringLiteral("All Domains"));
    EXPECT_EQ(t.categories().last(), QStringLiteral("Desired Domains"));
    EXPECT_EQ(domains(t), (QStringList{QStringLiteral("a.com"), QStringLiteral("b.com"),
                                       QStringLiteral("c.com")}));
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{10, 20, 30}));
}

TEST(DomainDataFile, ATableLoadedAgainShowsTheRowsOfItsNewFile)
{
    // The first file's rows were filtered and shown before the second load.
    CDomainManagerData t;
    loadBytes(t, readFixture("domaindata-ordered.bin"));
    ASSERT_TRUE(t.SetFilter(QStringLiteral("Mine")));
    // Only beta.net carries the flag, and its SID is 2.
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{2}));
    loadBytes(t, readFixture("domaindata-unsorted.bin"));
    // The second load has to drop the old filter and view. SID 2 names no row in the new file, so
    // a view left over from the first would point at nothing.
    EXPECT_EQ(t.filter(), QStringLiteral("all domains"));
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{10, 20, 30}));
    expectInvariants(t);
}

TEST(DomainDataFile, StoringAnEmptyCategoryListKeepsItEmptyInTheFile)
{
    CDomainManagerData t;
    addDomain(t, QStringLiteral("a.com"));
    // No categories were set, so the file opens with a zero count and an empty string, as in the
    // files built by the repair test. It ends with the next SID, low byte first: 2, because the
    // one row took SID 1.
    const QByteArray bytes = saveBytes(t);
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("00000000"
                                                     "fffeff00")));
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("02000000")));
    // The table still answers with the default categories, although none of them went into the
    // file.
    EXPECT_EQ(t.categories(), CBINDomainManagerData::DefaultCategories());
}

// The first row with a given SID keeps it; a row without one, or with one already taken, gets a
// new SID. Rows are then ordered by SID, so a repaired row can move.
TEST(DomainDataFile, RepairsMissingAndRepeatedSidsAndRaisesTheNextSid)
{
    struct Case
    {
        const char* name;
        std::vector<int> sids; // 0: no SID cell
        quint32 storedNext;
        std::vector<quint32> sidsAfter; // in row order after the load
        QStringList domainsAfter;
        quint32 nextAfter;
        // Counts the rows given a new SID. Raising the next SID alone is no repair, as {4, 9} with
        // a stored 5 shows: the next SID becomes 10 and the count stays 0.
        int repairs;
    };
    // Take {5, 0, 5, 3} with a stored next SID of 2. The largest SID is 5, so new ones start at 6:
    // d1 gets 6, d2 gets 7, and the next SID ends at 8. In SID order the rows are d3, d0, d1, d2.
    // When there is no room above, as in the last two cases, the lowest free SIDs are used
    // instead. With 0x7FFFFFFF taken, the repeat gets 1, because the SID cell is a signed 32-bit
    // number.
    const Case cases[] = {
        {"valid file untouched",
         {1, 2, 3},
         9,
         {1, 2, 3},
         {QStringLiteral("d0"), QStringLiteral("d1"), QStringLiteral("d2")},
         9,
         0},
        {"missing and repeated SIDs",
         {5, 0, 5, 3},
         2,
         {3, 5, 6, 7},
         {QStringLiteral("d3"), QStringLiteral("d0"), QStringLiteral("d1"), QStringLiteral("d2")},
         8,
         2},
        {"next SID below the largest",
         {4, 9},
         5,
         {4, 9},
         {QStringLiteral("d0"), QStringLiteral("d1")},
         10,
         0},
        {"next SID at the top: repairs take the lowest free SIDs",
         {3, 3, 0, 4},
         0xFFFFFFFF,
         {1, 2, 3, 4},
         {QStringLiteral("d1"), QStringLiteral("d2"), QStringLiteral("d0"), QStringLiteral("d3")},
         0xFFFFFFFF,
         2},
        {"largest SID at the signed top",
         {0x7FFFFFFF, 0x7FFFFFFF},
         1,
         {1, 0x7FFFFFFF},
         {QStringLiteral("d1"), QStringLiteral("d0")},
         0x80000000,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file opens with no categories and an empty string, then two headings, Domain and
        // SID, and the number of rows.
        Bytes b;
        b.dw(0)
            .str(QString())
            .w(2)
            .str(Col::Domain)
            .str(Col::SID)
            .dw(static_cast<quint32>(c.sids.size()));
        // The first object of a class carries the class name, and later ones only a tag pointing
        // back to it. Classes and objects share one numbering: the row class is 1, the first row 2
        // and the cell class 3, hence 0x8001 and 0x8003.
        for (size_t i = 0; i < c.sids.size(); ++i) {
            if (i == 0)
                b.newClass("CGenericDataRow");
            else
                b.w(0x8001);
            // A row without a SID is written one cell short, not with a zero in the SID cell.
            b.dw(c.sids[i] ? 2 : 1);
            if (i == 0)
                b.newClass("CGenericData");
            else
                b.w(0x8003);
            b.bstrCell(QStringLiteral("d%1").arg(i));
            if (c.sids[i])
                b.w(0x8003).w(VT_I4).dw(static_cast<quint32>(c.sids[i]));
        }
        b.dw(c.storedNext);

        CDomainManagerData t;
        const LoadOutcome outcome = loadBytes(t, b);
        EXPECT_TRUE(outcome.messages.isEmpty());
        expectInvariants(t);
        EXPECT_EQ(t.viewSids(), c.sidsAfter);
        EXPECT_EQ(domains(t), c.domainsAfter);
        EXPECT_EQ(t.nextSid(), c.nextAfter);
        EXPECT_EQ(t.lastLoadSidRepairs(), c.repairs);
    }
}

TEST(DomainDataFile, ANextSidAtTheTopNeverRepairsIntoSidsInUse)
{
    CDomainManagerData t;
    // The stored next SID leaves no room above it, so repairs must fill gaps and step over the
    // SIDs other rows hold.
    const LoadOutcome outcome = loadBytes(t, readFixture("domaindata-next-sid-at-top.bin"));
    EXPECT_TRUE(outcome.messages.isEmpty());
    expectInvariants(t);
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{1, 2, 3, 7}));
    EXPECT_EQ(domains(t), (QStringList{QStringLiteral("one.com"), QStringLiteral("b.com"),
                                       QStringLiteral("c.com"), QStringLiteral("a.com")}));
}

TEST(DomainDataFile, AMissingNextSidIsReportedOnceAndChosenAboveEveryRow)
{
    const QByteArray file = readFixture("domaindata-ordered.bin");
    CDomainManagerData t;
    // The next SID is the last four bytes. Without them the rows are still whole, and the table
    // arrives at 7 + 1 = 8, the value that was cut off.
    const LoadOutcome outcome = loadBytes(t, file.left(file.size() - 4));
    EXPECT_EQ(outcome.messages,
              QStringList{QStringLiteral("Attempted to access t.bin past its end.")});
    EXPECT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(t.nextSid(), 8u);
    expectInvariants(t);
}

TEST(DomainDataFile, EveryTruncationLoadsSafely)
{
    const QByteArray file = readFixture("domaindata-ordered.bin");
    // Runs from an empty file up to one byte short of the full one. A row that survives the cut
    // must still come out with a SID, even if the cut fell before its SID cell.
    for (qsizetype cut = 0; cut < file.size(); ++cut) {
        SCOPED_TRACE(cut);
        CDomainManagerData t;
        const LoadOutcome outcome = loadBytes(t, file.left(cut));
        // At most cell, row and table, then the next SID.
        EXPECT_LE(outcome.messages.size(), 4);
        EXPECT_LE(t.GetRowCount(), 3);
        expectInvariants(t);
    }
}

TEST(CBINDomainManagerData, FindRowBySidAndViewPositions)
{
    CDomainManagerData t;
    EXPECT_EQ(t.FindRowBySid(1), -1);
    for (const char* name : {"a.com", "b.com", "c.com", "d.com", "e.com"})
        addDomain(t, QString::fromLatin1(name));
    // Leave gaps between the SIDs: 1, 2, 4 ... by removing the third row.
    t.RemoveRow(2);
    // RemoveRow leaves the view alone, so the entry of the removed row, SID 3, is erased here by
    // hand.
    std::vector<quint32>& view = t.editViewSids();
    view.erase(view.begin() + 2);
    expectInvariants(t);

    struct Case
    {
        quint32 sid;
        int row;
    };
    // Rows 0 to 3 now hold SIDs 1, 2, 4 and 5. The misses are one in the gap, one below the first
    // and one above the last.
    const Case cases[] = {{1, 0}, {2, 1}, {4, 2}, {5, 3}, {3, -1}, {0, -1}, {6, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sid);
        EXPECT_EQ(t.FindRowBySid(c.sid), c.row);
    }

    // The view now reads 5, 4, 2, 1, so row 0 (SID 1) is found at position 3 and row 3 (SID 5) at
    // 0.
    std::reverse(view.begin(), view.end());
    EXPECT_EQ(t.FindViewIndexOfRow(0), 3);
    EXPECT_EQ(t.FindViewIndexOfRow(3), 0);
    // Drops SID 1 from the view. Row 0 still exists but is not shown, and that gives -1 just like
    // row 7, which does not exist.
    view.pop_back();
    EXPECT_EQ(t.FindViewIndexOfRow(0), -1);
    EXPECT_EQ(t.FindViewIndexOfRow(7), -1);
    expectInvariants(t);
}

TEST(CBINDomainManagerData, RebuildSidIndexRestoresSidOrderAfterAnotherSort)
{
    CDomainManagerData t;
    for (const char* name : {"b.com", "c.com", "a.com"})
        addDomain(t, QString::fromLatin1(name));
    // This moves the rows themselves, leaving the SIDs in the order 3, 1, 2. RebuildSidIndex must
    // bring them back to 1, 2, 3.
    t.SortByColumn(Col::Domain, true);
    EXPECT_EQ(domains(t).first(), QStringLiteral("a.com"));
    t.RebuildSidIndex();
    EXPECT_EQ(domains(t), (QStringList{QStringLiteral("b.com"), QStringLiteral("c.com"),
                                       QStringLiteral("a.com")}));
    expectInvariants(t);
}

// The old name must match the stored one exactly, and the new name may differ from it only in
// letter case. Otherwise the result is false and the cell keeps its text.
TEST(CBINDomainManagerData, ModifyDomainNameChangesLetterCaseOnly)
{
    struct Case
    {
        const char* name;
        QString oldName;
        QString newName;
        bool result;
        QString stored;
    };
    const Case cases[] = {
        {"letter case", QStringLiteral("Example.com"), QStringLiteral("example.COM"), true,
         QStringLiteral("example.COM")},
        {"another name", QStringLiteral("Example.com"), QStringLiteral("example.net"), false,
         QStringLiteral("Example.com")},
        {"old name not stored exactly", QStringLiteral("example.com"),
         QStringLiteral("EXAMPLE.com"), false, QStringLiteral("Example.com")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDomainManagerData t;
        addDomain(t, QStringLiteral("Example.com"));
        EXPECT_EQ(t.ModifyDomainName(c.oldName, c.newName), c.result);
        EXPECT_EQ(t.GetString(0, Col::Domain), c.stored);
        expectInvariants(t);
    }
}

TEST(CBINDomainManagerData, ZoneDataOfADomain)
{
    CDomainManagerData t;
    addDomain(t, QStringLiteral("a.com"));
    addDomain(t, QStringLiteral("b.com"));
    t.SetString(1, Col::ZoneData, QStringLiteral("b.com. 300 IN A 192.0.2.7"));
    EXPECT_EQ(t.GetZoneData(QStringLiteral("b.com")), QStringLiteral("b.com. 300 IN A 192.0.2.7"));
    EXPECT_EQ(t.GetZoneData(QStringLiteral("a.com")), QString());
    // The name is matched with its letter case. An unmatched name and a domain without zone data
    // both give an empty string, so a caller cannot tell them apart.
    EXPECT_EQ(t.GetZoneData(QStringLiteral("B.COM")), QString());
}

TEST(CBINDomainManagerData, ResetKeepsTheNextSidAndTheFilter)
{
    for (bool withHeadings : {false, true}) {
        SCOPED_TRACE(withHeadings);
        CDomainManagerData t;
        loadBytes(t, readFixture("domaindata-ordered.bin"));
        // With false the five headings of the file stay, with true they go too. The next SID stays
        // at 8 either way, so SIDs of the removed rows are not handed out again.
        t.Reset(withHeadings);
        expectInvariants(t);
        EXPECT_EQ(t.GetRowCount(), 0);
        EXPECT_EQ(t.GetHeadingCount(), withHeadings ? 0 : 5);
        EXPECT_EQ(t.categories(), CBINDomainManagerData::DefaultCategories());
        EXPECT_EQ(t.GetPivot(), QString());
        EXPECT_TRUE(t.viewSids().empty());
        EXPECT_EQ(t.nextSid(), 8u);
        EXPECT_EQ(t.filter(), QStringLiteral("all domains"));
    }
}

} // namespace
