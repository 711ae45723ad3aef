#include "foundation/ShellSortOrder.h"

#include <array>

namespace {

// An element as the replay moves it: its rank in the high half, its index in
// the low half.
using Item = quint64;

quint32 rankOf(Item item)
{
    return static_cast<quint32>(item >> 32);
}

bool ascendingByRank(const std::vector<Item>& items)
{
    for (size_t i = 1; i < items.size(); ++i) {
        if (rankOf(items[i]) < rankOf(items[i - 1]))
            return false;
    }
    return true;
}

// One pass of the shell sort with gap `gap`, in its own order of steps,
// until it has shifted more than `budget` elements. Returns whether it ran
// to the end.
bool insertionPass(std::vector<Item>& items, size_t gap, size_t budget)
{
    size_t shifted = 0;
    for (size_t j = gap; j < items.size(); ++j) {
        const Item item = items[j];
        size_t i = j;
        for (; i >= gap && rankOf(item) < rankOf(items[i - gap]); i -= gap, ++shifted)
            items[i] = items[i - gap];
        items[i] = item;
        if (shifted > budget)
            return false;
    }
    return true;
}

// Sorts a run stably by rank. Where the ranks are no more than the run's
// elements (many equal ones, as a column of few values gives) they are
// counted instead of compared, in time linear in the run.
void sortRun(std::vector<Item>& run, std::vector<Item>& spare, std::vector<quint32>& counts,
             size_t rankCount)
{
    if (rankCount > run.size()) {
        std::stable_sort(run.begin(), run.end(),
                         [](Item a, Item b) { return rankOf(a) < rankOf(b); });
        return;
    }
    counts.assign(rankCount, 0);
    for (const Item item : run)
        ++counts[rankOf(item)];
    quint32 start = 0;
    for (quint32& count : counts) {
        const quint32 next = start + count;
        count = start;
        start = next;
    }
    spare.resize(run.size());
    for (const Item item : run)
        spare[counts[rankOf(item)]++] = item;
    run.swap(spare);
}

// The same pass as a stable sort of each run of gap-th elements. A run whose
// front part the insertion pass already sorted ends the same, as stable
// sorting keeps that part's equal elements in their order.
//
// Runs that start next to each other are taken together, so that each piece
// of memory read or written serves all of them instead of one: a large
// replay no longer reads the whole array once per run.
void stablePass(std::vector<Item>& items, size_t gap, size_t rankCount)
{
    constexpr size_t kRunsTogether = 16;
    std::vector<Item> spare;
    std::vector<quint32> counts;
    std::array<std::vector<Item>, kRunsTogether> runs;
    const size_t n = items.size();
    for (size_t first = 0; first < gap && first < n; first += kRunsTogether) {
        const size_t width = std::min(kRunsTogether, gap - first);
        for (std::vector<Item>& run : runs)
            run.clear();
        for (size_t at = first; at < n; at += gap) {
            for (size_t w = 0; w < width && at + w < n; ++w)
                runs[w].push_back(items[at + w]);
        }
        for (size_t w = 0; w < width; ++w)
            sortRun(runs[w], spare, counts, rankCount);
        std::array<size_t, kRunsTogether> taken{};
        for (size_t at = first; at < n; at += gap) {
            for (size_t w = 0; w < width && at + w < n; ++w)
                items[at + w] = runs[w][taken[w]++];
        }
    }
}

} // namespace

std::vector<quint32> ShellSortOrderOfRanks(const std::vector<quint32>& ranks)
{
    return detail::ShellSortOrderOfRanks(ranks, std::nullopt);
}

std::vector<quint32> detail::ShellSortOrderOfRanks(const std::vector<quint32>& ranks,
                                                   std::optional<size_t> insertionBudget)
{
    // The large arrays here are written once each, not cleared first.
    std::vector<Item> items;
    items.reserve(ranks.size());
    size_t rankCount = 0;
    for (size_t i = 0; i < ranks.size(); ++i) {
        items.push_back((Item{ranks[i]} << 32) | i);
        rankCount = std::max<size_t>(rankCount, size_t{ranks[i]} + 1);
    }
    const size_t n = items.size();
    size_t gap = 1;
    while (gap * 3 + 1 < n)
        gap = gap * 3 + 1;
    // Ranks as few as a flag's or a status's are counted in one sweep, so
    // a pass gives up insertion soon; with more ranks the runs are sorted by
    // comparison, and insertion stays the quicker way well beyond a couple
    // of shifts an element (several million shifts cost less than stably
    // sorting the runs of a large table once insertion is abandoned).
    constexpr size_t kFewRanks = 64;
    const size_t budget = insertionBudget.value_or(rankCount <= kFewRanks ? 2 * n : 8 * n);
    // Once in order, the remaining passes move nothing.
    for (; gap > 0 && !ascendingByRank(items); gap /= 3) {
        // Insertion is quickest on a pass that moves little; one that moves
        // much is finished by stable sorts, which bound its cost.
        if (!insertionPass(items, gap, budget))
            stablePass(items, gap, rankCount);
    }
    std::vector<quint32> order;
    order.reserve(n);
    for (const Item item : items)
        order.push_back(static_cast<quint32>(item));
    return order;
}
