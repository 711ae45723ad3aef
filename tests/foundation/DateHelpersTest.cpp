/*
 * Pins down how dates are shifted, judged usable, printed, compared and read from month names.
 * Tests that depend on the clock put a fake one in place first, and tests that print in a locale's
 * style set the default locale for their scope, so results do not vary with the machine. Missing,
 * invalid and out-of-range dates run through several tests, since printing and comparing treat
 * them differently.
 */
#include "foundation/DateHelpers.h"

#include "support/TestFakes.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Pins the default locale for one test and restores it afterwards.
class ScopedLocale final
{
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_before); }
    // A copy would set the default locale back a second time, at the end of its own life.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    // Built before the constructor body runs, so it holds the default that was in force until
    // then. Saving it after setDefault would restore the wrong locale.
    QLocale m_before;
};

TEST(DateHelpers, MinutesAgoCountsBackFromTheLocalClock)
{
    ScopedUiFakes fakes;
    // Half past midnight on 1 March makes 45 minutes cross both a day and a month, back to 23:45
    // on 28 February.
    fakes.clock.local = OleDateTime(2026, 3, 1, 0, 30, 0);
    EXPECT_EQ(MinutesAgo(0).toQDateTime(), fakes.clock.local.toQDateTime());
    EXPECT_EQ(MinutesAgo(45).toQDateTime(), QDateTime(QDate(2026, 2, 28), QTime(23, 45)));
    // Two days back is 00:30 on 27 February, and 61 minutes before that is 23:29 on the 26th.
    EXPECT_EQ(MinutesAgo(1440 * 2 + 61).toQDateTime(),
              QDateTime(QDate(2026, 2, 26), QTime(23, 29)));
}

TEST(DateHelpers, OnlyDatesOf1971To2299AreUsableAndPrinted)
{
    ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
    // Usability and text are separate columns because a date past 2299 is unusable yet still
    // printed.
    struct Case
    {
        OleDateTime date;
        bool usable;
        const char* date_text;
    };
    const Case cases[] = {
        {OleDateTime(1971, 1, 1), true, "01.01.1971"},
        {OleDateTime(2299, 12, 31), true, "31.12.2299"},
        {OleDateTime(1999, 12, 31), true, "31.12.1999"},
        {OleDateTime(1970, 12, 31), false, "-"},
        // Too late to compare, yet printed as the date it is.
        {OleDateTime(2300, 1, 1), false, "01.01.2300"},
        {OleDateTime(9999, 12, 31), false, "31.12.9999"},
        {OleDateTime(), false, "-"}, // 30 December 1899
        {OleDateTime::null(), false, "-"},
        {OleDateTime::invalid(), false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date_text);
        EXPECT_EQ(IsUsableDate(c.date), c.usable);
        EXPECT_EQ(FormatDate(c.date), QString::fromLatin1(c.date_text));
        // The string_view makes this compare characters; two plain char pointers would compare
        // addresses.
        if (c.date_text == std::string_view("-")) {
            EXPECT_EQ(FormatDateTime(c.date), QStringLiteral("-"));
            EXPECT_EQ(FormatDatePattern(c.date, QString()), QStringLiteral("-"));
        }
    }
}

TEST(DateHelpers, FormatsFollowTheDefaultLocaleAndPattern)
{
    const OleDateTime date(2026, 3, 4, 13, 5, 9);
    {
        ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(FormatDate(date), QStringLiteral("3/4/2026"));
        // The space before "PM" differs between locale data versions; the
        // zone of the long time format is left out.
        const QString text = FormatDateTime(date);
        EXPECT_TRUE(text.startsWith(QStringLiteral("3/4/2026 1:05:09"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("PM"))) << text.toStdString();
    }
    {
        ScopedLocale locale(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(FormatDateTime(date), QStringLiteral("04.03.2026 13:05:09"));
    }
    // An empty pattern gives the ISO form, not the locale's.
    EXPECT_EQ(FormatDatePattern(date, QString()), QStringLiteral("2026-03-04"));
    EXPECT_EQ(FormatDatePattern(date, QStringLiteral("%d/%m/%Y %H:%M:%S %%")),
              QStringLiteral("04/03/2026 13:05:09 %"));
    // 4 March 2026 is day 31 + 28 + 4 = 63 of its year and a Wednesday, which is 3 when Sunday is
    // 0.
    EXPECT_EQ(FormatDatePattern(date, QStringLiteral("%j %w")), QStringLiteral("063 3"));
}

TEST(DateHelpers, CompareDatesTellsAppearedAndDisappearedValues)
{
    const OleDateTime early(2020, 1, 1);
    const OleDateTime late(2021, 1, 1);
    EXPECT_EQ(CompareDates(early, late), -1);
    EXPECT_EQ(CompareDates(late, early), 1);
    EXPECT_EQ(CompareDates(early, OleDateTime(2020, 1, 1)), 0);
    // A result of 2 means only the second date is missing, -2 only the first. Two missing dates
    // are equal, even when one is null and the other invalid.
    EXPECT_EQ(CompareDates(early, OleDateTime::null()), 2);
    EXPECT_EQ(CompareDates(OleDateTime::null(), early), -2);
    EXPECT_EQ(CompareDates(OleDateTime(1970, 1, 1), early), -2); // unusable counts as missing
    EXPECT_EQ(CompareDates(OleDateTime::null(), OleDateTime::invalid()), 0);
}

TEST(DateHelpers, MonthFromNameTakesWholeShortOrLongNames)
{
    struct Case
    {
        const char* text;
        int month;
    };
    // Case is ignored, but a name cut anywhere other than at its short form gives -1, as "janu"
    // and "sept" show.
    const Case cases[] = {{"jan", 1},   {"DEC", 12}, {"SEPTEMBER", 9}, {"sept", -1},
                          {"janu", -1}, {"May", 5},  {"", -1},         {"october", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MonthFromName(QString::fromLatin1(c.text)), c.month);
    }
}

} // namespace
