#include "foundation/DateHelpers.h"

#include "foundation/TextHelpers.h"
#include "foundation/VariantDateText.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

#include <QByteArray>
#include <QLocale>

#include <ctime>
#include <vector>

namespace {

constexpr int kFirstUsableYear = 1971;
constexpr int kLastUsableYear = 2299;

const char16_t* const kShortMonths[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                        u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
const char16_t* const kLongMonths[] = {u"january",   u"february", u"march",    u"april",
                                       u"may",       u"june",     u"july",     u"august",
                                       u"september", u"october",  u"november", u"december"};

/// A day worth printing: a calendar date after 1970 (a zero or default
/// date never prints as a date).
bool isPrintable(QDate day)
{
    return day.isValid() && day.year() >= kFirstUsableYear;
}

} // namespace

OleDateTime MinutesAgo(unsigned minutes)
{
    return UiServices::clock().now().addMinutes(-static_cast<double>(minutes));
}

bool IsUsableDate(const OleDateTime& date)
{
    if (!date.isValid())
        return false;
    // Well inside the years or far outside them (an empty cell reads as day
    // 0) the day number decides alone (a pass over every row asks this per
    // row); near the edges the calendar date decides.
    static const double firstDay = OleDateTime(kFirstUsableYear, 1, 1).dayNumber();
    static const double endDay = OleDateTime(kLastUsableYear + 1, 1, 1).dayNumber();
    if (date.dayNumber() >= firstDay && date.dayNumber() < endDay - 1)
        return true;
    if (date.dayNumber() < firstDay - 2 || date.dayNumber() >= endDay + 2)
        return false;
    const QDate d = date.date();
    return d.isValid() && d.year() >= kFirstUsableYear && d.year() <= kLastUsableYear;
}

QString FormatDate(const OleDateTime& date)
{
    const QDate day = date.date();
    if (!isPrintable(day))
        return QStringLiteral("-");
    return ShortDateText(QLocale(), day);
}

QString FormatDateTime(const OleDateTime& date)
{
    const QDate day = date.date();
    if (!isPrintable(day))
        return QStringLiteral("-");
    const QLocale locale;
    return locale.toString(day, ShortDateFormatWithFullYear(locale)) + QLatin1Char(' ') +
           locale.toString(date.time(), TimeFormatWithoutZone(locale));
}

QString FormatDatePattern(const OleDateTime& date, const QString& pattern)
{
    if (!IsUsableDate(date))
        return QStringLiteral("-");
    const QDate d = date.date();
    const QTime t = date.time();
    std::tm tm{};
    tm.tm_year = d.year() - 1900;
    tm.tm_mon = d.month() - 1;
    tm.tm_mday = d.day();
    tm.tm_hour = t.hour();
    tm.tm_min = t.minute();
    tm.tm_sec = t.second();
    tm.tm_wday = d.dayOfWeek() % 7; // Sunday 0
    tm.tm_yday = d.dayOfYear() - 1;
    tm.tm_isdst = -1;
    const QByteArray format =
        (pattern.isEmpty() ? QStringLiteral("%Y-%m-%d") : pattern).toLocal8Bit();
    // strftime reports 0 both for a small buffer and for an empty result, so
    // the buffer grows a few times and an empty text is accepted after that.
    for (size_t size = 64 + static_cast<size_t>(format.size()) * 4; size <= 65536; size *= 4) {
        std::vector<char> buffer(size);
        const size_t n = std::strftime(buffer.data(), buffer.size(), format.constData(), &tm);
        if (n > 0)
            return QString::fromLocal8Bit(buffer.data(), static_cast<qsizetype>(n));
    }
    return {};
}

int CompareDates(const OleDateTime& a, const OleDateTime& b)
{
    const bool aUsable = IsUsableDate(a);
    const bool bUsable = IsUsableDate(b);
    if (aUsable && bUsable)
        return a < b ? -1 : (b < a ? 1 : 0);
    if (bUsable)
        return -2;
    if (aUsable)
        return 2;
    return 0;
}

int MonthFromName(const QString& text)
{
    for (int i = 0; i < 12; ++i)
        if (EqualsNoCase(text, kShortMonths[i]))
            return i + 1;
    for (int i = 0; i < 12; ++i)
        if (EqualsNoCase(text, kLongMonths[i]))
            return i + 1;
    return -1;
}
