/*
 * Pins down the binary form in which tables and text lists are stored, byte by byte. Expected
 * bytes are spelled out by hand or with the Bytes builder, then compared with what saving gives
 * and fed to loading, so both directions are tested against the same data. Further tests feed in
 * damaged, cut and unusual data and check three things: which errors become messages, which leave
 * the load, and which rows and cells remain. Headings and the pivot are read outside the part that
 * turns errors into messages, while rows and cells are read inside it. The last tests go through
 * real files and failing devices, where errors of the device must stay distinct from errors in the
 * data.
 */
#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/CGenericTableData.h"
#include "foundation/CPivotedTableData.h"
#include "foundation/StringArrayArchive.h"
#include "support/FailDevice.h"
#include "support/TestFakes.h"
#include "TableTestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// These names are written into the archive in front of the first object of each class, so they are
// part of the stored form and must agree with the hex spellings below.
const char kRowClass[] = "CGenericDataRow";
const char kCellClass[] = "CGenericData";
// "CGenericDataRow" and "CGenericData" in single-byte characters.
#define ROW_NAME_HEX "4347656e6572696344617461526f77"
// Macros rather than constants, because adjacent string literals are joined only at compile time.
// The lengths in front of them below are 0f00 for 15 characters and 0c00 for 12.
#define CELL_NAME_HEX "4347656e6572696344617461"

struct GoldenCase
{
    const char* name;
    // Builds the table through its public methods; saving the result must give exactly the bytes
    // below.
    std::function<void(CGenericTableData&)> fill;
    QByteArray bytes;
};

