/*
 * Exercises a table whose columns come into being when a value is first stored under a new name,
 * and whose rows can be shorter than the heading list. Stores go through a row index and a column
 * name; reads of a cell that is not there give an empty value instead of failing. The later tests
 * build on that to search, remove rows, copy to the clipboard and derive a web address from a row.
 * The last ones cover the pivoted variant and the copying of headings, whose name lookup has to
 * belong to the copy.
 */
#include "foundation/CGenericTableData.h"
#include "foundation/CGenericHeadings.h"
#include "foundation/CSimplePivotedTableData.h"
#include "support/TestFakes.h"
#include "TableTestSupport.h"

#include <gtest/gtest.h>

namespace {

const QString kDomain = QStringLiteral("Domain");

TEST(CGenericTableData, NewColumnLengthensOnlyTheRowThatStoresIntoIt)
{
    CGenericTableData t;
    t.SetString(0, kDomain, QStringLiteral("a.com"));
    t.SetString(1, kDomain, QStringLiteral("b.com"));
    // Row 1 exists already, so this store adds the column "Rank" and a second cell to row 1 only.
    // Row 0 keeps one cell while the table has two headings, so code that walks a row must use the
    // row's own count.
    EXPECT_TRUE(t.SetInt(1, QStringLiteral("Rank"), 5));
    EXPECT_EQ(t.GetHeadingCount(), 2);
    EXPECT_EQ(t.row(0).GetCount(), 1);
    EXPECT_EQ(t.row(1).GetCount(), 2);
    // The heading exists but row 0 has no cell at that position; reading it must give an empty
    // value, not run past the row.
    EXPECT_EQ(t.GetValue(0, QStringLiteral("Rank")).vt(), VT_EMPTY);
    EXPECT_EQ(t.GetString(0, QStringLiteral("Rank")), QString());
    // A row made now gets a cell for every heading.
    EXPECT_EQ(t.AddRow().GetCount(), 2);
}

TEST(CGenericTableData, SetValueAppendsAtTheRowCountAndRefusesBeyondIt)
{
    CGenericTableData t;
    // Index 0 equals the row count of an empty table, which is the one index past the last row
    // that a store accepts; it appends the row.
    EXPECT_TRUE(t.SetString(0, kDomain, QStringLiteral("a.com")));
    EXPECT_EQ(t.GetRowCount(), 1);
    // With one row, index 1 would append, but 5 would leave a gap and is refused without adding
    // rows.
    EXPECT_FALSE(t.SetInt(5, QStringLiteral("Late"), 1));
    EXPECT_FALSE(t.SetInt(-1, QStringLiteral("Negative"), 1));
    EXPECT_EQ(t.GetRowCount(), 1);
    // The refused stores still added their columns.
    EXPECT_EQ(t.FindHeading(QStringLiteral("Late")), 1);
    EXPECT_EQ(t.FindHeading(QStringLiteral("Negative")), 2);
    // Two columns were added by the refused stores, yet the existing row was not lengthened.
    EXPECT_EQ(t.row(0).GetCount(), 1);
}

TEST(CGenericTableData, StoringAnotherTypeReplacesTheCellButNotTheHeadingType)
{
    CGenericTableData t;
    t.SetInt(0, QStringLiteral("Value"), 12);
    // The first store fixed the heading type as VT_I4. A later store of text changes the cell
    // alone, so a cell's type must be read from the cell, not from its heading.
    t.SetString(0, QStringLiteral("Value"), QStringLiteral("twelve"));
    EXPECT_EQ(t.GetValue(0, QStringLiteral("Value")).vt(), VT_BSTR);
    ASSERT_EQ(t.headings().types().size(), 1u);
    EXPECT_EQ(t.headings().types()[0], VT_I4);
}

TEST(CGenericTableData, ColumnNamesMatchWithoutRegardToCase)
{
    CGenericTableData t;
    EXPECT_TRUE(t.AddHeading(QStringLiteral("LookedUp"), VT_DATE));
    EXPECT_FALSE(t.AddHeading(QStringLiteral("Lookedup"), VT_DATE));
    EXPECT_FALSE(t.AddHeading(QStringLiteral("LOOKEDUP"), VT_DATE));
    t.SetString(0, QStringLiteral("lookedup"), QStringLiteral("x"));
    EXPECT_EQ(t.GetHeadingCount(), 1);
    EXPECT_EQ(t.GetString(0, QStringLiteral("LookedUp")), QStringLiteral("x"));
    // An empty name matches no column, and an index outside the heading list gives an empty name.
    EXPECT_EQ(t.FindHeading(QString()), -1);
    EXPECT_EQ(t.GetHeading(1), QString());
    EXPECT_EQ(t.GetHeading(-1), QString());
    // Letters outside ASCII fold too.
    t.AddHeading(QString::fromUtf8("\u00c9tat"), VT_BSTR);
    EXPECT_EQ(t.FindHeading(QString::fromUtf8("\u00e9TAT")), 1);
}

TEST(CGenericTableData, RenameHeadingReplacesTheNameAndKeepsTheCells)
{
    CGenericTableData t;
    t.SetString(0, QStringLiteral("[Old]"), QStringLiteral("v"));
    EXPECT_FALSE(t.RenameHeading(QStringLiteral("[Missing]"), QStringLiteral("[New]")));
    // The old name is matched without regard to case, "[old]" for "[Old]", and the new one takes
    // over the same position, so the cells need no change.
    EXPECT_TRUE(t.RenameHeading(QStringLiteral("[old]"), QStringLiteral("[New]")));
    EXPECT_EQ(t.FindHeading(QStringLiteral("[Old]")), -1);
    EXPECT_EQ(t.GetString(0, QStringLiteral("[new]")), QStringLiteral("v"));
}

TEST(CGenericTableData, FindRowComparesTypeAndValueExactly)
{
    CGenericTableData t;
    t.SetString(0, kDomain, QStringLiteral("Example.com"));
    t.SetString(1, kDomain, QStringLiteral("example.com"));
    // The same number 5 is stored with two types, so the cases below can tell a match by type and
    // value from a match by value alone.
    t.SetInt(0, QStringLiteral("N"), 5);
    t.SetByte(1, QStringLiteral("N"), 5);
    t.AddRow(); // empty cells in row 2

    struct Case
    {
        const char* name;
        QString heading;
        OleVariant value;
        int row;
    };
    const Case cases[] = {
        {"exact text", kDomain, OleVariant::fromString(QStringLiteral("example.com")), 1},
        {"text differing in case only", kDomain,
         OleVariant::fromString(QStringLiteral("EXAMPLE.COM")), -1},
        {"text with a trailing space", kDomain,
         OleVariant::fromString(QStringLiteral("example.com ")), -1},
        {"number of the cell's type", QStringLiteral("N"), OleVariant::fromInt(5), 0},
        {"same number, other type", QStringLiteral("N"), OleVariant::fromByte(5), 1},
        {"empty value never matches", QStringLiteral("N"), OleVariant(), -1},
        {"absent column", QStringLiteral("None"), OleVariant::fromInt(5), -1},
        {"column name in other case", QStringLiteral("domain"),
         OleVariant::fromString(QStringLiteral("Example.com")), 0},
    };
    // The column name is found in any case, while the text in the cell must match exactly. An
    // empty value finds nothing even though row 2 has empty cells.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(t.FindRow(c.heading, c.value), c.row);
    }
    EXPECT_EQ(t.FindRowByString(kDomain, QStringLiteral("Example.com")), 0);
}

