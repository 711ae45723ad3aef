/*
 * Strips a set of characters from both ends by moving two indexes inward.
 */
#include "lookup/TrimCharacters.h"

QString TrimCharacters(const QString& text, QStringView characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text[start]))
        ++start;
    // Stops at `start`, so text made only of such characters gives an empty string.
    while (end > start && characters.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}
