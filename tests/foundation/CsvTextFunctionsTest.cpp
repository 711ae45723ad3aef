/*
 * Checks the text helpers for CSV lines, string lists and capitals against small tables of inputs
 * and expected results. The helpers work on a QString or list passed in by reference, so the tests
 * compare the changed argument and, where it carries meaning, the return value too.
 */
#include "foundation/CsvTextFunctions.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase
{
    const char16_t* line;
    QStringList fields;
};

TEST(CsvTextFunctionsTest, SplitQuotedLineTable)
{
    // A separator at the very end adds no empty field, so "a,b," gives two fields and ",," gives
    // two, while ",a" keeps its empty first field.
    const SplitCase cases[] = {
        {u"", {}},
        {u"a", {QStringLiteral("a")}},
        {u"a,\"b,c\",\"d\"\"e\",",
         {QStringLiteral("a"), QStringLiteral("b,c"), QStringLiteral("d\"e")}},
        {u"a,b,", {QStringLiteral("a"), QStringLiteral("b")}},
        {u",,", {QString(), QString()}},
        {u",a", {QString(), QStringLiteral("a")}},
        // An unclosed quote keeps its opening quote and swallows the rest.
        {u"a,\"b,c", {QStringLiteral("a"), QStringLiteral("\"b,c")}},
        // The quote count runs over the whole line, not per field.
        {u"x\"y,z\",w", {QStringLiteral("x\"y,z\""), QStringLiteral("w")}},
        {u"\"\",b", {QString(), QStringLiteral("b")}},
    };
    for (const SplitCase& c : cases) {
        // The stale entry proves that the list is replaced, not appended to.
        QStringList fields{QStringLiteral("stale")};
        const int count =
            SplitQuotedLine(fields, QString::fromUtf16(c.line), QLatin1Char(','), QLatin1Char('"'));
        EXPECT_EQ(fields, c.fields) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(count, c.fields.size());
    }
}

TEST(CsvTextFunctionsTest, QuoteCsvFieldTable)
{
    // Quotes, separators and line breaks call for quoting, and so does the empty field; a tab does
    // not.
    const struct
    {
        const char16_t* in;
        const char16_t* out;
        bool quoted;
    } cases[] = {
        {u"", u"\"\"", true},
        {u"abc", u"abc", false},
        {u"say \"hi\"", u"\"say \"\"hi\"\"\"", true},
        {u"a,b", u"\"a,b\"", true},
        {u"line\r\nnext", u"\"line\r\nnext\"", true},
        {u"tab\there", u"tab\there", false},
    };
    for (const auto& c : cases) {
        QString field = QString::fromUtf16(c.in);
        EXPECT_EQ(QuoteCsvField(field), c.quoted);
        EXPECT_EQ(field, QString::fromUtf16(c.out));
    }
}

TEST(CsvTextFunctionsTest, JoinStringsAppendsTrailingSeparator)
{
    QString out = QStringLiteral(">");
    // The result is the length of the whole output, the old ">" included: 1 + 2 * (1 + 2) = 7. An
    // empty list therefore still gives 7 below.
    EXPECT_EQ(JoinStrings(QStringLiteral(", "), {QStringLiteral("a"), QStringLiteral("b")}, out),
              7);
    EXPECT_EQ(out, QStringLiteral(">a, b, "));
    EXPECT_EQ(JoinStrings(QStringLiteral(";"), {}, out), 7);
}

TEST(CsvTextFunctionsTest, TitleCaseTable)
{
    // A space starts a new word but a tab does not, which is why the B after the tab turns into a
    // small letter.
    const struct
    {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"hELLO wORLD", u"Hello World"},
        {u"a\tB c", u"A\tb C"},
        {u"  two", u"  Two"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf16(c.in);
        TitleCase(text);
        EXPECT_EQ(text, QString::fromUtf16(c.out));
    }
}

} // namespace
