/*
 * Checks LocaleDateWriter against QLocale::toString by formatting the same dates and times with
 * both, for each locale, format and value, and expecting equal text.
 */
#include "foundation/LocaleDateWriter.h"
#include "foundation/VariantDateText.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Every locale Qt knows, with the formats dates are written in and a few
// that only partly take the direct way: each value comes out as
// QLocale::toString writes it.
TEST(LocaleDateWriter, WritesAsTheLocaleDoesInEveryLocale)
{
    // These cover one-digit and two-digit days and months, a leap day, a year of three digits and
    // a year before 1900.
    const QDate dates[] = {QDate(2026, 6, 1), QDate(1999, 12, 31), QDate(2000, 2, 29),
                           QDate(999, 1, 5), QDate(1899, 12, 30)};
    // These sit on the edges of the 12-hour clock: 0:00 and 12:00 both show the hour as 12 and
    // differ only in the AM or PM text.
    const QTime times[] = {QTime(0, 0),  QTime(0, 5, 9),  QTime(11, 59, 59),
                           QTime(12, 0), QTime(13, 2, 3), QTime(23, 59, 59)};
    const QString fixedFormats[] = {
        QStringLiteral("d MMM yyyy"), QStringLiteral("dd.MM.yyyy"), QStringLiteral("h:mm:ss AP"),
        QStringLiteral("hh:mm ap"),   QStringLiteral("a h"),        QStringLiteral("dddd d"),
        QStringLiteral("'at' HH:mm"), QStringLiteral("yy-M-d"),     QStringLiteral("MMMM yyyy"),
    };
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // An empty list would let the loops below pass without comparing anything.
    ASSERT_FALSE(locales.isEmpty());
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        QStringList formats = {ShortDateFormatWithFullYear(locale), TimeFormatWithoutZone(locale)};
        for (const QString& format : fixedFormats)
            formats << format;
        for (const QString& format : std::as_const(formats)) {
            SCOPED_TRACE(format.toStdString());
            // One writer serves all dates and times of a format, so a value that changed the
            // writer's state would spoil a later comparison.
            const LocaleDateWriter writer(locale, format);
            for (const QDate date : dates)
                ASSERT_EQ(writer.text(date), locale.toString(date, format));
            for (const QTime time : times)
                ASSERT_EQ(writer.text(time), locale.toString(time, format));
        }
    }
}

} // namespace
