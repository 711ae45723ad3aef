#pragma once

#include "platform/OleDateTime.h"

class OleVariant;

/// A cell read as a date, as the platform's variant conversion does it: a
/// date directly, a number as a day number, an empty cell as day 0, a text
/// in the form the variant conversion writes (or ISO 8601). Anything else,
/// and a value outside the date range, gives an invalid date.
OleDateTime CellDate(const OleVariant& value);
