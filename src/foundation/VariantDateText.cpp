#include "foundation/VariantDateText.h"

#include "foundation/LocaleDateWriter.h"
#include "platform/OleDateTime.h"

#include <QLocale>

#include <optional>
#include <utility>

namespace {

/// The writers of the locale's short date and time: every date written asks
/// for them, so they are made again only when the locale changes.
struct Writers
{
    QLocale locale;
    LocaleDateWriter date;
    LocaleDateWriter time;
    /// The last date and time written, with its text: the lookup time of a
    /// row is written again for its alert, and rows looked up in the same
    /// second show the same text.
    QDate lastDay;
    QTime lastTime;
    QString lastText;
};

Writers& writersFor(const QLocale& locale)
{
    thread_local std::optional<Writers> kept;
    if (!kept || kept->locale != locale)
        kept.emplace(Writers{locale, LocaleDateWriter(locale, ShortDateFormatWithFullYear(locale)),
                             LocaleDateWriter(locale, TimeFormatWithoutZone(locale)), QDate(),
                             QTime(), QString()});
    return *kept;
}

} // namespace

QString ShortDateText(const QLocale& locale, QDate date)
{
    return writersFor(locale).date.text(date);
}

QString TimeFormatWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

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
    Writers& writers = writersFor(QLocale());
    const QDate day = date.date();
    const QTime time = date.time();
    if (day == QDate(1899, 12, 30))
        return writers.time.text(time);
    if (time == QTime(0, 0))
        return writers.date.text(day);
    if (day != writers.lastDay || time != writers.lastTime) {
        writers.lastText = writers.date.text(day) + QLatin1Char(' ') + writers.time.text(time);
        writers.lastDay = day;
        writers.lastTime = time;
    }
    return writers.lastText;
}
