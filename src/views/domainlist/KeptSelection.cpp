/*
 * Converts between row numbers, which change when the list is rearranged, and domain identities,
 * which do not. The selection is remembered against the order shown at that time; later calls take
 * the new order and either test a selection or work out the rows to select again. The current row
 * is tracked separately from the selected ones.
 */
#include "views/domainlist/KeptSelection.h"

#include <algorithm>

void KeptSelection::remember(const std::vector<RowRange>& selected, int currentRow,
                             const std::vector<quint32>& viewSids)
{
    m_sids.clear();
    const int shown = int(viewSids.size());
    // Rows outside the view are dropped: with 4 rows shown, a range of 2 to 9 keeps rows 2 and 3.
    for (const RowRange& range : selected)
        for (int row = std::max(range.first, 0); row <= range.last && row < shown; ++row)
            m_sids.push_back(viewSids[size_t(row)]);
    rememberCurrent(currentRow, viewSids);
}

void KeptSelection::rememberCurrent(int currentRow, const std::vector<quint32>& viewSids)
{
    // The flag is needed beside the SID, because without it a domain with SID 0 would pass for the
    // current one.
    m_hasCurrent = currentRow >= 0 && currentRow < int(viewSids.size());
    m_currentSid = m_hasCurrent ? viewSids[size_t(currentRow)] : 0;
}

void KeptSelection::clear()
{
    m_sids.clear();
    m_hasCurrent = false;
    m_currentSid = 0;
}

bool KeptSelection::heldBy(const std::vector<RowRange>& selected,
                           const std::vector<quint32>& viewSids) const
{
    size_t next = 0;
    const int shown = int(viewSids.size());
    for (const RowRange& range : selected) {
        for (int row = range.first; row <= range.last; ++row) {
            // The comparison goes position by position, so the same domains in another order do
            // not count as held. Unlike in `remember`, a row outside the view makes the answer
            // false.
            if (row < 0 || row >= shown || next >= m_sids.size() ||
                viewSids[size_t(row)] != m_sids[next])
                return false;
            ++next;
        }
    }
    // Remembered domains left over mean that `selected` covers only the first part of them.
    return next == m_sids.size();
}

std::vector<RowRange> KeptSelection::rangesIn(const std::vector<quint32>& viewSids,
                                              int& currentRow) const
{
    currentRow = -1;
    std::vector<RowRange> ranges;
    if (m_sids.empty())
        return ranges;
    // Sorted once, so that walking a large list costs a search per row.
    std::vector<quint32> sorted = m_sids;
    // Sorting works on a copy, because `heldBy` relies on the row order of `m_sids`.
    std::sort(sorted.begin(), sorted.end());
    for (int row = 0; row < int(viewSids.size()); ++row) {
        const quint32 sid = viewSids[size_t(row)];
        if (m_hasCurrent && sid == m_currentSid)
            currentRow = row;
        if (!std::binary_search(sorted.begin(), sorted.end(), sid))
            continue;
        // A row right after the last range extends it. Remembered 7, 3, 9 in a view of 3, 7, 5, 9
        // give the ranges 0 to 1 and 3 to 3.
        if (!ranges.empty() && ranges.back().last == row - 1)
            ranges.back().last = row;
        else
            ranges.push_back({row, row});
    }
    return ranges;
}