TEST(CGenericTableData, RemovingRowsAndEmptyingTheTable)
{
    CGenericTableData t;
    for (int i = 0; i < 6; ++i)
        t.SetInt(i, QStringLiteral("N"), i);
    EXPECT_FALSE(t.RemoveRow(6));
    EXPECT_FALSE(t.RemoveRow(-1));
    // Listed in any order, each removal leaves the other indices valid.
    EXPECT_EQ(t.RemoveRows({1, 4, 3, 99}), 3);
    // Rows 1, 3 and 4 are gone and the absent 99 was not counted. Removing 1 first without
    // correcting the others would have taken the wrong rows, as 4 would then point at the value 5.
    ASSERT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(t.GetString(0, QStringLiteral("N")), QStringLiteral("0"));
    EXPECT_EQ(t.GetString(1, QStringLiteral("N")), QStringLiteral("2"));
    EXPECT_EQ(t.GetString(2, QStringLiteral("N")), QStringLiteral("5"));

    // The flag decides whether the columns go too: false empties the rows and keeps the heading,
    // true also drops the headings together with their types.
    t.RemoveAll(false);
    EXPECT_EQ(t.GetRowCount(), 0);
    EXPECT_EQ(t.GetHeadingCount(), 1);
    t.RemoveAll(true);
    EXPECT_EQ(t.GetHeadingCount(), 0);
    EXPECT_TRUE(t.headings().types().empty());
}

TEST(CGenericTableData, OutOfRangeAccessReadsEmpty)
{
    CGenericTableData t;
    t.SetInt(0, QStringLiteral("N"), 1);
    EXPECT_EQ(t.GetValue(1, QStringLiteral("N")).vt(), VT_EMPTY);
    EXPECT_EQ(t.GetValue(-1, QStringLiteral("N")).vt(), VT_EMPTY);
    EXPECT_EQ(t.GetValue(0, QStringLiteral("X")).vt(), VT_EMPTY);
    // A store by column index does not create columns, unlike a store by name: index 3 is refused
    // in a table with one column.
    EXPECT_FALSE(t.SetValueAt(0, 3, OleVariant::fromInt(1)));
    EXPECT_FALSE(t.row(0).SetCell(-1, OleVariant::fromInt(1)));
    EXPECT_EQ(t.row(0).GetCell(9).vt(), VT_EMPTY);
}

