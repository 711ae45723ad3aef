/*
 * Converts between calendar dates and OLE day numbers, and does arithmetic and comparison on them.
 * Calendar input passes through SetDateTime(), while raw numbers pass through the range check in
 * the constructor; both settle the value and its status together. Reading goes the other way
 * through split(), which date() and time() share. Because stored values before day 0 do not run
 * evenly, arithmetic first unfolds them with linear() and folds the result back with fromLinear().
 */
#include "platform/OleDateTime.h"

#include <cmath>

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;

// The finite test comes first for clarity of intent: NaN and the infinities count as out of range,
// like any number beyond the two limits.
bool inRange(double dt)
{
    return std::isfinite(dt) && dt >= OleDateTime::kMinDate && dt <= OleDateTime::kMaxDate;
}

// Splits a stored value into whole days and seconds of the day, rounded to
// the nearest second as the OLE conversions do.
void split(double dt, qint64* days, int* seconds)
{
    // Truncating toward zero keeps the day of a negative value: -1.25 splits into day -1 and 0.25,
    // which is 21600 seconds or 06:00.
    double whole = std::trunc(dt);
    double frac = std::fabs(dt - whole);
    qint64 secs = std::llround(frac * kSecondsPerDay);
    if (secs >= 86400) {
        // Rounding carried into the next day, which lies further from day 0
        // for negative values.
        secs -= 86400;
        whole += dt < 0 ? -1.0 : 1.0;
    }
    *days = static_cast<qint64>(whole);
    *seconds = static_cast<int>(secs);
}

} // namespace

OleDateTime::OleDateTime(double dayNumber) : m_dt(dayNumber)
{
    m_status = inRange(dayNumber) ? Status::Valid : Status::Invalid;
}

OleDateTime::OleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SetDateTime(year, month, day, hour, minute, second);
}

OleDateTime OleDateTime::fromDateTime(const QDate& date, const QTime& time)
{
    OleDateTime d;
    if (!date.isValid() || !time.isValid()) {
        d.m_status = Status::Invalid;
        return d;
    }
    d.SetDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
    return d;
}

OleDateTime OleDateTime::fromQDateTime(const QDateTime& dt)
{
    return fromDateTime(dt.date(), dt.time());
}

OleDateTime OleDateTime::fromMSecsSinceEpoch(qint64 ms)
{
    // Rounded down, before 1970 as after.
    const auto floorDiv = [](qint64 a, qint64 b) { return a / b - (a % b < 0 ? 1 : 0); };
    constexpr qint64 kDaySeconds = qint64(kSecondsPerDay);
    static const qint64 kDaysBefore1970 = kEpoch.daysTo(QDate(1970, 1, 1));
    const qint64 seconds = floorDiv(ms, 1000);
    const qint64 day = floorDiv(seconds, kDaySeconds);
    const qint64 days = day + kDaysBefore1970;
    // Before day 0 the day number counts its time of day the other way.
    if (days < 0)
        return fromQDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    // Flooring keeps this between 0 and 86399. For -1 ms, seconds and day are both -1, so the
    // second of the day is 86399 and the result is 1969-12-31 23:59:59.
    const qint64 secondOfDay = seconds - day * kDaySeconds;
    return OleDateTime(double(days) + double(secondOfDay) / kSecondsPerDay);
}

OleDateTime OleDateTime::null()
{
    OleDateTime d;
    d.m_status = Status::Null;
    return d;
}

OleDateTime OleDateTime::invalid()
{
    OleDateTime d;
    d.m_status = Status::Invalid;
    return d;
}

bool OleDateTime::SetDate(int year, int month, int day)
{
    return SetDateTime(year, month, day, 0, 0, 0);
}

bool OleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    if (year < 100 || year > 9999 || !date.isValid() || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        // A failed set does not keep the earlier value: the number goes back to 0 along with the
        // invalid status.
        m_dt = 0.0;
        m_status = Status::Invalid;
        return false;
    }
    const double days = static_cast<double>(kEpoch.daysTo(date));
    const double frac = (hour * 3600 + minute * 60 + second) / kSecondsPerDay;
    // The fraction moves away from zero on both sides. 1899-12-29 06:00 has days -1 and frac 0.25,
    // so it is stored as -1.25, not -0.75.
    m_dt = days < 0 ? days - frac : days + frac;
    m_status = Status::Valid;
    return true;
}

QDate OleDateTime::date() const
{
    if (!isValid())
        return QDate();
    qint64 days = 0;
    int secs = 0;
    split(m_dt, &days, &secs);
    return kEpoch.addDays(days);
}

// Uses the same rounding as date(), so a carry shows in both: 1.999999 reads as day 2 at 00:00:00.
QTime OleDateTime::time() const
{
    if (!isValid())
        return QTime();
    qint64 days = 0;
    int secs = 0;
    split(m_dt, &days, &secs);
    return QTime(0, 0).addSecs(secs);
}

QDateTime OleDateTime::toQDateTime() const
{
    if (!isValid())
        return QDateTime();
    return QDateTime(date(), time());
}

int OleDateTime::GetYear() const
{
    return isValid() ? date().year() : -1;
}
int OleDateTime::GetMonth() const
{
    return isValid() ? date().month() : -1;
}
int OleDateTime::GetDay() const
{
    return isValid() ? date().day() : -1;
}
int OleDateTime::GetHour() const
{
    return isValid() ? time().hour() : -1;
}
int OleDateTime::GetMinute() const
{
    return isValid() ? time().minute() : -1;
}
int OleDateTime::GetSecond() const
{
    return isValid() ? time().second() : -1;
}

int OleDateTime::GetDayOfWeek() const
{
    // QDate counts Monday 1 .. Sunday 7.
    return isValid() ? date().dayOfWeek() % 7 + 1 : -1;
}

// Mirrors the fraction of a negative value around its whole day: -1.25 has ceiling -1 and becomes
// -0.75, a quarter day after -1. Sums and differences are only right on this scale.
double OleDateTime::linear() const
{
    if (m_dt >= 0)
        return m_dt;
    const double whole = std::ceil(m_dt);
    return whole + (whole - m_dt);
}

OleDateTime OleDateTime::fromLinear(double linear)
{
    if (!std::isfinite(linear))
        return invalid();
    const double day = std::floor(linear);
    const double frac = linear - day;
    // Undoes linear(): -0.75 has floor -1 and fraction 0.25, giving -1.25. The constructor then
    // marks a result outside the valid range as invalid.
    return OleDateTime(day < 0 && frac > 0 ? day - frac : day + frac);
}

// A null or invalid date comes back unchanged, so its status survives arithmetic.
OleDateTime OleDateTime::addDays(double days) const
{
    if (!isValid())
        return *this;
    return fromLinear(linear() + days);
}

OleDateTime OleDateTime::addMinutes(double minutes) const
{
    return addDays(minutes / 1440.0);
}

double OleDateTime::daysSince(const OleDateTime& other) const
{
    return linear() - other.linear();
}

bool OleDateTime::operator==(const OleDateTime& o) const
{
    return m_status == o.m_status && m_dt == o.m_dt;
}

// Compares only the unfolded numbers; the status takes no part, unlike in operator==.
bool OleDateTime::operator<(const OleDateTime& o) const
{
    return linear() < o.linear();
}
