#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Element comparisons for sorting and searching lists: negative when the
// first sorts first.

int CompareStringsNoCase(const QString& a, const QString& b);
int CompareStringsNoCaseReversed(const QString& a, const QString& b);
/// By UTF-16 code unit; -1, 0 or 1.
int CompareStringsOrdinal(const QString& a, const QString& b);
/// Fewer words first (CountWords).
int CompareWordCount(const QString& a, const QString& b);
int CompareWordCountReversed(const QString& a, const QString& b);
int CompareUInt(unsigned int a, unsigned int b);
int CompareUIntReversed(unsigned int a, unsigned int b);
/// Shorter first, lengths counted up to 256 characters.
int CompareLength(const QString& a, const QString& b);
int CompareLengthReversed(const QString& a, const QString& b);

/// Appends every non-empty piece of the text between characters of the
/// delimiter set; the list is not emptied first. The list's count after.
int SplitString(QStringView text, QStringList& list, QStringView delimiters);
/// Sorts (by code unit with `ordinal`, else without regard to case) and
/// removes the entries equal to their neighbour by the same rule; the count.
int SortUnique(bool ordinal, QStringList& list);
/// Inserts a text into a list sorted without regard to case unless an equal
/// entry exists. The index of the equal entry, or the bitwise complement of
/// the insert position.
int InsertSorted(const QString& text, QStringList& list);
/// Sorts by length, shorter first with the flag; the count.
int SortByLength(QStringList& list, bool shorterFirst);
/// Words among the first 256 characters: 1 plus the spaces followed by a
/// non-space, neither at the very start nor before the last character.
int CountWords(QStringView text);
