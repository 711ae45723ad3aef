#pragma once

#include "platform/OleDateTime.h"

#include <QString>

// Shared date rules: when a date is usable, how it prints, how two dates
// compare when one is missing, month names. The locale is QLocale()'s, the
// current time comes from UiServices::clock().

/// The current local time minus `minutes` minutes.
OleDateTime MinutesAgo(unsigned minutes);

/// True for a valid date whose year lies in 1971..2299.
bool IsUsableDate(const OleDateTime& date);

/// The date in the locale's short date form with a four-digit year; "-" for
/// an invalid date or one of 1970 or before.
QString FormatDate(const OleDateTime& date);
/// The same date, one space and the locale's time (with seconds, without a
/// zone: the date is wall-clock time); "-" as for `FormatDate`.
QString FormatDateTime(const OleDateTime& date);
/// The date formatted by a strftime-style pattern ("%Y-%m-%d" when empty);
/// "-" unless usable.
QString FormatDatePattern(const OleDateTime& date, const QString& pattern);

/// -1, 0 or 1 as `a` is earlier than, equal to or later than `b` when both
/// are usable; -2 when only `b` is usable (a value appeared), 2 when only
/// `a` is (a value disappeared); 0 when neither is.
int CompareDates(const OleDateTime& a, const OleDateTime& b);

/// 1..12 for a short ("jan") or long ("january") English month name in any
/// case; -1 for anything else, prefixes included.
int MonthFromName(const QString& text);
