#include "foundation/ShellSortOrder.h"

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
        for (; i >= gap && rankOf(item) < rankOf(items[i - gap]); i -= gap)
            items[i] = items[i - gap];
        items[i] = item;
        shifted += (j - i) / gap;
        if (shifted > budget)
            return false;
    }
    return true;
}

// The same pass as a stable sort of each run of gap-th elements. A run whose
// front part the insertion pass already sorted ends the same, as stable
// sorting keeps that part's equal elements in their order.
void stablePass(std::vector<Item>& items, size_t gap)
{
    std::vector<Item> run;
    for (size_t start = 0; start < gap && start < items.size(); ++start) {
        run.clear();
        for (size_t i = start; i < items.size(); i += gap)
            run.push_back(items[i]);
        std::stable_sort(run.begin(), run.end(),
                         [](Item a, Item b) { return rankOf(a) < rankOf(b); });
        size_t i = start;
        for (const Item item : run) {
            items[i] = item;
            i += gap;
        }
    }
}

} // namespace

std::vector<quint32> ShellSortOrderOfRanks(const std::vector<quint32>& ranks)
{
    std::vector<Item> items(ranks.size());
    for (size_t i = 0; i < ranks.size(); ++i)
        items[i] = (Item{ranks[i]} << 32) | i;
    const size_t n = items.size();
    size_t gap = 1;
    while (gap * 3 + 1 < n)
        gap = gap * 3 + 1;
    // Once in order, the remaining passes move nothing.
    for (; gap > 0 && !ascendingByRank(items); gap /= 3) {
        // Insertion is quickest on a pass that moves little; one that moves
        // much is finished by stable sorts, which bound its cost.
        if (!insertionPass(items, gap, 2 * n))
            stablePass(items, gap);
    }
    std::vector<quint32> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = static_cast<quint32>(items[i]);
    return order;
}