TEST(CGenericTableData, CopiesRowsAsTabSeparatedLines)
{
    // The fakes stand in for the clipboard and must live as long as the copies made in this test.
    ScopedUiFakes fakes;
    CGenericTableData t;
    EXPECT_EQ(t.CopyAllToClipboard(QStringLiteral("#,Domain")), 0);
    EXPECT_EQ(fakes.clipboard.content, QString());

    t.SetString(0, kDomain, QStringLiteral("a.com"));
    t.SetString(1, kDomain, QStringLiteral("b.com"));
    t.SetInt(1, QStringLiteral("N"), 7);
    // The result counts cells, not rows: 2 rows by 2 columns give 4. The column "#" is the row
    // index plus one, and each line ends in CR LF.
    EXPECT_EQ(t.CopyAllToClipboard(QStringLiteral("#,Domain")), 4);
    EXPECT_EQ(fakes.clipboard.content, QStringLiteral("1\ta.com\r\n2\tb.com\r\n"));

    // Listed rows in the listed order; delimiters of every kind; an absent
    // column gives an empty cell.
    EXPECT_EQ(t.CopyRowsToClipboard(QStringLiteral(";domain\r\nN\t#,,Missing"), {1, 0}), 8);
    // Two rows by four columns give 8 cells. The "#" column shows the place in the table, so row
    // 1, listed first, prints 2. Row 0 has no cell for "N" and leaves an empty field, and the
    // doubled delimiters in the list add no columns of their own.
    EXPECT_EQ(fakes.clipboard.content, QStringLiteral("b.com\t7\t2\t\r\na.com\t\t1\t\r\n"));
}

TEST(CGenericTableData, RowUrlFromTheFirstFilledAddressColumn)
{
    struct Case
    {
        const char* name;
        QString column;
        QString value;
        bool ok;
        QString url;
    };
    const Case cases[] = {
        {"plain host", QStringLiteral("Domain"), QStringLiteral("a.com"), true,
         QStringLiteral("http://a.com")},
        {"three characters", QStringLiteral("Domain"), QStringLiteral("a.b"), false, QString()},
        {"already http in other case", QStringLiteral("URL"), QStringLiteral("HTTP://x.org/p"),
         true, QStringLiteral("HTTP://x.org/p")},
        {"already https", QStringLiteral("URL"), QStringLiteral("https://x.org"), true,
         QStringLiteral("https://x.org")},
        {"https in other case", QStringLiteral("URL"), QStringLiteral("HTTPS://x.org"), true,
         QStringLiteral("HTTPS://x.org")},
        {"http inside the address", QStringLiteral("Site"), QStringLiteral("go.to/?u=http://x"),
         true, QStringLiteral("go.to/?u=http://x")},
        {"nothing filled", QStringLiteral("Other"), QStringLiteral("a.com"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGenericTableData t;
        t.SetString(0, c.column, c.value);
        QString url;
        EXPECT_EQ(t.GetRowUrl(0, url), c.ok);
        EXPECT_EQ(url, c.url);
    }

    // "Full URL" is tried before "Domain"; an empty one is passed over.
    CGenericTableData t;
    // "Domain" is stored first and so is the leftmost column; the choice follows the fixed order
    // of names, not the order of columns.
    t.SetString(0, QStringLiteral("Domain"), QStringLiteral("d.com"));
    t.SetString(0, QStringLiteral("Full URL"), QString());
    QString url;
    EXPECT_TRUE(t.GetRowUrl(0, url));
    EXPECT_EQ(url, QStringLiteral("http://d.com"));
    t.SetString(0, QStringLiteral("Full URL"), QStringLiteral("http://full.example/"));
    EXPECT_TRUE(t.GetRowUrl(0, url));
    EXPECT_EQ(url, QStringLiteral("http://full.example/"));
}

TEST(CSimplePivotedTableData, PivotIsAPlainTextBesideTheTable)
{
    CSimplePivotedTableData t;
    EXPECT_EQ(t.GetPivot(), QString());
    // The pivot is set before saving, so the bytes compared next would differ if it were written
    // out.
    t.SetPivot(QStringLiteral("a.com"));
    // The simple form does not store its pivot.
    EXPECT_EQ(saveBytes(t), QByteArray::fromHex("000000000000"));
    EXPECT_EQ(t.GetPivot(), QStringLiteral("a.com"));
}

} // namespace

namespace {

TEST(CGenericHeadings, ACopyFindsItsOwnNamesAfterTheOriginalChanges)
{
    // The original is renamed and then destroyed before the copy is searched. A copy whose lookup
    // still referred to the original's names would find "Renamed" or read freed memory.
    auto original = std::make_unique<CGenericHeadings>();
    original->Add(QStringLiteral("Domain"), VT_BSTR);
    original->Add(QStringLiteral("SID"), VT_I4);
    const CGenericHeadings copy = *original;
    original->SetAt(0, QStringLiteral("Renamed"));
    original.reset();
    EXPECT_EQ(copy.Find(QStringLiteral("domain")), 0);
    EXPECT_EQ(copy.Find(QStringLiteral("sid")), 1);
    EXPECT_EQ(copy.Find(QStringLiteral("Renamed")), -1);
}

} // namespace
