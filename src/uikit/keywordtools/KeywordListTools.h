#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The editing tools of a keyword list: each works on a list of phrases
// (words separated by spaces) on the user-interface thread, shows the
// progress window while it works and stops at the next entry when the user
// cancels, keeping what it did so far. Tools that take words return at once
// for an empty list or when no word is given.
//
// Positions are those of WordPosition: 0 at start, 1 at end, 2 in the
// middle, 3 anywhere, 4 at start or end.

/// The most entries a tool may leave in a keyword list. Tools that multiply
/// a list count their result first and refuse beyond this.
inline constexpr quint64 kMaxKeywordListEntries = 2'000'000;

/// The message shown when a tool would make more entries than a list holds.
QString KeywordListTooLargeText(quint64 resultCount);

/// Appends every non-empty token of `text` between delimiter characters.
/// Always shows the progress window. The list's new count.
int SplitStringWithProgress(QStringView text, QStringList& list, QStringView delimiters);
/// Removes the characters of the set from both ends of every entry.
int TrimEntries(QStringList& list, QStringView characters);
/// Removes characters of the set at a position; a set of 1,000 or more
/// characters changes nothing.
int RemoveCharacters(QStringList& list, QStringView characters, int position);
/// Every run of spaces among the first 256 characters becomes one space.
int CollapseSpaces(QStringList& list);
/// Every run of equal characters among the first 256 becomes one.
int CollapseRepeatedCharacters(QStringList& list);
/// Removes the entries in which one of the words (lines of `words`) stands
/// at the position; only a word's first occurrence counts. The new count.
int RemoveEntriesContaining(QStringList& list, const QString& words, int position);
/// Removes the words (lines of `words`) from each entry at the position.
int RemoveSubstrings(QStringList& list, const QString& words, int position);
/// Trims quotes, brackets and blanks from the ends, then puts pair[0]
/// before and pair[1] after each entry.
int WrapEntries(QStringList& list, QStringView pair);
/// For each entry, from the last, appends one entry per word (lines of
/// `words`, spaces kept): the word before the entry with position 0, after
/// it otherwise. With `replace` the source entry goes. The new count, or -1
/// (nothing changed) when the result would exceed kMaxKeywordListEntries.
int AppendWords(QStringList& list, const QString& words, int position, bool replace);
/// The count AppendWords would leave, counted in 64 bits.
quint64 AppendWordsResultCount(const QStringList& list, const QString& words, bool replace);
/// 0 lower case, 1 upper case, 2 title case of the first 256 characters.
int ChangeCase(QStringList& list, int mode);
/// Removes entries whose trimmed word count is less than (comparison 0),
/// equal to (1) or more than (2) n. The new count.
int RemoveByWordCount(QStringList& list, int n, int comparison);
/// Replaces every occurrence of `find` (letter case counts).
int ReplaceInEntries(const QString& find, const QString& replace, QStringList& list);
/// Appends a replaced copy of every entry in which something was replaced.
/// The new count, or -1 (nothing changed) when the list would grow too large.
int AddReplacedCopies(QStringList& list, const QString& find, const QString& replace);
/// Each entry followed by the separator. The length of `out`.
qsizetype JoinStringsWithProgress(const QStringList& list, QString& out, const QString& separator);

/// The kinds of misspelling AddMisspellings makes.
struct MisspellKinds
{
    bool missing = true;
    bool swapped = true;
    bool duplicate = true;
    bool qwerty = true;
};
/// Appends the misspellings of a word (letters and digits among its first
/// 256 characters); the number appended.
int AddMisspellings(QStringList& list, const QString& word, const MisspellKinds& kinds);
/// How many entries AddMisspellings would append for the word.
quint64 MisspellingCount(const QString& word, const MisspellKinds& kinds);
/// Appends the misspellings of every entry present before the call. The
/// number appended, or -1 (nothing changed) when the list would grow too
/// large.
int MisspellEntries(QStringList& list, const MisspellKinds& kinds);
/// Appends every ordering of the words joined by single spaces; the count.
int AddPermutations(const QStringList& words, QStringList& list);
/// Replaces each entry of 7 words or fewer by every ordering of its words;
/// longer entries stay, entries without words go. The new count, or -1
/// (nothing changed) when the result would be too large.
int RecombineWords(QStringList& list);
/// The count RecombineWords would leave, counted in 64 bits.
quint64 RecombineResultCount(const QStringList& list);
/// Removes the entries at the given rows (in any order) in one pass.
void RemoveEntriesAt(QStringList& list, const QList<int>& rows);
/// The word count of the text trimmed of white space at both ends.
int CountWordsTrimmed(const QString& text);
/// The words of a text split on CR, LF and tab.
QStringList SplitToolWords(const QString& text);