// Other tests pick cases from this list by position, [1] for the single text cell and [3] for the
// short row, so new cases belong after those.
std::vector<GoldenCase> goldenCases()
{
    std::vector<GoldenCase> cases;
    // A WORD for the number of headings and a DWORD for the number of rows, both zero: six bytes
    // in all.
    cases.push_back(
        {"empty table", [](CGenericTableData&) {}, QByteArray::fromHex("000000000000")});
    // In order: one heading, the Unicode tag fffeff with a length of 6 units, the name, and one
    // row. FFFF announces a new class, followed by its schema 1, name length and name. The row
    // then gives its cell count, and the cell its class, the type 8 (VT_BSTR) and a length in
    // bytes: 0a is 10 for the five units of "a.com".
    cases.push_back({"one heading, one row, one text cell",
                     [](CGenericTableData& t) {
                         // On an empty table this one call creates the heading, the row and the
                         // cell.
                         t.SetString(0, QStringLiteral("Domain"), QStringLiteral("a.com"));
                     },
                     QByteArray::fromHex("0100"
                                         "fffeff06"
                                         "44006f006d00610069006e00"
                                         "01000000"
                                         "ffff"
                                         "0100"
                                         "0f00" ROW_NAME_HEX "01000000"
                                         "ffff"
                                         "0100"
                                         "0c00" CELL_NAME_HEX "0800"
                                         "0a000000"
                                         "61002e0063006f006d00")});
    // Classes and objects share one running index: row class 1, first row 2, cell class 3, first
    // cell 4. Later objects name their class by that index with the high bit set, so 0380 is
    // 0x8003, another cell, and 0180 is 0x8001, another row. An empty cell stores its type and no
    // value.
    cases.push_back({"all five cell types, then a second row with short class tags",
                     [](CGenericTableData& t) {
                         for (const char* h : {"A", "B", "C", "D", "E"})
                             t.AddHeading(QString::fromLatin1(h), VT_EMPTY);
                         t.AddRow();
                         t.SetByte(0, QStringLiteral("B"), 1);
                         t.SetInt(0, QStringLiteral("C"), -2);
                         t.SetString(0, QStringLiteral("D"), QStringLiteral("x"));
                         // The date is stored as a double: 1.5 is 0x3FF8000000000000, written low
                         // byte first.
                         t.SetDate(0, QStringLiteral("E"), OleDateTime(1.5));
                         // RemoveAll() makes sure the row holds just the cell set next, so that
                         // its stored cell count is 1 against five headings.
                         t.AddRow().RemoveAll();
                         t.row(1).SetCell(0, OleVariant::fromInt(7));
                     },
                     QByteArray::fromHex("0500"
                                         "fffeff014100"
                                         "fffeff014200"
                                         "fffeff014300"
                                         "fffeff014400"
                                         "fffeff014500"
                                         "02000000"
                                         "ffff"
                                         "0100"
                                         "0f00" ROW_NAME_HEX "05000000"
                                         "ffff"
                                         "0100"
                                         "0c00" CELL_NAME_HEX "0000"
                                         "0380"
                                         "1100"
                                         "01"
                                         "0380"
                                         "0300"
                                         "feffffff"
                                         "0380"
                                         "0800"
                                         "02000000"
                                         "7800"
                                         "0380"
                                         "0700"
                                         "000000000000f83f"
                                         "0180"
                                         "01000000"
                                         "0380"
                                         "0300"
                                         "07000000")});
    // The second heading is added after the row and does not widen it: the row is stored with one
    // cell although the table has two headings. The empty text is a VT_BSTR with a byte count of
    // 0, which differs from an empty cell.
    cases.push_back({"a row shorter than the headings keeps only its cells",
                     [](CGenericTableData& t) {
                         t.SetString(0, QStringLiteral("A"), QString());
                         t.AddHeading(QStringLiteral("B"), VT_I4);
                     },
                     QByteArray::fromHex("0200"
                                         "fffeff014100"
                                         "fffeff014200"
                                         "01000000"
                                         "ffff"
                                         "0100"
                                         "0f00" ROW_NAME_HEX "01000000"
                                         "ffff"
                                         "0100"
                                         "0c00" CELL_NAME_HEX "0800"
                                         "00000000")});
    // Text lengths at the edges of each length form.
    const struct
    {
        const char* name;
        // In UTF-16 units, unlike the text of a cell, whose length is stored in bytes.
        int length;
        // What follows the Unicode tag. The byte FF says that a WORD follows, and the WORD FFFF
        // that a DWORD follows. 0xFFFE cannot serve as a WORD length because FF FE FF is the
        // Unicode tag itself, so the DWORD form starts one earlier than the size of a WORD
        // suggests.
        const char* lengthHex;
    } lengths[] = {
        {"a name of 254 units has a one-byte length", 254, "fe"},
        {"a name of 255 units takes the 0xFF, WORD form", 255, "ffff00"},
        {"a name of 0xFFFD units still has a WORD length", 0xFFFD, "fffdff"},
        {"a name of 0xFFFE units takes the DWORD form", 0xFFFE,
         "ffffff"
         "feff0000"},
    };
    for (const auto& l : lengths) {
        const QString name(l.length, QLatin1Char('a'));
        // The name is captured by value, since the function runs long after this loop has ended.
        cases.push_back({l.name, [name](CGenericTableData& t) { t.AddHeading(name, VT_EMPTY); },
                         Bytes()
                             .hex("0100"
                                  "fffeff")
                             .hex(l.lengthHex)
                             .utf16(name)
                             .hex("00000000")});
    }
    // For counts only 0xFFFF is reserved as the mark of a DWORD, so 0xFFFE still fits the WORD,
    // other than with the text lengths above.
    for (quint32 count : {0xFFFEu, 0xFFFFu}) {
        Bytes bytes;
        if (count < 0xFFFF)
            bytes.w(static_cast<quint16>(count));
        else
            bytes.w(0xFFFF).dw(count);
        for (quint32 i = 0; i < count; ++i)
            bytes.str(QString::number(i));
        bytes.dw(0);
        cases.push_back({count < 0xFFFF ? "0xFFFE headings take a WORD count"
                                        : "0xFFFF headings take the WORD 0xFFFF and a DWORD",
                         [count](CGenericTableData& t) {
                             // The numbers as names keep the headings distinct, and they match the
                             // texts written to the expected bytes above.
                             for (quint32 i = 0; i < count; ++i)
                                 t.AddHeading(QString::number(i), VT_EMPTY);
                         },
                         bytes});
    }
    return cases;
}

TEST(TableArchive, WritesAndReadsTheHandWrittenBytes)
{
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        CGenericTableData table;
        c.fill(table);
        EXPECT_EQ(saveBytes(table), c.bytes);

        // Loading starts from the handwritten bytes and not from the saved ones, so an error made
        // the same way in both directions cannot cancel itself out.
        CGenericTableData loaded;
        const LoadOutcome outcome = loadBytes(loaded, c.bytes);
        EXPECT_TRUE(outcome.messages.isEmpty())
            << outcome.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(outcome.escaped.isEmpty());
        expectSameTable(loaded, table);
        // The tables being equal does not cover the types, which the stored form has no place for.
        EXPECT_TRUE(loaded.headings().types().empty()) << "types are not stored";
    }
}

