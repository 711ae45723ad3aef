/*
 * Checks that sorting a table by one column gives the exact row order of a plain shell sort, ties
 * included. Small hand-written tables pin down the direction for numbers, texts and dates and the
 * signs of the compare functions. The larger tests fill two tables alike, sort one with
 * SortByColumn and the other with Sort and CompareCells or CompareCellsReversed, and compare the
 * Id columns. Id holds a row's first position, so equal Id lists mean that rows with equal keys
 * also ended in the same places. ShellSortOrder is checked the same way on bare ranks, with
 * ShellSort as its reference.
 */
#include "foundation/CGenericTableData.h"
#include "foundation/CSortableObArray.h"
#include "foundation/ShellSortOrder.h"
#include "foundation/TableSorting.h"
#include "foundation/TableTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <random>

namespace {

// Joins the cells from the top row down, so that one string comparison checks a whole order. A
// missing cell and an empty one both add an empty text: column N of a freshly filled table reads
// ",10,1,2,".
QString column(const CGenericTableData& t, const QString& heading)
{
    QStringList cells;
    for (int r = 0; r < t.GetRowCount(); ++r)
        cells << t.GetString(r, heading);
    return cells.join(QLatin1Char(','));
}

// Rows keyed by number, text and date, one row with every cell empty and one
// row too short to have the cells at all.
void fill(CGenericTableData& t)
{
    struct Row
    {
        int n;
        const char* text;
        int day;
    };
    const Row rows[] = {{10, "b", 3}, {1, "Z", 1}, {2, "a", 2}};
    // Id is the first heading to be set, so this row ends after its first cell and has none for N,
    // Text and Date, which are added later.
    t.SetString(0, QStringLiteral("Id"), QStringLiteral("short"));
    for (const Row& r : rows) {
        // The row count before the row exists is the index of the next row. It is taken once,
        // because the first Set call below makes the row and raises the count.
        const int row = t.GetRowCount();
        t.SetInt(row, QStringLiteral("N"), r.n);
        t.SetString(row, QStringLiteral("Text"), QString::fromLatin1(r.text));
        t.SetDate(row, QStringLiteral("Date"), OleDateTime(2026, 1, r.day));
    }
    t.AddRow();
    t.SetString(t.GetRowCount() - 1, QStringLiteral("Id"), QStringLiteral("empty"));
}

TEST(SortByColumn, DirectionsOfTheComparisonTable)
{
    // Date cells are compared by their displayed text, such as 1/3/2026, which depends on the
    // default locale. The US form is fixed here and the C locale put back at the end, so that
    // later tests do not inherit it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case
    {
        const char* name;
        QString heading;
        // Passed on as the second argument of SortByColumn.
        bool flag;
        QString order;
    };
    // The flag does not mean the same direction for each kind: set, it sorts numbers downwards but
    // texts and dates upwards. Empty cells go first with the flag clear and last with it set. The
    // two commas at one end of an order stand for the short row and the empty row.
    const Case cases[] = {
        {"numbers, flag clear: ascending, empty first", QStringLiteral("N"), false,
         QStringLiteral(",,1,2,10")},
        {"numbers, flag set: descending, empty last", QStringLiteral("N"), true,
         QStringLiteral("10,2,1,,")},
        {"texts, flag clear: descending, empty first", QStringLiteral("Text"), false,
         QStringLiteral(",,Z,b,a")},
        {"texts, flag set: ascending without case, empty last", QStringLiteral("Text"), true,
         QStringLiteral("a,b,Z,,")},
        {"dates, flag clear: descending", QStringLiteral("Date"), false,
         QStringLiteral(",,1/3/2026,1/2/2026,1/1/2026")},
        {"dates, flag set: ascending", QStringLiteral("Date"), true,
         QStringLiteral("1/1/2026,1/2/2026,1/3/2026,,")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sort works in place, so each case starts from a table filled anew.
        CGenericTableData t;
        fill(t);
        t.SortByColumn(c.heading, c.flag);
        EXPECT_EQ(column(t, c.heading).toStdString(), c.order.toStdString());
    }
    QLocale::setDefault(QLocale::c());
}

TEST(SortByColumn, AnAbsentColumnMovesNothing)
{
    CGenericTableData t;
    fill(t);
    // The rows are not in order at this point (10, 1, 2 between two empty cells), so a sort by
    // some other column or by a default would be likely to show.
    const QString before = column(t, QStringLiteral("N"));
    t.SortByColumn(QStringLiteral("Missing"), true);
    t.SortByColumn(QStringLiteral("Missing"), false);
    EXPECT_EQ(column(t, QStringLiteral("N")), before);
}

TEST(SortByColumn, EqualRowsEndInTheOrderOfTheShellSortGaps)
{
    // Fourteen rows sort with the gaps 13, 4 and 1; the order of equal keys
    // is that of the exact swap sequence, not a stable sort's.
    const int keys[] = {2, 1, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 1, 2};
    CGenericTableData t;
    for (int i = 0; i < 14; ++i) {
        t.SetInt(i, QStringLiteral("Key"), keys[i]);
        // Row i gets the letter 'a' + i, so the joined Ids spell out where the rows came from.
        t.SetString(i, QStringLiteral("Id"), QString(QLatin1Char(static_cast<char>('a' + i))));
    }
    // Gap 13 compares n with a, both 2, and moves nothing. Gap 4 turns the chain a e i m into i m
    // a e, c g k into g c k and d h l into d l h, which leaves i b g d m f c l a j k h e n. Gap 1
    // then only has to carry l in front of c. A stable sort would have given bdfgilmacehjkn.
    t.SortByColumn(QStringLiteral("Key"), false);
    EXPECT_EQ(column(t, QStringLiteral("Id")).remove(QLatin1Char(',')),
              QStringLiteral("ibgdmflcajkhen"));
}

TEST(CSortableObArray, SortingOneElementCallsNoCallback)
{
    std::vector<int> one = {5};
    int calls = 0;
    // The callback claims that its first argument belongs in front, so a sort that compared an
    // element with itself or looked past the end would be seen in the count.
    ShellSort(one, [&](int, int) {
        ++calls;
        return -1;
    });
    EXPECT_EQ(calls, 0);
    std::vector<int> none;
    ShellSort(none, [&](int, int) {
        ++calls;
        return -1;
    });
    EXPECT_EQ(calls, 0);
}

TEST(CompareCells, MissingCellsAndTheSignOfEachType)
{
    CGenericDataRow shortRow;
    CGenericDataRow a;
    CGenericDataRow b;
    a.SetCell(0, OleVariant::fromInt(1));
    b.SetCell(0, OleVariant::fromInt(2));
    // Neither row reaches column 3, which makes them equal rather than an error.
    EXPECT_EQ(CompareCells(shortRow, a, 3), 0);
    // A positive result puts the first row behind the second. A row without the cell thus sorts
    // last under CompareCells, and the swapped arguments below must give the opposite sign.
    EXPECT_EQ(CompareCells(shortRow, a, 0), 1);
    EXPECT_EQ(CompareCells(a, shortRow, 0), -1);
    // B's cell against A's value: numbers B - A, reversed the opposite.
    EXPECT_EQ(CompareCells(a, b, 0), 1);
    EXPECT_EQ(CompareCellsReversed(a, b, 0), -1);
    a.SetCell(0, OleVariant::fromString(QStringLiteral("apple")));
    b.SetCell(0, OleVariant::fromString(QStringLiteral("Banana")));
    // Texts A - B, without regard to case.
    EXPECT_EQ(CompareCells(a, b, 0), -1);
    // The sign above came from a < b with case ignored; by character codes 'B' would stand before
    // 'a'. Here the texts differ in case alone and must tie.
    b.SetCell(0, OleVariant::fromString(QStringLiteral("APPLE")));
    EXPECT_EQ(CompareCells(a, b, 0), 0);
}

TEST(CGenericData, CompareAcrossTypesAndTheOrdinalFlag)
{
    const CGenericData text(OleVariant::fromString(QStringLiteral("abc")));
    // The second argument selects the ordinal comparison, in which case counts. Without it "abc"
    // and "ABC" are equal.
    EXPECT_EQ(text.Compare(OleVariant::fromString(QStringLiteral("ABC")), false), 0);
    EXPECT_NE(text.Compare(OleVariant::fromString(QStringLiteral("ABC")), true), 0);
    // For texts the sign is that of the argument against the object's own value: "abd" comes after
    // "abc", so the result is 1. For the numbers further down it is the other way round: own 5
    // against 4 also gives 1.
    EXPECT_EQ(text.Compare(OleVariant::fromString(QStringLiteral("abd")), true), 1);
    // An empty argument gives 1 and an empty object -1, whatever the other side holds here; two
    // empties are equal.
    EXPECT_EQ(text.Compare(OleVariant(), false), 1);
    EXPECT_EQ(CGenericData().Compare(OleVariant::fromInt(1), false), -1);
    EXPECT_EQ(CGenericData().Compare(OleVariant(), false), 0);

    const CGenericData number(OleVariant::fromInt(5));
    // An integer and a byte are compared by value although their types differ, while a number
    // against a text has no order and gives 0.
    EXPECT_EQ(number.Compare(OleVariant::fromByte(4), false), 1);
    EXPECT_EQ(number.Compare(OleVariant::fromString(QStringLiteral("x")), false), 0);

    // Days before day 0 keep their fraction forward: -1.25 (06:00) is
    // earlier than -1.5 (12:00) of the same day.
    const CGenericData early(OleVariant::fromDate(OleDateTime(-1.25)));
    // Dates take the sign of texts, so 1 says that the argument is the later one. Comparing the
    // raw doubles would give the opposite sign, since -1.5 is less than -1.25.
    EXPECT_EQ(early.Compare(OleVariant::fromDate(OleDateTime(-1.5)), false), 1);
    // Two values of a type that has no order compare as equal even though their contents, 1 and 2,
    // differ.
    const CGenericData flag(OleVariant::fromRaw(VT_ERROR, 1));
    EXPECT_EQ(flag.Compare(OleVariant::fromRaw(VT_ERROR, 2), false), 0);
}

} // namespace

namespace {

// The row order as the Ids of the rows.
QString ids(const CGenericTableData& t)
{
    return column(t, QStringLiteral("Id"));
}

TEST(SortByColumn, KeyedSortMatchesTheRowByRowSortExactly)
{
    // Random columns of one kind each, with repeats, empty cells and rows too
    // short to reach the column; plus a column mixing kinds.
    std::mt19937 rng(1234);
    const QString columns[] = {QStringLiteral("Num"), QStringLiteral("Real"),
                               QStringLiteral("Date"), QStringLiteral("Text"),
                               QStringLiteral("Mixed")};
    // The generator is local and starts from the seed, so two calls with one seed fill two tables
    // with the same rows. One row in ten on average gets nothing but its Id, and another one in
    // ten gets empty cells in the sort columns.
    auto build = [&](CGenericTableData& t, unsigned seed) {
        std::mt19937 r(seed);
        for (int i = 0; i < 300; ++i) {
            t.SetString(i, QStringLiteral("Id"), QString::number(i));
            const int shape = static_cast<int>(r() % 10);
            if (shape == 0)
                continue; // a short row
            if (shape == 1) {
                for (const QString& c : columns)
                    t.SetValue(i, c, OleVariant());
                continue;
            }
            // v runs from -5 to 14. With 20 values over about 240 filled rows, ties are frequent,
            // and they are what tells the exact shell sort order from another correct order.
            const int v = static_cast<int>(r() % 20) - 5;
            t.SetInt(i, QStringLiteral("Num"), v);
            // Mixes two numeric types in one column: v = 4 is stored as the byte 9, v = 6 as the
            // double 1.5. fromRaw takes the bit pattern of the double, hence the memcpy.
            t.SetValue(i, QStringLiteral("Real"),
                       v % 3 ? OleVariant::fromByte(static_cast<quint8>(v + 5))
                             : OleVariant::fromRaw(VT_R8, [v] {
                                   const double d = v / 4.0;
                                   quint64 bits;
                                   std::memcpy(&bits, &d, 8);
                                   return bits;
                               }()));
            // Thirds of a day give times as well as dates, and a negative v lands before day 0: v
            // = -4 is -1.33, where the fraction still counts forward.
            t.SetDate(i, QStringLiteral("Date"), OleDateTime(v / 3.0));
            // Neighbouring letters alternate in case: v = 2 gives 'H' and v = 3 gives 'i'. An
            // order by character codes would separate the capitals from the small letters and
            // fail.
            t.SetString(i, QStringLiteral("Text"),
                        QString(QLatin1Char(static_cast<char>((v % 2 ? 'a' : 'A') + v + 5))));
            if (v % 4 == 0)
                t.SetInt(i, QStringLiteral("Mixed"), v);
            else
                t.SetString(i, QStringLiteral("Mixed"), QString::number(v));
        }
    };
    for (const QString& c : columns) {
        for (bool flag : {false, true}) {
            SCOPED_TRACE(c.toStdString() + (flag ? " set" : " clear"));
            // Drawn once for each column and flag and used for both tables; drawing it again for
            // the second table would fill them differently.
            const unsigned seed = rng();
            CGenericTableData keyed;
            CGenericTableData rowByRow;
            build(keyed, seed);
            build(rowByRow, seed);
            keyed.SortByColumn(c, flag);
            // The reference: the general sort, comparing whole rows. A set flag corresponds to
            // CompareCells and a clear one to CompareCellsReversed.
            rowByRow.Sort(flag ? CompareCells : CompareCellsReversed, rowByRow.FindHeading(c));
            EXPECT_EQ(ids(keyed), ids(rowByRow));
        }
    }
}

TEST(ShellSortOrder, LeavesEqualElementsWhereTheShellSortDoes)
{
    struct Case
    {
        const char* name;
        int count;
        quint32 distinct; // 0: drawn from the whole range, so hardly any repeat
        bool descending;
    };
    const Case cases[] = {
        {"nothing", 0, 0, false},
        {"one", 1, 1, false},
        {"fourteen, two values (gaps 13, 4, 1)", 14, 2, false},
        {"all equal", 500, 1, false},
        {"two values", 3000, 2, false},
        {"eight values", 3000, 8, false},
        {"eight values, falling", 3000, 8, true},
        {"fifty values", 3000, 50, false},
        {"few repeats among many values (passes that move much)", 3000, 3000, false},
        {"no repeats", 3000, 0, false},
    };
    // With no insertion budget every pass that moves anything is finished by
    // the stable sorts of its runs, which must end where insertion does.
    const std::optional<size_t> budgets[] = {std::nullopt, 0};
    for (const std::optional<size_t> budget : budgets) {
        // Tests whether the optional holds a value, not the value itself, so a budget of 0 counts
        // as set here and below.
        SCOPED_TRACE(budget ? "insertion given up at the first shift" : "usual insertion budget");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The seed depends on the case alone, so both budget rounds sort the same ranks.
            std::mt19937 rng(static_cast<unsigned>(c.count) + c.distinct);
            std::vector<quint32> ranks(static_cast<size_t>(c.count));
            // Falling ranks come in steps: for 3000 elements and distinct 8, i = 0 gives 8, i = 1
            // gives 7 and i = 2999 gives 0. Otherwise the ranks are random, and distinct 0 takes
            // the raw number, which also keeps it out of the modulo.
            for (size_t i = 0; i < ranks.size(); ++i)
                ranks[i] =
                    c.descending
                        ? static_cast<quint32>((ranks.size() - i) * c.distinct / ranks.size())
                        : (c.distinct ? rng() % c.distinct : rng());
            std::vector<quint32> shellSorted(ranks.size());
            // Sorting the indices 0, 1, 2 and so on by their ranks leaves the permutation that
            // ShellSortOrder has to return, ties included.
            std::iota(shellSorted.begin(), shellSorted.end(), quint32{0});
            ShellSort(shellSorted, [&](quint32 later, quint32 earlier) {
                return ranks[later] < ranks[earlier] ? -1 : (ranks[later] > ranks[earlier] ? 1 : 0);
            });
            // A budget can be given only to the inner function, which takes the ranks themselves.
            // The public one below gets a less-than test over indices and must arrive at the same
            // permutation.
            if (budget) {
                EXPECT_EQ(detail::ShellSortOrderOfRanks(ranks, budget), shellSorted);
                continue;
            }
            EXPECT_EQ(ShellSortOrder(ranks.size(),
                                     [&](quint32 a, quint32 b) { return ranks[a] < ranks[b]; }),
                      shellSorted);
        }
    }
}

TEST(SortByColumn, NamesSortAsTheRowByRowSortDoes)
{
    // Names repeated in other cases, names beyond ASCII whose case folds,
    // empty cells, rows without the cell, and enough rows that the sort
    // does not just check the order.
    const QString names[] = {QStringLiteral("example.com"),
                             QStringLiteral("EXAMPLE.com"),
                             QStringLiteral("Example.Com"),
                             QStringLiteral("bücher.de"),
                             QStringLiteral("BÜCHER.de"),
                             QStringLiteral("straße.de"),
                             QStringLiteral("STRASSE.de"),
                             QStringLiteral("παράδειγμα.gr"),
                             QStringLiteral("ΠΑΡΆΔΕΙΓΜΑ.gr"),
                             QStringLiteral("xn--bcher-kva.de"),
                             QStringLiteral("a"),
                             QStringLiteral("A"),
                             QStringLiteral("ab"),
                             QStringLiteral("abcd"),
                             QStringLiteral("ABCDE.net"),
                             QStringLiteral("abcd") + QChar(0) + u'e'};
    auto build = [&](CGenericTableData& t, unsigned seed) {
        std::mt19937 r(seed);
        for (int i = 0; i < 2000; ++i) {
            t.SetString(i, QStringLiteral("Id"), QString::number(i));
            // With 16 names pick runs from 0 to 19: below 16 it chooses a name, 16 leaves the cell
            // out, 17 stores an empty text, and 18 and 19 make a random name that hardly repeats.
            // The test for 17 has to come before the "greater" test, which would take it too.
            const auto pick = r() % (std::size(names) + 4);
            if (pick == std::size(names))
                continue; // no cell
            if (pick == std::size(names) + 1)
                t.SetString(i, QStringLiteral("Name"), QString());
            else if (pick > std::size(names))
                t.SetString(i, QStringLiteral("Name"), QStringLiteral("name%1.com").arg(r()));
            else
                t.SetString(i, QStringLiteral("Name"), names[pick]);
        }
    };
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "flag set" : "flag clear");
        CGenericTableData keyed;
        CGenericTableData rowByRow;
        // The same fixed seed fills both tables alike, in both rounds of the flag.
        build(keyed, 77);
        build(rowByRow, 77);
        keyed.SortByColumn(QStringLiteral("Name"), flag);
        rowByRow.Sort(flag ? CompareCells : CompareCellsReversed,
                      rowByRow.FindHeading(QStringLiteral("Name")));
        EXPECT_EQ(ids(keyed), ids(rowByRow));
    }
}

