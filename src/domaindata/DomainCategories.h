#pragma once

#include <QString>

/// The flag column of a category: the name with runs of spaces collapsed,
/// trimmed, between "[" and "]".
QString MakeCategoryColumnName(const QString& category);

/// Cleans a category name typed by the user: collapses runs of spaces and
/// removes every character that is not a letter, a digit, a space, "-" or
/// "_". True when anything was removed that way.
bool RemoveInvalidCategoryChars(QString& name);