// Tells two kinds of nothing apart: a stored text of length 0 keeps its type VT_BSTR, while a
// column past the end of the row gives VT_EMPTY.
TEST(TableArchive, EmptyTextCellLoadsAsAnEmptyText)
{
    CGenericTableData table;
    loadBytes(table, goldenCases()[3].bytes);
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetValue(0, QStringLiteral("A")).vt(), VT_BSTR);
    EXPECT_EQ(table.row(0).GetCount(), 1);
    EXPECT_EQ(table.GetValue(0, QStringLiteral("B")).vt(), VT_EMPTY);
}

TEST(TableArchive, HeadingTypesStartEmptyAfterALoadAndRecordNewHeadings)
{
    CGenericTableData table;
    loadBytes(table, goldenCases()[1].bytes);
    EXPECT_TRUE(table.headings().types().empty());
    table.SetInt(0, QStringLiteral("New"), 5);
    // The table now has two headings but one type. After a load the list of types therefore does
    // not run parallel to the headings: entry 0 belongs to "New", not to "Domain".
    ASSERT_EQ(table.headings().types().size(), 1u);
    EXPECT_EQ(table.headings().types()[0], VT_I4);
}

// A table whose cells push the object index counter past 0x7FFE, spelled
// out with short class tags throughout or with the long forms once the
// counter has passed 0x7FFE.
QByteArray bigTableBytes(int rows, int cells, bool longForms)
{
    Bytes b;
    b.w(1).str(QStringLiteral("N")).dw(static_cast<quint32>(rows));
    // Follows the index the archive would have reached. A new class takes one index and its first
    // object another, so that pair adds 2; an object of a known class adds 1.
    quint32 counter = 0;
    // The short form is one WORD, 0x8000 with the class index. The long form is the WORD 0x7FFF
    // and a DWORD with its highest bit set. Both can name the small indexes used here, 1 for rows
    // and 3 for cells, so the same table has two valid spellings.
    auto classTag = [&](quint32 classIndex) {
        if (longForms && counter > 0x7FFE)
            b.w(0x7FFF).dw(0x80000000u | classIndex);
        else
            b.w(static_cast<quint16>(0x8000 | classIndex));
    };
    for (int r = 0; r < rows; ++r) {
        if (r == 0) {
            b.newClass(kRowClass);
            counter += 2;
        } else {
            classTag(1);
            ++counter;
        }
        b.dw(static_cast<quint32>(cells));
        for (int c = 0; c < cells; ++c) {
            if (r == 0 && c == 0) {
                b.newClass(kCellClass);
                counter += 2;
            } else {
                classTag(3);
                ++counter;
            }
            // Every cell gets its own number, so a cell that is lost or misplaced while loading
            // shows up in the comparison.
            b.w(VT_I4).dw(static_cast<quint32>(r * cells + c));
        }
    }
    return b;
}

TEST(TableArchive, KeepsShortClassTagsPastTheIndexLimitAndReadsTheLongForms)
{
    // In detail 34,000 cells, 200 rows and 2 classes, against a limit of 32,766. A full row adds
    // 171, so 191 rows bring the counter to 32,663, and the limit is passed within the next row.
    const int rows = 200;
    const int cells = 170; // 34,200 objects and classes: past 0x7FFE
    CGenericTableData table;
    table.AddHeading(QStringLiteral("N"), VT_I4);
    for (int r = 0; r < rows; ++r) {
        table.AddRow();
        for (int c = 0; c < cells; ++c)
            table.row(r).SetCell(c, OleVariant::fromInt(r * cells + c));
    }

    const QByteArray shortForm = bigTableBytes(rows, cells, false);
    // The writer stays with the short tags after the limit, because what it has to name is the
    // class, whose index is small, and not the object.
    EXPECT_EQ(saveBytes(table), shortForm);

    for (bool longForms : {false, true}) {
        SCOPED_TRACE(longForms ? "long forms" : "short forms");
        const QByteArray bytes = bigTableBytes(rows, cells, longForms);
        if (longForms) {
            // Without this check the second round could repeat the first one unnoticed if the
            // table ever became too small to reach the long forms.
            ASSERT_NE(bytes, shortForm);
        }
        CGenericTableData loaded;
        const LoadOutcome outcome = loadBytes(loaded, bytes);
        EXPECT_TRUE(outcome.messages.isEmpty());
        expectSameTable(loaded, table);
    }
}

