#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

/// Shell sort of an array in place with the gaps 1, 4, 13, 40, ... (each
/// three times the last plus one), largest first. `later_first(later,
/// earlier)` returns a negative number when the later element must move in
/// front of the earlier one. Not stable: the order of equal elements is the
/// one this exact sequence of swaps leaves, which callers rely on.
template <typename T, typename Compare> void ShellSort(std::vector<T>& items, Compare later_first)
{
    const auto n = static_cast<long long>(items.size());
    if (n <= 0)
        return;
    long long h = 1;
    while (h * 3 + 1 < n)
        h = h * 3 + 1;
    for (; h > 0; h /= 3) {
        for (long long j = h; j < n; ++j) {
            for (long long k = j, i = j - h; i >= 0; k = i, i -= h) {
                if (later_first(items[static_cast<size_t>(k)], items[static_cast<size_t>(i)]) < 0)
                    std::swap(items[static_cast<size_t>(k)], items[static_cast<size_t>(i)]);
                else
                    break;
            }
        }
    }
}

/// An owning array of objects that can be shell-sorted by a row callback.
/// Sorting moves pointers only.
template <typename T> class CSortableObArray
{
public:
    /// A row callback: (later element, earlier element, user value) -> int.
    using Callback = int (*)(const T& later, const T& earlier, long long user);

    virtual ~CSortableObArray() = default;

    void Sort(Callback callback, long long user)
    {
        itemsChanged();
        ShellSort(m_items, [&](const std::unique_ptr<T>& later, const std::unique_ptr<T>& earlier) {
            return callback(*later, *earlier, user);
        });
    }

    /// A number that changes whenever the items, their order or (through
    /// the derived class) their contents may have changed, so that a copy
    /// made from them is good while it stays.
    quint64 itemsStamp() const { return m_itemsStamp; }

protected:
    /// Code that changes m_items or an item calls it.
    void itemsChanged() { ++m_itemsStamp; }

    std::vector<std::unique_ptr<T>> m_items;

private:
    quint64 m_itemsStamp = 0;
};

/// Empties an owning object array, deleting from the last element to the
/// first.
template <typename T> void DeleteArrayObjects(std::vector<std::unique_ptr<T>>& items)
{
    while (!items.empty())
        items.pop_back();
}
