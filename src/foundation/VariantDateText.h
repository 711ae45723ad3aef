#pragma once

#include <QDate>
#include <QString>

class OleDateTime;
class QLocale;

/// A date as the platform's variant conversion writes it, in the locale of
/// QLocale(): the short date alone when the time is midnight, the time alone
/// (with seconds) when the date part is day 0 (30 Dec 1899), else the date, a
/// space and the time. Years are always written with four digits. An
/// invalid date gives "".
QString VariantDateText(const OleDateTime& date);

/// The locale's short date format with a four-digit year: a two-digit year
/// would make 1926 and 2026 read alike.
QString ShortDateFormatWithFullYear(const QLocale& locale);

/// The locale's long time format without its time-zone field: stored dates
/// are wall-clock times and carry no zone.
QString TimeFormatWithoutZone(const QLocale& locale);

/// The date in the locale's short format with a four-digit year, as
/// QLocale::toString writes it.
QString ShortDateText(const QLocale& locale, QDate date);