TEST(TableArchive, ReadsTextsWithoutTheUnicodeTagAsAnsi)
{
    // One heading of three single-byte characters, 0x80 being the euro sign.
    CGenericTableData table;
    // The length byte 03 comes at once, without fffeff before it, so the text has one byte per
    // character. 0x80 is the euro sign in Windows-1252, whereas in Latin-1 it would be a control
    // character.
    loadBytes(table, QByteArray::fromHex("0100"
                                         "03"
                                         "618062"
                                         "00000000"));
    EXPECT_EQ(table.GetHeading(0), QString::fromUtf8("a\u20acb"));
    // The long single-byte form: 0xFF and a WORD length.
    loadBytes(table, Bytes()
                         .hex("0100"
                              "ff"
                              "0001")
                         .raw(QByteArray(256, 'z'))
                         .hex("00000000"));
    // 0001 is the WORD 0x0100, low byte first, hence 256 characters. The second load has also
    // replaced the heading of the first.
    EXPECT_EQ(table.GetHeading(0), QString(256, QLatin1Char('z')));
}

// Types that the table's own setters do not produce in these tests can still occur in stored data.
// They have to keep their type and value, so that loading and saving does not alter them.
TEST(TableArchive, PassesOtherVariantTypesThroughUnchanged)
{
    // VT_I2, VT_R8, VT_CY, VT_BOOL, VT_I8 and a VT_BYREF type without value.
    const QByteArray bytes = Bytes()
                                 .hex("0000"
                                      "01000000")
                                 .newClass(kRowClass)
                                 .dw(6)
                                 .newClass(kCellClass)
                                 .w(VT_I2)
                                 .w(0xFFFE)
                                 .w(0x8003)
                                 .w(VT_R8)
                                 .f64(2.5)
                                 .w(0x8003)
                                 .w(VT_CY)
                                 .dw(15000)
                                 .dw(0)
                                 .w(0x8003)
                                 .w(VT_BOOL)
                                 .w(0xFFFF)
                                 .w(0x8003)
                                 .w(VT_I8)
                                 .dw(1)
                                 .dw(2)
                                 .w(0x8003)
                                 .w(VT_BYREF | VT_I4);
    CGenericTableData table;
    const LoadOutcome outcome = loadBytes(table, bytes);
    EXPECT_TRUE(outcome.messages.isEmpty());
    ASSERT_EQ(table.GetRowCount(), 1);
    // Three values are checked as text: the WORD 0xFFFE is -2 as a signed 16-bit number, a VT_CY
    // counts ten-thousandths, so 15000 is 1.5, and 0xFFFF is the variant form of true.
    EXPECT_EQ(table.row(0).cellValue(0).toText(), QStringLiteral("-2"));
    EXPECT_EQ(table.row(0).cellValue(2).toText(), QStringLiteral("1.5"));
    EXPECT_EQ(table.row(0).cellValue(3).toText(), QStringLiteral("True"));
    EXPECT_EQ(table.row(0).cellValue(5).vt(), VT_BYREF | VT_I4);
    // Covers the values not looked at above, the double and the 64-bit number, and shows that a
    // VT_BYREF type is written back without any value bytes.
    EXPECT_EQ(saveBytes(table), bytes);
}

struct DamageCase
{
    const char* name;
    QByteArray bytes;
    QString fileName;
    // The errors reported while the load itself went on to return normally, in order.
    QStringList messages;
    // The text of an error that left the load; empty if none did.
    QString escaped;
    int rows;
    // Not looked at when no row is left.
    int cellsOfLastRow;
};

// One heading "A" and a row count, the start of every damaged file below.
Bytes head(quint32 rows)
{
    // The row count is only a claim: each case decides how many rows really follow, and many
    // supply fewer.
    Bytes b;
    b.w(1).str(QStringLiteral("A")).dw(rows);
    return b;
}

