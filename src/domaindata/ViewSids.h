#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

/// The SIDs a view shows, in its order. A view of every row takes the
/// table's kept copy of its SID column as it is: the two share one storage
/// until the view is changed, so showing every row of a large table costs
/// no copy.
class ViewSids final
{
public:
    const std::vector<quint32>& get() const { return m_shared ? *m_shared : m_own; }

    /// The list to change in place; a shared list is copied first.
    std::vector<quint32>& edit();
    /// The list emptied to be filled anew; its storage is kept for reuse.
    std::vector<quint32>& refill();
    /// The view's own list as it was last filled, no longer shared, for a
    /// caller that writes its entries over and cuts it to length: growing it
    /// clears the new entries first, reusing it does not.
    std::vector<quint32>& reuse();
    /// Shows `sids`, which nobody changes while it is shared.
    void share(std::shared_ptr<const std::vector<quint32>> sids);

private:
    std::shared_ptr<const std::vector<quint32>> m_shared;
    std::vector<quint32> m_own;
};
