/*
 * Switches a view between a shared read-only list and its own, the shared one taking precedence
 * while set.
 */
#include "domaindata/ViewSids.h"

std::vector<quint32>& ViewSids::edit()
{
    if (m_shared) {
        m_own.assign(m_shared->begin(), m_shared->end());
        m_shared.reset();
    }
    return m_own;
}

std::vector<quint32>& ViewSids::refill()
{
    reuse().clear();
    return m_own;
}

std::vector<quint32>& ViewSids::reuse()
{
    m_shared.reset();
    return m_own;
}

void ViewSids::share(std::shared_ptr<const std::vector<quint32>> sids)
{
    // The own list keeps its old entries, which reuse() can return later.
    m_shared = std::move(sids);
}
