#pragma once

#include <QStringList>

#include <memory>

/// The process-wide list of site addresses that do not count as evidence
/// that a domain is registered. Whois workers read it while the
/// user-interface thread may replace it: readers take an immutable copy
/// that a replacement never changes.
class IgnoredSiteIps final
{
public:
    IgnoredSiteIps() = delete;

    /// The current list; stays valid and unchanged for its holder.
    static std::shared_ptr<const QStringList> snapshot();
    static void replace(QStringList addresses);
};
