#pragma once

#include <QString>

/// A time stamp of a registrar reply, seconds since 1 January 1970, as the
/// local date in the form "05-Mar-2026" (English month names, since the
/// whois parser reads the text); "-" for a date in 1970 or earlier, beyond
/// 2299 or not a number.
QString FormatApiTimestamp(const QString& seconds);
