#pragma once

#include <QString>

/// What adding domains needs of the lookup queue: its timer is held while
/// names are added in bulk, and a newly added domain can be queued for its
/// first lookups. The main frame answers with its lookup engine
/// (EngineAddedDomainLookups); tests record the calls.
class AddedDomainLookups
{
public:
    virtual ~AddedDomainLookups() = default;

    virtual void stopLookupTimer() = 0;
    /// Restarts the timer with the current poll interval.
    virtual void startLookupTimer() = 0;
    /// Queues a whois lookup (any server, at the tail, when due) and a DNS
    /// check (default interval) of a domain just added.
    virtual void queueLookupsForNewDomain(const QString& domain) = 0;
};
