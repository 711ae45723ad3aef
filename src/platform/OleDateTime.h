#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

/// An OLE automation date: a day number as a double, day 0 being 1899-12-30
/// at midnight, the fraction the time of day. Before day 0 the fraction still
/// counts forward from midnight (-1.25 is 1899-12-29 06:00).
///
/// Arithmetic works on the wall-clock day number and never through a time
/// zone, so adding 30 days keeps the time of day across a DST change.
class OleDateTime final
{
public:
    enum class Status
    {
        Valid,
        Invalid,
        Null
    };

    /// The valid range of the day number: 100-01-01 to 9999-12-31.
    static constexpr double kMinDate = -657434.0;
    static constexpr double kMaxDate = 2958465.99999999;

    OleDateTime() = default; // a valid day 0
    explicit OleDateTime(double dayNumber);
    OleDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static OleDateTime fromDateTime(const QDate& date, const QTime& time = QTime(0, 0));
    static OleDateTime fromQDateTime(const QDateTime& dt);
    /// The wall-clock time `ms` milliseconds after 1970-01-01 00:00, to the
    /// whole second like fromQDateTime; without the calendar, as the clock
    /// is read for every stored reply.
    static OleDateTime fromMSecsSinceEpoch(qint64 ms);
    static OleDateTime null();
    static OleDateTime invalid();

    Status status() const { return m_status; }
    bool isValid() const { return m_status == Status::Valid; }
    bool isNull() const { return m_status == Status::Null; }
    double dayNumber() const { return m_dt; }

    /// Sets the date part and a midnight time; an impossible date makes it invalid.
    bool SetDate(int year, int month, int day);
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    void setStatus(Status s) { m_status = s; }

    QDate date() const;
    QTime time() const;
    /// Local wall-clock time as a QDateTime without zone arithmetic.
    QDateTime toQDateTime() const;

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 Sunday .. 7 Saturday

    OleDateTime addDays(double days) const;
    OleDateTime addMinutes(double minutes) const;
    /// this - other in days, as a continuous span.
    double daysSince(const OleDateTime& other) const;

    /// The continuous count of days since day 0 (negative dates unfolded).
    double linear() const;
    static OleDateTime fromLinear(double linear);

    bool operator==(const OleDateTime& o) const;
    bool operator<(const OleDateTime& o) const;
    bool operator>(const OleDateTime& o) const { return o < *this; }
    bool operator<=(const OleDateTime& o) const { return !(o < *this); }
    bool operator>=(const OleDateTime& o) const { return !(*this < o); }

private:
    double m_dt = 0.0;
    Status m_status = Status::Valid;
};
