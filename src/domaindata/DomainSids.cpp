// Handing out and repairing the SIDs of the domain table.
//
// SIDs live in signed 32-bit cells and the rows are kept in ascending SID
// order, so the SIDs handed out are 1 .. INT32_MAX. Once the counter has
// passed the top it stays there and each new row gets the lowest SID no row
// holds: lookup results are routed by SID, so a repeated or unreachable SID
// would put them into the wrong row.

#include "domaindata/CBINDomainManagerData.h"

#include "domaindata/DomainTableColumns.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace Col = DomainTableColumns;

namespace {

constexpr quint32 kMaxSid = std::numeric_limits<qint32>::max();

bool usableNextSid(quint32 sid)
{
    return sid >= 1 && sid <= kMaxSid;
}

} // namespace

quint32 CBINDomainManagerData::takeSid()
{
    if (usableNextSid(m_dwNextSid))
        return m_dwNextSid++;
    m_dwNextSid = std::max(m_dwNextSid, kMaxSid + 1);
    return lowestFreeSid();
}

quint32 CBINDomainManagerData::lowestFreeSid() const
{
    const int column = FindHeading(Col::SID);
    const int rows = GetRowCount();
    auto sidAt = [&](int row) { return static_cast<qint64>(GetValueAt(row, column).intValue()); };
    // Rows ascend by SID without repeats, so from the first positive SID on
    // the row holding SID k is at most k - 1 places further: the first row
    // that is further is where the gap lies.
    int lo = 0;
    int hi = rows;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (sidAt(mid) < 1)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int firstPositive = lo;
    hi = rows;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (sidAt(mid) == mid - firstPositive + 1)
            lo = mid + 1;
        else
            hi = mid;
    }
    const qint64 free = lo - firstPositive + 1;
    if (free > kMaxSid)
        throw std::length_error("The domain table holds as many rows as it can number.");
    return static_cast<quint32>(free);
}

void CBINDomainManagerData::restoreSidOrder(int firstNew)
{
    const int column = FindHeading(Col::SID);
    const auto bySid = [column](const std::unique_ptr<CGenericDataRow>& a,
                                const std::unique_ptr<CGenericDataRow>& b) {
        return a->cellValue(column).intValue() < b->cellValue(column).intValue();
    };
    const auto first = m_items.begin() + firstNew;
    if (std::is_sorted(first == m_items.begin() ? first : first - 1, m_items.end(), bySid))
        return;
    itemsChanged();
    std::sort(first, m_items.end(), bySid);
    std::inplace_merge(m_items.begin(), first, m_items.end(), bySid);
    m_nameIndex.invalidate();
}

bool CBINDomainManagerData::sidsAreSound(int column)
{
    // The usual case, told without a set per row: every row has its own SID.
    std::vector<qint32> sids;
    sids.reserve(static_cast<size_t>(GetRowCount()));
    for (int row = 0; row < GetRowCount(); ++row) {
        const OleVariant& sid = GetValueAt(row, column);
        if (sid.vt() != VT_I4)
            return false;
        sids.push_back(sid.intValue());
        // The next SID lies above every SID in the table, whatever the file said.
        m_dwNextSid = std::max(m_dwNextSid, static_cast<quint32>(sid.intValue()) + 1);
    }
    if (!std::is_sorted(sids.begin(), sids.end()))
        std::sort(sids.begin(), sids.end());
    return std::adjacent_find(sids.begin(), sids.end()) == sids.end();
}

int CBINDomainManagerData::repairSids()
{
    const int column = FindHeading(Col::SID);
    if (sidsAreSound(column))
        return 0;
    std::unordered_set<qint32> used;
    used.reserve(static_cast<size_t>(GetRowCount()));
    // The next SID lies above every SID in the table, whatever the file said.
    for (int row = 0; row < GetRowCount(); ++row) {
        const OleVariant& sid = GetValueAt(row, column);
        if (sid.vt() != VT_I4)
            continue;
        used.insert(sid.intValue());
        m_dwNextSid = std::max(m_dwNextSid, static_cast<quint32>(sid.intValue()) + 1);
    }
    // The rows are not in SID order yet: free SIDs past the top come from a
    // scan of the set instead of the index.
    qint32 scan = 1;
    std::unordered_set<qint32> seen;
    seen.reserve(static_cast<size_t>(GetRowCount()));
    int repaired = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        const OleVariant& sid = GetValueAt(row, column);
        if (sid.vt() == VT_I4 && seen.insert(sid.intValue()).second)
            continue;
        qint32 fresh = 0;
        m_dwNextSid = std::max<quint32>(m_dwNextSid, 1);
        if (usableNextSid(m_dwNextSid)) {
            fresh = static_cast<qint32>(m_dwNextSid++);
        } else {
            while (used.contains(scan))
                ++scan;
            fresh = scan;
        }
        used.insert(fresh);
        seen.insert(fresh);
        SetInt(row, Col::SID, fresh);
        ++repaired;
    }
    return repaired;
}
