#include "foundation/VariantDateText.h"

#include "platform/OleDateTime.h"

#include <QLocale>

#include <optional>
#include <utility>

namespace {

// The locale's time with seconds, without the time-zone name that Qt's long
// form adds: the value is a wall-clock time of no zone.
QString timeFormat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

} // namespace

QString ShortDateFormatWithFullYear(const QLocale& locale)
{
    // Asked for every date written: the locale's format is made again only
    // when the locale changes.
    thread_local std::optional<std::pair<QLocale, QString>> kept;
    if (kept && kept->first == locale)
        return kept->second;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    kept.emplace(locale, format);
    return format;
}

QString VariantDateText(const OleDateTime& date)
{
    if (!date.isValid())
        return QString();
    const QLocale locale;
    const QDate day = date.date();
    const QTime time = date.time();
    if (day == QDate(1899, 12, 30))
        return locale.toString(time, timeFormat(locale));
    if (time == QTime(0, 0))
        return locale.toString(day, ShortDateFormatWithFullYear(locale));
    return locale.toString(day, ShortDateFormatWithFullYear(locale)) + QLatin1Char(' ') +
           locale.toString(time, timeFormat(locale));
}