std::vector<DamageCase> damageCases()
{
    const QString f = QStringLiteral("t.bin");
    const QString pastEnd = QStringLiteral("Attempted to access t.bin past its end.");
    const QString badFormat = QStringLiteral("t.bin has a bad format.");
    const QString unexpected = QStringLiteral("t.bin contained an unexpected object.");
    const QString schema = QStringLiteral("t.bin contains an incorrect schema.");
    std::vector<DamageCase> cases;
    // The second argument of newClass() is the schema number, which is 1 in the valid data above.
    // The row is refused before it is added, so none remains.
    cases.push_back(
        {"row class of schema 2", head(1).newClass(kRowClass, 2), f, {schema}, {}, 0, 0});
    cases.push_back({"unnamed file",
                     head(1).newClass(kRowClass, 2),
                     QString(),
                     {QStringLiteral("an unnamed file contains an incorrect schema.")},
                     {},
                     0,
                     0});
    // The wrong name has the same length as the right one, so only its text can give it away. The
    // row around the cell is already in the table and stays, without cells.
    cases.push_back({"unknown cell class",
                     head(1).newClass(kRowClass).dw(1).newClass("CGenericDatX").w(VT_EMPTY),
                     f,
                     {unexpected},
                     {},
                     1,
                     0});
    cases.push_back({"a heading class where a row belongs",
                     head(1).newClass("CGenericHeadings"),
                     f,
                     {unexpected},
                     {},
                     0,
                     0});
    // The name claims 15 bytes and has 6. This is reported as an unexpected object and not as
    // reading past the end, an exception that the truncation test has to allow for.
    cases.push_back({"class name cut short",
                     head(1).w(0xFFFF).w(1).w(15).raw("CGener"),
                     f,
                     {unexpected},
                     {},
                     0,
                     0});
    // Only the indexes 1 for the class and 2 for the row exist at that point, so 0x8005 names
    // nothing. The first row is kept.
    cases.push_back({"reference to a class never read",
                     head(2).newClass(kRowClass).dw(0).w(0x8005),
                     f,
                     {badFormat},
                     {},
                     1,
                     0});
    // A tag without the high bit refers to an object already read; 4 is the first cell. The
    // archive form allows this, but a shared cell is refused, and the first cell remains.
    cases.push_back({"a cell referring back to an earlier object",
                     head(1).newClass(kRowClass).dw(2).newClass(kCellClass).w(VT_EMPTY).w(0x0004),
                     f,
                     {badFormat},
                     {},
                     1,
                     1});
    cases.push_back({"a row referring back to an earlier row",
                     head(2).newClass(kRowClass).dw(0).w(0x0002),
                     f,
                     {badFormat},
                     {},
                     1,
                     0});
    // Texts are made of two-byte units, so 3 bytes cannot be one. The count of 1 shows that the
    // cell is already in its row when reading its value fails; the same holds for the other bad
    // values below.
    cases.push_back(
        {"odd text byte count",
         head(1).newClass(kRowClass).dw(1).newClass(kCellClass).w(VT_BSTR).dw(3).hex("610062"),
         f,
         {badFormat},
         {},
         1,
         1});
    // The count is even, so it passes the test for odd counts and must fail on the missing data
    // instead.
    cases.push_back(
        {"text byte count past the end",
         head(1).newClass(kRowClass).dw(1).newClass(kCellClass).w(VT_BSTR).dw(0x7FFFFFF0),
         f,
         {pastEnd},
         {},
         1,
         1});
    cases.push_back({"NaN date",
                     head(1)
                         .newClass(kRowClass)
                         .dw(1)
                         .newClass(kCellClass)
                         .w(VT_DATE)
                         .f64(std::numeric_limits<double>::quiet_NaN()),
                     f,
                     {badFormat},
                     {},
                     1,
                     1});
    // Dates count days from the end of 1899, and the last day of 9999 is 2,958,465, a little below
    // the 3,000,000 used here.
    cases.push_back({"date beyond the year 9999",
                     head(1).newClass(kRowClass).dw(1).newClass(kCellClass).w(VT_DATE).f64(3.0e6),
                     f,
                     {badFormat},
                     {},
                     1,
                     1});
    cases.push_back({"a variant type whose value form is unknown",
                     head(1).newClass(kRowClass).dw(1).newClass(kCellClass).w(9).dw(0),
                     f,
                     {badFormat},
                     {},
                     1,
                     1});
    // The tag 0 stands for a null object. It gives no message, yet the row read before it is
    // dropped too. Three rows are claimed and the data ends here without an error about its end,
    // so loading stops at the null row.
    cases.push_back({"a null row drops every row",
                     head(3).newClass(kRowClass).dw(0).w(0x0000),
                     f,
                     {},
                     {},
                     0,
                     0});
    // The same rule one level down: the cells of the row go, but the row itself stays.
    cases.push_back({"a null cell empties its row",
                     head(1).newClass(kRowClass).dw(2).newClass(kCellClass).w(VT_EMPTY).w(0x0000),
                     f,
                     {},
                     {},
                     1,
                     0});
    // Index 1 would fit the short form, and the reader must accept the long one all the same. The
    // last DWORD is the cell count of the second row.
    cases.push_back({"the long class form for a small index",
                     head(2).newClass(kRowClass).dw(0).w(0x7FFF).dw(0x80000001).dw(0),
                     f,
                     {},
                     {},
                     2,
                     0});
    // The name claims 500 units and has none. Headings are read outside the guarded part, so the
    // error is expected in the escaped text and not among the messages.
    cases.push_back({"a heading length past the end",
                     Bytes().w(1).hex("fffeff").b(0xFF).w(500),
                     f,
                     {},
                     pastEnd,
                     0,
                     0});
    // The claimed count must not be trusted for anything up front: the load has to end on the
    // missing data, with the rows that were really there, here none.
    cases.push_back({"a row count far beyond the data", head(0xFFFFFFFF), f, {pastEnd}, {}, 0, 0});
    cases.push_back({"a cell count far beyond the data",
                     head(1).newClass(kRowClass).dw(0xFFFFFFFF),
                     f,
                     {pastEnd},
                     {},
                     1,
                     0});
    return cases;
}

