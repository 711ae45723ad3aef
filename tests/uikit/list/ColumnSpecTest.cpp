/*
 * Checks how column specs are parsed, written and stripped, mostly with tables of input and
 * expected result. An item is a caption, optionally followed by ":w", a width and a final "f" for
 * frozen. ParseColumnSpec reads whole lists and ParseColumnItem single set-up dialog items, and
 * the two differ in their defaults and limits. FormatColumnSpec has to write widths in a form that
 * ParseColumnSpec reads back unchanged.
 */
#include "uikit/list/ColumnSpec.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct SpecCase
{
    const char* spec;
    QList<ColumnItem> columns;
};

ColumnItem col(const char* caption, int width, bool frozen = false)
{
    return {QString::fromUtf8(caption), width, frozen};
}

} // namespace

TEST(ColumnSpec, ParsesItemsWidthsAndFrozenFlags)
{
    // Commas, semicolons, tabs and line ends all separate items, and empty pieces are skipped. No
    // ":w" means width 100, but ":w" without a number means 0. The final "f" is read apart from
    // the number: in "A:w12x3f" the width stops at "x" with 12, and the column is still frozen.
    const SpecCase cases[] = {
        {"Domain", {col("Domain", 100)}},
        {"Domain:w", {col("Domain", 0)}},
        {"Domain:w80f", {col("Domain", 80, true)}},
        {"#:w70,Domain:w250", {col("#", 70), col("Domain", 250)}},
        {"#:w70f,Domain:w110,LookedUp:w150f",
         {col("#", 70, true), col("Domain", 110), col("LookedUp", 150, true)}},
        {"Domain;Registrar", {col("Domain", 100), col("Registrar", 100)}},
        {",,Domain;;Registrar\r\n", {col("Domain", 100), col("Registrar", 100)}},
        {"\tA\tB\n", {col("A", 100), col("B", 100)}},
        // Only a lower-case ":w" starts the width; "f" without it is caption.
        {"Domain:W50", {col("Domain:W50", 100)}},
        {"Proof", {col("Proof", 100)}},
        // Width text is read like atoi: blanks and sign, stops at the first other character.
        {"A:w 42px", {col("A", 42)}},
        {"A:w-1", {col("A", -1)}},
        {"A:wabc", {col("A", 0)}},
        {"A:wf", {col("A", 0, true)}},
        {"A:w12x3f", {col("A", 12, true)}},
        // The caption ends at the first ":w" and is not trimmed.
        {" Created On :w90:w5", {col(" Created On ", 90)}},
        {"", {}},
        {",;\r\n\t", {}},
    };
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(ParseColumnSpec(QString::fromUtf8(c.spec)), c.columns);
    }
}

TEST(ColumnSpec, WidthsSaturateInsteadOfOverflowing)
{
    EXPECT_EQ(ReadLeadingInt(u"99999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(ReadLeadingInt(u"-99999999999"), std::numeric_limits<int>::min());
    EXPECT_EQ(ReadLeadingInt(u"  +17z"), 17);
    // A blank between sign and digits ends the number before it starts, so the result is 0.
    EXPECT_EQ(ReadLeadingInt(u"- 5"), 0);
}

TEST(ColumnSpec, WritesSpecsBack)
{
    struct Case
    {
        QList<ColumnItem> columns;
        bool withWidths;
        const char* spec;
    };
    // Width 0 is written out as ":w0"; left out, it would read back as 100. Without widths the
    // frozen flag is dropped as well.
    const Case cases[] = {
        {{col("#", 70, true), col("Domain", 0)}, true, "#:w70f,Domain:w0"},
        {{col("#", 70, true), col("Domain", 250)}, false, "#,Domain"},
        {{col("Domain", 250), col("Registrar", 80)}, true, "Domain:w250,Registrar:w80"},
        {{}, true, ""},
        {{col("A", 0, true)}, true, "A:w0f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(FormatColumnSpec(c.columns, c.withWidths), QString::fromUtf8(c.spec));
    }
}

TEST(ColumnSpec, HiddenColumnStaysHiddenThroughARoundTrip)
{
    const QList<ColumnItem> columns{col("Domain", 0, true), col("Notes", 60), col("IP", 0)};
    const QString written = FormatColumnSpec(columns, true);
    EXPECT_EQ(ParseColumnSpec(written), columns);
    // The column set-up dialog reads it back hidden as well.
    EXPECT_EQ(ParseColumnItem(QStringLiteral("IP:w0")), col("IP", 0));
}

TEST(ColumnSpec, StripsWidths)
{
    // Stripping also removes empty items, so ",,Domain:w5,," becomes just "Domain".
    const std::pair<const char*, const char*> cases[] = {
        {"#:w70f,Domain:w250", "#,Domain"},
        {"Domain:w110,Registrar", "Domain,Registrar"},
        {",,Domain:w5,,", "Domain"},
        {"", ""},
    };
    for (const auto& [spec, stripped] : cases) {
        SCOPED_TRACE(spec);
        QString text = QString::fromUtf8(spec);
        StripColumnWidths(text);
        EXPECT_EQ(text, QString::fromUtf8(stripped));
    }
}

TEST(ColumnSpec, ReadsSetupDialogItems)
{
    // Here a missing width means 0, not 100 as in ParseColumnSpec. Widths from 0 to 16000 are
    // kept; 16001 and -3 fall outside and become 50, with the frozen flag still honoured. Blanks
    // around the "w" and the number are accepted.
    const std::pair<const char*, ColumnItem> cases[] = {
        {"Created On:w0", col("Created On", 0)},
        {"Created On:w", col("Created On", 0)},
        {"Created On:w90f", col("Created On", 90, true)},
        {"Created On", col("Created On", 0)},
        {"Created On:x", col("Created On", 0)},
        {"Created On: w 120 ", col("Created On", 120)},
        {"Created On:w16001", col("Created On", 50)},
        {"Created On:w16000", col("Created On", 16000)},
        {"Created On:w-3f", col("Created On", 50, true)},
    };
    for (const auto& [item, expected] : cases) {
        SCOPED_TRACE(item);
        EXPECT_EQ(ParseColumnItem(QString::fromUtf8(item)), expected);
    }
}
