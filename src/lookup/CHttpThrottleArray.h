#pragma once

#include <QHash>
#include <QString>

#include <optional>

/// The last access time of every host used so far, one record per host
/// (hosts compared without regard to case). Times are read from a
/// monotonic clock, in milliseconds. Records live as long as the array.
class CHttpThrottleArray final
{
public:
    /// The host's last access becomes `nowMs`; a record is made on first use.
    void StampHostAccess(const QString& host, qint64 nowMs);
    /// The stored time; nothing when the host has no record.
    std::optional<qint64> GetHostLastAccess(const QString& host) const;
    int size() const { return static_cast<int>(m_lastAccess.size()); }

private:
    QHash<QString, qint64> m_lastAccess; ///< case-folded host -> time
};
