/*
 * Runs the free-form date parser over a table of single rules, over blank and hopeless texts, and
 * over rows read from a data file. The table and the file share one checker, which compares the
 * date, the success flag and the day/month order hint. The hint goes in and comes out of each
 * parse, so a text can be read differently depending on what was parsed before it.
 */
#include "foundation/DateParser.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// A case gives the hint before the parse and the hint expected after it, since the parser may
// rewrite it.
struct ParseCase
{
    const char* text;
    const char* hintIn;
    const char* expected; // yyyy-mm-dd, or nullptr for no date
    const char* hintOut;
};

void checkParse(const QString& text, const QString& hintIn, const QString& expected,
                const QString& hintOut)
{
    SCOPED_TRACE("\"" + text.toStdString() + "\" hint \"" + hintIn.toStdString() + "\"");
    // Starts as a valid date, so a failed parse passes only if the parser itself replaced the
    // value.
    OleDateTime result(2001, 1, 1);
    DateOrderHint hint = hintIn;
    const bool ok = ParseDate(text, result, hint);
    // An empty expectation means no date: the table's nullptr and an empty column of the data file
    // both arrive here that way.
    if (expected.isEmpty()) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(result.isValid());
    } else {
        EXPECT_TRUE(ok);
        EXPECT_EQ(result.toQDateTime(),
                  QDateTime(QDate::fromString(expected, Qt::ISODate), QTime(0, 0)));
    }
    EXPECT_EQ(hint, hintOut);
}

TEST(DateParser, ReadsEachRuleOfTheFreeFormParser)
{
    // A number above 12 sets the hint even when the date then proves impossible: the 30 in
    // 2021-02-30 settles "mmdd" although February has no such day. In 13/13/2021 neither number
    // can be the month, so the hint stays empty. With no usable hint, 05/06/99 is read month
    // first, as 6 May.
    const ParseCase cases[] = {
        // Day/month order settled by a number above 12, which sets the hint.
        {"25.03.2021", "", "2021-03-25", "ddmm"},
        {"03/25/2021", "", "2021-03-25", "mmdd"},
        {"03/25/2021", "ddmm", "2021-03-25", "mmdd"},
        // Otherwise the hint decides, and stays.
        {"2021-03-04", "", "2021-03-04", ""},
        {"2021-03-04", "ddmm", "2021-04-03", "ddmm"},
        {"2021-03-04", "MMDD", "2021-03-04", "MMDD"},
        {"04/03/2021", "dd/mm", "2021-04-03", "dd/mm"}, // not four characters: no preference
        {"2021-03-04T10:20:30", "", "2021-03-04", ""},
        // Month names, ordinal suffixes; "T" is a separator, so OCT becomes OC.
        {"12-Oct-2021", "", "2021-10-12", ""},
        {"12-OCT-2021", "", "2021-10-12", ""},
        {"Oct 5th, 2021", "", "2021-10-05", ""},
        {"21st of September 2022", "", "2022-09-21", ""},
        {"March 2021", "", nullptr, ""},
        // Two-digit years: 00-69 are 2000-2069, 70-99 are 1970-1999.
        {"Jan 5 99", "", "1999-01-05", ""},
        {"Jan 5 05", "", "2005-01-05", ""},
        {"Jan 5 45", "", "2045-01-05", ""},
        {"05/06/99", "", "1999-05-06", ""},
        {"05/06/45", "", "2045-05-06", ""},
        {"05/06/26", "mmdd", "2026-05-06", "mmdd"},
        {"05/06/26", "ddmm", "2026-06-05", "ddmm"},
        {"5.12.10", "ddmm", "2010-12-05", "ddmm"},
        {"31/12/00", "", "2000-12-31", "ddmm"},
        // The token "00" is the year 2000, but alone gives no date.
        {"00", "", nullptr, ""},
        // The compact form, with years up to 2299.
        {"20210304", "", "2021-03-04", ""},
        {"22500101", "", "2250-01-01", ""},
        {"19001231", "", nullptr, ""},
        {"12345678", "", nullptr, ""},
        // Impossible or missing dates.
        {"2021-02-30", "", nullptr, "mmdd"},
        {"30.02.2021", "", nullptr, "ddmm"},
        {"no date here", "", nullptr, ""},
        {"13/13/2021", "", nullptr, ""},
    };
    for (const ParseCase& c : cases)
        checkParse(QString::fromLatin1(c.text), QString::fromLatin1(c.hintIn),
                   c.expected ? QString::fromLatin1(c.expected) : QString(),
                   QString::fromLatin1(c.hintOut));
}

TEST(DateParser, BlankTextLeavesTheResultAlone)
{
    // Texts made up of nothing but separators count as blank. Unlike "hello", which resets the
    // result to null, they must leave both date and hint as they were.
    const char* blanks[] = {"", "   ", " : :\t", "--//..", ":-:"};
    for (const char* text : blanks) {
        SCOPED_TRACE(text);
        OleDateTime result(2001, 2, 3);
        DateOrderHint hint = QStringLiteral("ddmm");
        EXPECT_FALSE(ParseDate(QString::fromLatin1(text), result, hint));
        EXPECT_TRUE(result.isValid());
        EXPECT_EQ(result.toQDateTime(), QDateTime(QDate(2001, 2, 3), QTime(0, 0)));
        EXPECT_EQ(hint, QStringLiteral("ddmm"));
    }
}

TEST(DateParser, NoDateLeavesNullAndImpossibleDateInvalid)
{
    // Both failures make isValid() false, so the null and invalid states are told apart here.
    OleDateTime result(2001, 2, 3);
    DateOrderHint hint;
    EXPECT_FALSE(ParseDate(QStringLiteral("hello"), result, hint));
    EXPECT_TRUE(result.isNull());
    EXPECT_FALSE(ParseDate(QStringLiteral("2021-02-30"), result, hint));
    EXPECT_EQ(result.status(), OleDateTime::Status::Invalid);
}

TEST(DateParser, ReadsTheDatesOfRealWhoisReplies)
{
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/text/whois-dates.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int rows = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty columns are kept by split, so a row with no hint or no date still has five fields:
        // a label, the text, the hint before, the date and the hint after.
        const QStringList f = line.split(QLatin1Char('\t'));
        // Stops the test before a short row is indexed past its end.
        ASSERT_EQ(f.size(), 5) << line.toStdString();
        SCOPED_TRACE(f[0].toStdString());
        checkParse(f[1], f[2], f[3], f[4]);
        ++rows;
    }
    // A data file with only comments would otherwise pass without checking anything.
    EXPECT_GT(rows, 0);
}

} // namespace
