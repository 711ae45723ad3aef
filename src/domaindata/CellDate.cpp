/*
 * Turns a cell value into a date by its variant type: dates and numbers pass one range check,
 * texts go through a series of parsers, and what none accepts becomes the invalid date.
 */
#include "domaindata/CellDate.h"

#include "foundation/OleVariant.h"
#include "foundation/VariantDateText.h"

#include <QLocale>

#include <cmath>

namespace {

OleDateTime fromDayNumber(double day)
{
    // NaN compares false with both bounds, so the range tests alone would let it through.
    if (!std::isfinite(day) || day < OleDateTime::kMinDate || day > OleDateTime::kMaxDate)
        return OleDateTime::invalid();
    return OleDateTime(day);
}

// The text forms of a date: those the variant conversion writes in the
// current locale, then ISO 8601.
OleDateTime fromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return OleDateTime::invalid();
    const QLocale locale;
    const QString dateFormat = ShortDateFormatWithFullYear(locale);
    const QString timeFormat = TimeFormatWithoutZone(locale);

    const QDateTime both = locale.toDateTime(trimmed, dateFormat + QLatin1Char(' ') + timeFormat);
    if (both.isValid())
        return OleDateTime::fromDateTime(both.date(), both.time());
    const QDate day = locale.toDate(trimmed, dateFormat);
    if (day.isValid())
        return OleDateTime::fromDateTime(day);
    const QTime time = locale.toTime(trimmed, timeFormat);
    // A time alone is placed on day 0, 30 December 1899, so 06:00 becomes 0.25.
    if (time.isValid())
        return OleDateTime::fromDateTime(QDate(1899, 12, 30), time);
    // An offset in the text is not applied; the date and time are kept as written.
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (iso.isValid())
        return OleDateTime::fromDateTime(iso.date(), iso.time());
    return OleDateTime::invalid();
}

} // namespace

OleDateTime CellDate(const OleVariant& value)
{
    switch (value.vt()) {
    case VT_DATE:
        return fromDayNumber(value.doubleValue());
    case VT_EMPTY:
        return OleDateTime();
    case VT_BSTR:
        return fromText(value.textValue());
    default:
        break;
    }
    // Other types count as day numbers if they convert: 1.5 is noon on 31 December 1899.
    double number = 0;
    if (value.toNumber(&number))
        return fromDayNumber(number);
    return OleDateTime::invalid();
}
