/*
 * Checks a date type that stores a time as a day number counted from 1899-12-30. Below zero the
 * whole part counts days back while the fraction still counts forward from midnight, so -1.25 is
 * 06:00 on 12-29. The tests go from numbers to dates and back, compare the millisecond route with
 * the calendar route, and then check the limits, arithmetic and order. Many cases lie around day
 * 0, where plain arithmetic on the stored number goes wrong.
 */
#include "platform/OleDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A day number with the date and time it stands for, used in both directions.
struct DayCase
{
    double day;
    QDate date;
    QTime time;
};

TEST(OleDateTime, DayNumbersAroundDayZero)
{
    // 0.5 and -0.5 both mean noon on day 0, as there is no whole day to carry the sign. Times
    // round to the nearest second, so 86399.6 seconds into a day becomes midnight of the next.
    const DayCase cases[] = {
        {0.0, {1899, 12, 30}, {0, 0}},
        {0.5, {1899, 12, 30}, {12, 0}},
        {-0.5, {1899, 12, 30}, {12, 0}},
        {1.0, {1899, 12, 31}, {0, 0}},
        {1.25, {1899, 12, 31}, {6, 0}},
        {-1.0, {1899, 12, 29}, {0, 0}},
        {-1.25, {1899, 12, 29}, {6, 0}},
        {-1.75, {1899, 12, 29}, {18, 0}},
        {2.0, {1900, 1, 1}, {0, 0}},
        {45000.0, {2023, 3, 15}, {0, 0}},
        {36526.0 + 86399.4 / 86400, {2000, 1, 1}, {23, 59, 59}}, // rounds to the second
        {36526.0 + 86399.6 / 86400, {2000, 1, 2}, {0, 0}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.day);
        const OleDateTime d(c.day);
        ASSERT_TRUE(d.isValid());
        EXPECT_EQ(d.date(), c.date);
        EXPECT_EQ(d.time(), c.time);
    }
}

TEST(OleDateTime, BuildsTheSameDayNumbersFromDates)
{
    // Leaves out -0.5, since a date and time give just one number and noon on day 0 gives 0.5. The
    // last two rows are the first and last dates of the range.
    const DayCase cases[] = {
        {0.0, {1899, 12, 30}, {0, 0}},    {-1.25, {1899, 12, 29}, {6, 0}},
        {1.25, {1899, 12, 31}, {6, 0}},   {45000.5, {2023, 3, 15}, {12, 0}},
        {-657434.0, {100, 1, 1}, {0, 0}}, {2958465.0, {9999, 12, 31}, {0, 0}},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const OleDateTime d = OleDateTime::fromDateTime(c.date, c.time);
        ASSERT_TRUE(d.isValid());
        EXPECT_DOUBLE_EQ(d.dayNumber(), c.day);
        EXPECT_EQ(d.date(), c.date);
        EXPECT_EQ(d.time(), c.time);
    }
}

TEST(OleDateTime, ReadsMillisecondsSince1970LikeTheCalendar)
{
    // Whole seconds either side of 1970, of day 0 and of a day's end, a
    // fraction of a second that must not round up, and the last valid day.
    const qint64 kDay = 86400000;
    const qint64 kDayZero = -25569 * kDay;
    const qint64 cases[] = {0,
                            999,
                            -1,
                            -1000,
                            -1001,
                            kDay - 1,
                            1700000000123,
                            kDayZero,
                            kDayZero + 999,
                            kDayZero - 1,
                            kDayZero - kDay / 4,
                            253402300799999,
                            253402300800000};
    for (const qint64 ms : cases) {
        SCOPED_TRACE(ms);
        const OleDateTime calendar =
            OleDateTime::fromQDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
        const OleDateTime read = OleDateTime::fromMSecsSinceEpoch(ms);
        EXPECT_EQ(read.status(), calendar.status());
        // The last case is the first millisecond of year 10000, where only the status has to
        // agree. The others must give exactly the same number, with no rounding allowance.
        if (calendar.isValid()) {
            EXPECT_EQ(read.dayNumber(), calendar.dayNumber());
        }
    }
}

TEST(OleDateTime, InvalidValuesAndDates)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), 1e9, -1e9};
    for (double b : bad)
        EXPECT_FALSE(OleDateTime(b).isValid()) << b;

    EXPECT_FALSE(OleDateTime(2023, 2, 30).isValid());
    EXPECT_FALSE(OleDateTime(2023, 1, 1, 24, 0, 0).isValid());
    // Year 99 is refused because the range starts at year 100.
    EXPECT_FALSE(OleDateTime(99, 12, 31).isValid());
    EXPECT_TRUE(OleDateTime::null().isNull());
    // Null is a state of its own, but it does not count as valid either.
    EXPECT_FALSE(OleDateTime::null().isValid());
    EXPECT_EQ(OleDateTime::invalid().GetYear(), -1);
}

TEST(OleDateTime, DayArithmeticKeepsTheWallClockTime)
{
    // Across the spring DST change of most zones: still 12:00.
    const OleDateTime start(2026, 3, 20, 12, 0, 0);
    const OleDateTime later = start.addDays(30);
    EXPECT_EQ(later.date(), QDate(2026, 4, 19));
    EXPECT_EQ(later.time(), QTime(12, 0));
    EXPECT_DOUBLE_EQ(later.daysSince(start), 30.0);

    // Across day 0, where the stored fraction changes its sense.
    const OleDateTime before(1899, 12, 29, 18, 0, 0);
    // The start is stored as -1.75. Adding 0.5 to that number would give -1.25, which is 06:00 on
    // the same day and so earlier; the right result is 0.25.
    EXPECT_EQ(before.addMinutes(12 * 60).date(), QDate(1899, 12, 30));
    EXPECT_EQ(before.addMinutes(12 * 60).time(), QTime(6, 0));
    EXPECT_EQ(before.addDays(2).date(), QDate(1899, 12, 31));
    // Plain subtraction would give -0.75, which reads as 18:00 on day 0, while the day before at
    // 06:00 is -1.25.
    EXPECT_EQ(OleDateTime(0.25).addDays(-1).time(), QTime(6, 0));
    EXPECT_EQ(OleDateTime(0.25).addDays(-1).date(), QDate(1899, 12, 29));
    // The stored numbers 0.25 and -1.75 differ by 2, yet only twelve hours lie between the two
    // times.
    EXPECT_NEAR(OleDateTime(0.25).daysSince(before), 0.5, 1e-9);
}

TEST(OleDateTime, OrdersByTimeEvenBeforeDayZero)
{
    // Comparing stored numbers would get the order within a day before day 0 backwards: -1.75 is
    // less than -1.25 but twelve hours later.
    EXPECT_LT(OleDateTime(-1.75), OleDateTime(-1.25).addDays(1)); // 12-29 18:00 < 12-30 06:00
    EXPECT_LT(OleDateTime(-1.25), OleDateTime(-1.75));            // 06:00 before 18:00 same day
    EXPECT_LT(OleDateTime(-0.5), OleDateTime(1.0));
    // Days of the week count from Sunday as 1.
    EXPECT_EQ(OleDateTime(2024, 2, 29).GetDayOfWeek(), 5); // a Thursday
}

} // namespace
