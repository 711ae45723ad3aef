#pragma once

#include <QString>
#include <QStringList>

/// What the domain finder view and its name generators need of the main
/// window: adding names to the finder list and queueing or stopping the
/// availability lookups.
class DomainFinderHost
{
public:
    virtual ~DomainFinderHost() = default;

    /// Adds the names of a text to the finder list, bare names joined with
    /// each TLD; the number added.
    virtual int AddDomainsFromText(const QString& text, const QStringList& tlds) = 0;
    /// Adds generated names to the finder list, bare names joined with each TLD.
    virtual int AddGeneratedDomains(const QStringList& names, const QStringList& tlds) = 0;
    /// Adds every name unchanged to the finder list.
    virtual int AddDomainList(const QStringList& names) = 0;
    /// Queues the quick availability lookup of a finder name.
    virtual bool QueueAvailabilityLookup(const QString& domain) = 0;
    virtual void RemoveQueuedLookups(const QString& kind) = 0;
    virtual bool IsLookupQueued(const QString& kind) const = 0;

protected:
    DomainFinderHost() = default;
    DomainFinderHost(const DomainFinderHost&) = default;
    DomainFinderHost& operator=(const DomainFinderHost&) = default;
};