TEST(SortByColumn, TextsOfALoadedTableSortAsTheRowByRowSortDoes)
{
    // A loaded table keeps Latin-1 texts at one byte a character, which the
    // sort folds where they lie; beside texts beyond Latin-1, and beside a
    // surrogate pair, which leaves every text compared unfolded. Few texts
    // among many rows: most rows tie.
    const QStringList latin1 = {
        QStringLiteral("Straße.de"), QStringLiteral("STRASSE.de"), QStringLiteral("bücher.de"),
        QStringLiteral("BÜCHER.de"), QStringLiteral("été.fr"),     QStringLiteral("ÉTÉ.fr"),
        QStringLiteral("a"),         QStringLiteral("A"),          QString()};
    struct Case
    {
        const char* name;
        QStringList texts;
    };
    const Case cases[] = {
        {"Latin-1 only", latin1},
        {"and Greek",
         latin1 + QStringList{QStringLiteral("παράδειγμα.gr"), QStringLiteral("ΠΑΡΆΔΕΙΓΜΑ.gr")}},
        {"and a surrogate pair",
         latin1 + QStringList{QStringLiteral("\U00010400.org"), QStringLiteral("\U00010428.org")}},
    };
    // Hides the helper function of the same name within this test; ids() is defined outside and
    // still reaches it.
    const QString column = QStringLiteral("Text");
    for (const Case& c : cases) {
        CGenericTableData source;
        std::mt19937 r(9);
        for (int i = 0; i < 400; ++i) {
            source.SetString(i, QStringLiteral("Id"), QString::number(i));
            // One value more than there are texts, so the highest pick leaves the row without the
            // cell. The empty text in the list covers cells that exist but hold nothing.
            const auto pick = r() % (c.texts.size() + 1);
            if (pick < static_cast<size_t>(c.texts.size())) // else no cell
                source.SetString(i, column, c.texts.at(static_cast<qsizetype>(pick)));
        }
        // Saved once and loaded for each table, so both start from the same bytes and hold their
        // texts in the form a load gives them.
        const QByteArray bytes = saveBytes(source);
        for (const bool flag : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (flag ? ", flag set" : ", flag clear"));
            CGenericTableData keyed;
            CGenericTableData rowByRow;
            loadBytes(keyed, bytes);
            loadBytes(rowByRow, bytes);
            // Guards the purpose of the test: if a load kept no text at one byte a character, the
            // comparison below could pass without that way of sorting having run.
            bool oneByteTexts = false;
            for (int row = 0; row < keyed.GetRowCount(); ++row)
                oneByteTexts =
                    oneByteTexts ||
                    !keyed.GetValueAt(row, keyed.FindHeading(column)).latin1View().isNull();
            ASSERT_TRUE(oneByteTexts) << "a load keeps Latin-1 texts at one byte a character";
            keyed.SortByColumn(column, flag);
            rowByRow.Sort(flag ? CompareCells : CompareCellsReversed, rowByRow.FindHeading(column));
            EXPECT_EQ(ids(keyed), ids(rowByRow));
        }
    }
}