TEST(TableArchive, ReportsDamagedDataAtTheLevelThatFoundItAndKeepsWhatWasRead)
{
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        CGenericTableData table;
        const LoadOutcome outcome = loadBytes(table, c.bytes, c.fileName);
        // The whole lists are compared, so an extra message, for example a second report of the
        // same error one level up, fails the case as well.
        EXPECT_EQ(outcome.messages, c.messages);
        EXPECT_EQ(outcome.escaped, c.escaped);
        // An ASSERT, because the access to the last row below relies on this count.
        ASSERT_EQ(table.GetRowCount(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(table.row(c.rows - 1).GetCount(), c.cellsOfLastRow);
        }
    }
}

// The file offset at which each row of the table ends.
std::vector<qsizetype> rowEnds(const QByteArray& file)
{
    // Works by saving ever longer beginnings of the table and taking their sizes. This is valid
    // because the row count has a fixed size and a tag depends only on the objects before it, so
    // the saved beginning is as long as the same part of the file. It requires a file that saves
    // back byte for byte, which the caller checks first.
    CGenericTableData full;
    loadBytes(full, file);
    std::vector<qsizetype> ends;
    for (int k = 1; k <= full.GetRowCount(); ++k) {
        CGenericTableData prefix;
        loadBytes(prefix, file);
        // Rows are taken off at the end, so the first k remain as they were.
        while (prefix.GetRowCount() > k)
            prefix.RemoveRow(prefix.GetRowCount() - 1);
        ends.push_back(saveBytes(prefix).size());
    }
    return ends;
}

