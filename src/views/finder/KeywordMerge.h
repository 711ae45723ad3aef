#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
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

    /// Most names one merge may make: every name is kept until the list is
    /// sorted and handed on, so more would not fit in memory.
    static constexpr std::uint64_t kMaxNames = 5'000'000;

    /// The number of names Merge makes (repeats counted), saturating at the
    /// largest 64-bit value.
    static std::uint64_t CountNames(const std::array<QStringList, 3>& lists, bool hyphens);
    /// Why a merge of that many names is refused ("" when it may run).
    static QString RefusalText(std::uint64_t count);

    /// The names, unsorted and with repeats (the caller sorts).
    static QStringList Merge(std::array<QStringList, 3> lists, bool hyphens,
                             const AfterWord& afterWord = {});
};
