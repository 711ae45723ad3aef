#pragma once

#include "platform/OleDateTime.h"

#include <QString>
#include <QStringView>

/// The order of day and month that a caller keeps for a source of dates:
/// "ddmm" (day first) or "mmdd" (month first), in any case; any other text
/// leaves the order open.
using DateOrderHint = QString;

/// Reads a free-form date of a whois reply, a registrar reply or a stored
/// text: numeric forms in either day/month order, month names, ordinal
/// suffixes ("5th"), ISO forms with a time, and the compact yyyymmdd form.
///
/// When the two day/month numbers settle the order (one exceeds 12), `hint`
/// is overwritten with the order found; otherwise `hint` decides, and without
/// a hint a year-first date is read month first.
///
/// Returns true when `result` holds a valid date (at midnight). An empty or
/// blank text returns false and leaves `result` untouched; any other text
/// without a date leaves it null, or invalid for an impossible calendar date.
bool ParseDate(QStringView text, OleDateTime& result, DateOrderHint& hint);
