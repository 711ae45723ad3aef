#pragma once

#include <QtGlobal>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

/// The order in which ShellSort (CSortableObArray.h) leaves elements, found
/// in about n log n. Equal elements end where the shell sort's exact swaps
/// leave them, which depends only on how the elements rank: with no two
/// elements equal that is plain ascending order; otherwise the gap passes are
/// replayed on the ranks alone, each pass being a stable sort of every
/// gap-th element.

/// Replays the shell sort on `ranks` (element i has rank ranks[i]) and
/// returns the element indexes in the order it leaves them.
std::vector<quint32> ShellSortOrderOfRanks(const std::vector<quint32>& ranks);

namespace detail {
/// The same, with a pass giving up insertion for stable sorts once it has
/// shifted more than `insertionBudget` elements; without one, the budget
/// suits the number of ranks.
std::vector<quint32> ShellSortOrderOfRanks(const std::vector<quint32>& ranks,
                                           std::optional<size_t> insertionBudget);
} // namespace detail

/// From element indexes in ascending order among which at least two are
/// equal, where `tied(i)` says whether ascending[i] equals ascending[i - 1],
/// the shell sort's order. Callers look for the tie themselves: without one
/// the order is `ascending` itself, and the ranks written here (all over a
/// large column) would serve nothing.
template <typename Tied>
std::vector<quint32> ShellSortOrderFromAscending(const std::vector<quint32>& ascending, Tied tied)
{
    std::vector<quint32> ranks(ascending.size());
    quint32 rank = 0;
    for (size_t i = 0; i < ascending.size(); ++i) {
        if (i > 0 && !tied(i))
            ++rank;
        ranks[ascending[i]] = rank;
    }
    return ShellSortOrderOfRanks(ranks);
}

/// The order ShellSort leaves `count` elements in when `less(a, b)` (on
/// element indexes, a strict weak order) is true exactly where its callback
/// would move element a in front of element b.
template <typename Less> std::vector<quint32> ShellSortOrder(size_t count, Less less)
{
    std::vector<quint32> ascending(count);
    std::iota(ascending.begin(), ascending.end(), quint32{0});
    std::sort(ascending.begin(), ascending.end(), less);
    const auto tied = [&](size_t i) { return !less(ascending[i - 1], ascending[i]); };
    for (size_t i = 1; i < ascending.size(); ++i) {
        if (tied(i))
            return ShellSortOrderFromAscending(ascending, tied);
    }
    return ascending;
}
