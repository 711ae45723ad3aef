#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

/// Merges up to three word lists into candidate names: every concatenation,
/// in list order, of one word from each of one, two or three different
/// lists, and with hyphens also the hyphenated form of every concatenation
/// of two or three words. Empty lists close up, so the first non-empty list
/// leads.
class KeywordMerge final
{
public:
    /// The words of a list text: split at line ends, tabs and the
    /// punctuation a word list may use; blanks stay inside words, empty
    /// pieces are skipped, nothing is trimmed.
    static QStringList SplitWordList(const QString& text);

    /// Called after each word of the leading list with its index and the
    /// list's size; returning false stops the merge.
    using AfterWord = std::function<bool(int index, int count)>;

    /// The names, unsorted and with repeats (the caller sorts).
    static QStringList Merge(std::array<QStringList, 3> lists, bool hyphens,
                             const AfterWord& afterWord = {});
};