TEST(TableArchive, LoadsEveryTruncationKeepingTheCompleteRows)
{
    const QByteArray file = readFixture("five-rows.bin");
    // With an empty fixture the loop over the cuts would not run at all and would prove nothing.
    ASSERT_FALSE(file.isEmpty());
    CGenericTableData full;
    ASSERT_TRUE(loadBytes(full, file).messages.isEmpty());
    ASSERT_EQ(full.GetRowCount(), 5);
    EXPECT_EQ(saveBytes(full), file) << "the fixture saves back byte for byte";

    const std::vector<qsizetype> ends = rowEnds(file);
    CGenericTableData headingsOnly;
    loadBytes(headingsOnly, file);
    // Drops the rows and keeps the headings. What is then saved is the headings and the row count,
    // and taking off the 4 bytes of that count gives the offset at which the headings end.
    headingsOnly.RemoveAll(false);
    const qsizetype headingsEnd = saveBytes(headingsOnly).size() - 4;

    for (qsizetype cut = 0; cut < file.size(); ++cut) {
        SCOPED_TRACE(cut);
        CGenericTableData table;
        const LoadOutcome outcome = loadBytes(table, file.left(cut));
        // Here the data ends inside the headings, whose errors leave the load. At exactly
        // headingsEnd the headings are whole and only the row count is missing, which is already
        // reported as a message.
        if (cut < headingsEnd) {
            EXPECT_FALSE(outcome.escaped.isEmpty());
            continue;
        }
        EXPECT_TRUE(outcome.escaped.isEmpty());
        EXPECT_GE(outcome.messages.size(), 1);
        EXPECT_LE(outcome.messages.size(), 3);
        // A cut inside a class name makes the class unknown.
        for (const QString& m : outcome.messages)
            EXPECT_TRUE(m == QStringLiteral("Attempted to access t.bin past its end.") ||
                        m == QStringLiteral("t.bin contained an unexpected object."))
                << m.toStdString();
        // A row counts as complete if the cut is at its end or later; the ends rise, so the first
        // one beyond the cut stops the count.
        int complete = 0;
        while (complete < 5 && ends[static_cast<size_t>(complete)] <= cut)
            ++complete;
        ASSERT_GE(table.GetRowCount(), complete);
        // One row more is allowed, since a row that was begun may stay in the table with the cells
        // read so far. Its content is not compared.
        ASSERT_LE(table.GetRowCount(), complete + 1);
        for (int r = 0; r < complete; ++r)
            expectSameRow(table.row(r), full.row(r));
    }
}

TEST(TableArchive, PivotedTableStoresItsPivotAheadOfTheTable)
{
    CPivotedTableData table;
    table.SetPivot(QStringLiteral("x.com"));
    // The pivot "x.com" comes first as a tagged text of 5 units, followed by the six zero bytes of
    // an empty table.
    EXPECT_EQ(saveBytes(table), QByteArray::fromHex("fffeff05"
                                                    "78002e0063006f006d00"
                                                    "000000000000"));

    CPivotedTableData loaded;
    loadBytes(loaded, saveBytes(table));
    EXPECT_EQ(loaded.GetPivot(), QStringLiteral("x.com"));

    // An error in the pivot is not contained by the table.
    const LoadOutcome cut = loadBytes(loaded, QByteArray::fromHex("fffeff05"
                                                                  "7800"));
    // The length promises five units and one is there. The pivot is read before the table's
    // guarded part begins, so the error leaves the load and no message is shown.
    EXPECT_EQ(cut.escaped, QStringLiteral("Attempted to access t.bin past its end."));
    EXPECT_TRUE(cut.messages.isEmpty());
}

