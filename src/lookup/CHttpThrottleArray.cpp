/*
 * Stamping and reading fold the host alike, so callers may pass any case; a new stamp replaces the
 * host's earlier time.
 */
#include "lookup/CHttpThrottleArray.h"

void CHttpThrottleArray::StampHostAccess(const QString& host, qint64 nowMs)
{
    m_lastAccess.insert(host.toCaseFolded(), nowMs);
}

std::optional<qint64> CHttpThrottleArray::GetHostLastAccess(const QString& host) const
{
    const auto it = m_lastAccess.constFind(host.toCaseFolded());
    if (it == m_lastAccess.constEnd())
        return std::nullopt;
    return it.value();
}
