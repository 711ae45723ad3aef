#pragma once

#include <QString>

class OleDateTime;

/// A date as the platform's variant conversion writes it, in the locale of
/// QLocale(): the short date alone when the time is midnight, the time alone
/// (with seconds) when the date part is day 0 (30 Dec 1899), else the date, a
/// space and the time. Years are always written with four digits. An
/// invalid date gives "".
QString VariantDateText(const OleDateTime& date);