// A list has a simpler form than a table: a DWORD count and then the tagged texts, with no class
// tags. Here failure is told by the return value alone.
TEST(StringArrayArchive, StoresACountAndTextsAndFailsQuietlyWhenCut)
{
    const QStringList five = {QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("e")};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ArchiveWriter writer(out, QString());
    EXPECT_TRUE(SerializeStringArraySafe(five, writer));
    // The writer can hold bytes back, so the buffer is complete only after this.
    writer.flush();
    Bytes expected;
    expected.dw(5);
    for (const QString& s : five)
        expected.str(s);
    EXPECT_EQ(out.data(), expected.data());

    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool result;
        // What the list holds afterwards: the texts read in full before the data ended.
        QStringList list;
    };
    const QByteArray afterTwo = Bytes().dw(5).str(QStringLiteral("a")).str(QStringLiteral("bb"));
    const Case cases[] = {
        {"whole", out.data(), true, five},
        {"cut after two of five", afterTwo, false, {QStringLiteral("a"), QStringLiteral("bb")}},
        {"cut inside the third",
         afterTwo + QByteArray::fromHex("fffeff03"),
         false,
         {QStringLiteral("a"), QStringLiteral("bb")}},
        {"cut inside the count", QByteArray::fromHex("0500"), false, {}},
        {"huge count",
         Bytes().dw(0xFFFFFFFF).str(QStringLiteral("a")),
         false,
         {QStringLiteral("a")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedUiFakes fakes;
        QBuffer in;
        // Must come before open(), since a QBuffer that is already open ignores setData().
        in.setData(c.bytes);
        in.open(QIODevice::ReadOnly);
        ArchiveReader reader(in, QStringLiteral("list.bin"));
        // An old entry shows that reading replaces the list and does not add to it. It is gone
        // even when the count itself is cut and nothing can be read.
        QStringList list = {QStringLiteral("old")};
        EXPECT_EQ(SerializeStringArraySafe(list, reader), c.result);
        EXPECT_EQ(list, c.list);
        // Unlike damage in a table, a cut list shows the user nothing.
        EXPECT_TRUE(fakes.prompter.messages.empty());
    }
}

TEST(TableFiles, SaveAndLoadThroughFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("table.bin"));
    CGenericTableData table;
    table.SetString(0, QStringLiteral("Domain"), QStringLiteral("a.com"));
    // Saving must not touch the path the table remembers, even when it writes somewhere else.
    // Loading, in contrast, sets it to the file that was read.
    table.SetFilePath(QStringLiteral("unchanged"));
    ASSERT_TRUE(table.SaveToFile(path));
    EXPECT_EQ(table.filePath(), QStringLiteral("unchanged"));

    CGenericTableData loaded;
    const TableLoadResult result = loaded.LoadFromFile(path);
    EXPECT_TRUE(result);
    EXPECT_EQ(loaded.filePath(), path);
    expectSameTable(loaded, table);

    // A file that cannot be opened must leave the table as it was, both its cells and its empty
    // path.
    CGenericTableData untouched;
    untouched.SetString(0, QStringLiteral("X"), QStringLiteral("kept"));
    const TableLoadResult missing =
        untouched.LoadFromFile(dir.filePath(QStringLiteral("none.bin")));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.status, TableLoadResult::Status::NotOpened);
    EXPECT_EQ(untouched.GetString(0, QStringLiteral("X")), QStringLiteral("kept"));
    EXPECT_TRUE(untouched.filePath().isEmpty());

    // Saving does not create missing folders; it returns false.
    EXPECT_FALSE(table.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/t.bin"))));
}

TEST(TableFiles, AnErrorOutsideTheGuardedReadsReachesTheCallerWithThePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two headings are claimed and only "A" is there, so the data ends within the headings, where
    // errors are not turned into messages.
    file.write(QByteArray::fromHex("0200"
                                   "fffeff01"
                                   "4100"));
    // Closing writes out what QFile still buffers, so that the load sees all the bytes.
    file.close();

    CGenericTableData table;
    const TableLoadResult result = table.LoadFromFile(path);
    EXPECT_FALSE(result);
    // Failed tells a file that was opened but could not be read to the end from NotOpened, the
    // status of a missing one.
    EXPECT_EQ(result.status, TableLoadResult::Status::Failed);
    EXPECT_EQ(result.error, QStringLiteral("Attempted to access %1 past its end.").arg(path));
}

TEST(ArchiveDevices, DeviceFailuresAreFileErrorsNotDataErrors)
{
    CGenericTableData table;
    // The text takes 140,000 bytes, far more than the 100 given to each device below, so neither
    // the save nor the load can finish within that number.
    table.SetString(0, QStringLiteral("Domain"), QString(70000, QLatin1Char('x')));

    FailDevice out(100);
    out.open(QIODevice::WriteOnly);
    ArchiveWriter writer(out, QStringLiteral("w.bin"));
    // flush() is inside the checked block because an error of the device may show only when
    // held-back bytes are written out.
    EXPECT_THROW(
        {
            table.Serialize(writer);
            writer.flush();
        },
        ArchiveFileError);

    const QByteArray bytes = saveBytes(table);
    FailDevice in(100);
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    ArchiveReader reader(in, QStringLiteral("r.bin"));
    ScopedUiFakes fakes;
    CGenericTableData loaded;
    // Damaged rows and cells end in messages and a load that returns, but a failing device must
    // reach the caller as an exception. Otherwise a table cut short by a read error would look
    // like one from a damaged file.
    EXPECT_THROW(loaded.Serialize(reader), ArchiveFileError);
    EXPECT_TRUE(fakes.prompter.messages.empty());
}

} // namespace