TEST(SortByColumn, NumbersWithANaNSortAsTheRowByRowSortDoes)
{
    // A damaged or hand-made file may hold a number that is not one. It
    // compares unordered with every other number, so rows whose neighbours
    // each look in order may still be moved by the shell sort's wider gaps.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<double> values;
    };
    // In 2, 3, NaN, 0, 1 no neighbouring pair is out of order, since the NaN is unordered against
    // 3 and 0, yet the first value 2 is greater than the last value 1. The rising lists matter for
    // the clear flag and the falling ones for the set flag; each list runs with both.
    const Case cases[] = {
        {"rising on each side of a NaN", {2, 3, nan, 0, 1}},
        {"falling on each side of a NaN", {1, 0, nan, 3, 2}},
        {"rising, NaN last", {0, 1, 2, 3, 4, nan}},
        {"falling, NaN first", {nan, 4, 3, 2, 1, 0}},
        {"rising between NaNs", {nan, 5, 6, nan, 1, 2, nan, 3, 4}},
    };
    const QString column = QStringLiteral("N");
    const auto build = [&](CGenericTableData& t, const std::vector<double>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            const int row = static_cast<int>(i);
            t.SetString(row, QStringLiteral("Id"), QString::number(i));
            t.SetValue(row, column, OleVariant::fromRaw(VT_R8, std::bit_cast<quint64>(values[i])));
        }
    };
    for (const Case& c : cases) {
        for (const bool flag : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (flag ? ", flag set" : ", flag clear"));
            CGenericTableData keyed;
            CGenericTableData rowByRow;
            build(keyed, c.values);
            build(rowByRow, c.values);
            // Asked for before the sort, because the order names rows by their present positions.
            // While the table is unsorted these equal the Ids, so the numbers joined below must
            // read like the Ids of the sorted reference.
            const std::vector<quint32> order = keyed.SortOrderByColumn(column, flag);
            keyed.SortByColumn(column, flag);
            rowByRow.Sort(flag ? CompareCells : CompareCellsReversed, rowByRow.FindHeading(column));
            EXPECT_EQ(ids(keyed), ids(rowByRow));
            QStringList ordered;
            for (const quint32 row : order)
                ordered << QString::number(row);
            EXPECT_EQ(ordered.join(QLatin1Char(',')), ids(rowByRow));
        }
    }
}

} // namespace
