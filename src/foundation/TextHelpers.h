#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Text helpers shared by the parsers, the views and the settings code.

/// Position of the first occurrence of `needle` in `text` at or after `from`,
/// letters compared without regard to case; -1 when absent. The one
/// case-insensitive search of the tree.
qsizetype IndexOfNoCase(QStringView text, QStringView needle, qsizetype from = 0);
/// True when `text` contains `needle` without regard to case.
bool ContainsNoCase(QStringView text, QStringView needle);
/// True when both texts are equal without regard to case.
bool EqualsNoCase(QStringView a, QStringView b);
/// True when both texts are equal; texts sharing their characters (copies
/// of one text, or one kept key passed again) are told so without reading
/// them.
inline bool SameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}
/// True when every character is ASCII and none is an upper-case letter: the
/// text is its own lower-case and case-folded form.
bool IsFoldedAscii(QStringView text);

/// Every run of two or more spaces becomes one space.
void CollapseSpaces(QString& text);
/// Punctuation becomes spaces, runs of spaces collapse, and white space is
/// trimmed at both ends.
void PunctuationToSpaces(QString& text);
/// The whois profile name made of the user's "Custom Whois Profile" text:
/// slashes and backslashes become spaces, then punctuation is dropped as by
/// PunctuationToSpaces. Empty when nothing usable is left.
QString CleanWhoisProfileName(const QString& text);

/// Keeps only ASCII letters (in their case), digits, "-" and "."; then trims
/// "-" from both ends. Turns a typed name into a domain label.
void MakeDomainLabel(QString& text);

/// True when the text is non-empty and made of the digits 0-9 only.
bool IsAllDigits(QStringView text);
/// True for 10 to 15 characters (an optional leading "+" included) of which
/// all but that "+" are digits, "-" or ".".
bool IsPhoneNumber(QStringView text);
/// How often `ch` occurs in the text.
qsizetype CountChar(QStringView text, QChar ch);
/// "r,g,b" (spaces allowed, empty parts skipped) as red + green * 256 +
/// blue * 65536, each part cut to its low 8 bits; `defaultColor` unless
/// there are exactly three parts.
quint32 ParseRgbColor(const QString& text, quint32 defaultColor);
/// `count` characters of a-z and 0-9. The generator is seeded from the clock's
/// current second at every call, so two calls within one second agree.
QString RandomString(int count);

/// How MatchText compares.
enum class MatchMode
{
    Contains = 0,      ///< the needle occurs in the text
    EndsWith = 1,      ///< the second text ends with the needle
    StartsWith = 2,    ///< the text begins with the needle
    LengthCompare = 3, ///< the second text's length against the number
};
/// The predicate of a whois token rule. Contains, EndsWith and StartsWith
/// ignore case; LengthCompare compares the length of `secondText` with
/// `number` by `op` ("=", "<" or ">", anything else is false). An unknown
/// mode is false.
bool MatchText(MatchMode mode, int number, QChar op, const QString& text, const QString& secondText,
               const QString& needle);

/// Index of the first entry equal to `text` without regard to case, or -1.
qsizetype FindStringNoCase(const QString& text, const QStringList& list);
/// Index of the first entry that begins with `prefix` (case respected), or -1;
/// -1 as well for a null prefix.
qsizetype FindStringPrefix(const QString& prefix, const QStringList& list);
/// Appends `text` unless an entry equal without regard to case exists.
/// Returns whether it appended.
bool AddStringIfAbsent(const QString& text, QStringList& list);
/// Removes the first entry equal to `text` without regard to case. Returns
/// whether one was removed.
bool RemoveStringNoCase(const QString& text, QStringList& list);
