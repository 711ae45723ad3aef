#pragma once

#include <QStringView>

// Cutting pieces of whois texts without copying them.

/// True when the character is one of the few of `set`; inline, as it is
/// asked for every character of a reply.
inline bool IsOneOf(QChar c, QStringView set)
{
    for (const QChar member : set)
        if (member == c)
            return true;
    return false;
}

/// The text without the characters of `set` at its start.
QStringView TrimLeadingChars(QStringView text, QStringView set);
/// The text without the characters of `set` at its end.
QStringView TrimTrailingChars(QStringView text, QStringView set);
/// The text without the characters of `set` at either end.
QStringView TrimChars(QStringView text, QStringView set);
/// The position of the first CR or LF at or after `from`; -1 when none.
qsizetype IndexOfLineBreak(QStringView text, qsizetype from = 0);
/// The position of the first two line feeds in a row; -1 when none.
qsizetype IndexOfBlankLine(QStringView text);
