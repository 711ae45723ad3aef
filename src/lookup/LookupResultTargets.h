#pragma once

#include "foundation/OleVariant.h"

#include <QString>
#include <QStringList>

/// What the result handlers need of the open project document. The
/// document implements it; tests use a recording double.
class LookupResultDocument
{
public:
    virtual ~LookupResultDocument() = default;

    /// `kind` 1 a registry reply, 2 a registrar reply. True when stored.
    virtual bool StoreWhoisResult(const QString& domain, const QString& reply,
                                  const QString& server, int kind) = 0;
    /// A failed whois lookup of the kind and why. True when recorded.
    virtual bool StoreWhoisFailure(const QString& domain, const QString& reason, int kind) = 0;
    virtual bool StoreFinderResult(const QString& domain, const QString& reply,
                                   const QString& server) = 0;
    virtual QString GetDomainCell(const QString& domain, const QString& column) const = 0;
    /// Adds the domain unless the table holds it; true when added.
    virtual bool AddDomainWithCategory(const QString& domain, const QString& category) = 0;
    virtual bool SetDomainValue(const QString& domain, const QString& column,
                                const OleVariant& value) = 0;
    /// Marks the project modified, rebuilds the view for the current group
    /// and updates every view.
    virtual void DomainsImported() = 0;
    virtual bool StoreDnsResult(const QString& domain, const QStringList& prefixes,
                                const QStringList& addresses, const QStringList& reverseNames) = 0;
    virtual bool StoreHomePageCheck(const QString& domain, const QString& page,
                                    const QString& headers, bool storeSize) = 0;
    virtual bool StoreAlexaData(const QString& domain, int rank, int links) = 0;
    virtual bool StorePingResult(const QString& domain, int roundTrip) = 0;
    virtual bool StoreIpAddress(const QString& domain, const QString& address) = 0;
    virtual bool StoreMxRecords(const QString& domain, const QString& exchangers,
                                const QString& addresses) = 0;
    virtual bool StoreTtl(const QString& domain, int ttl) = 0;
    virtual bool StoreZoneData(const QString& domain, const QString& zoneText) = 0;
    virtual bool StoreNameServers(const QString& domain, const QStringList& nameServers) = 0;
    /// An alert could not be delivered by `channel`; the user is told why.
    virtual void ReportAlertDeliveryFailure(const QString& channel, const QString& reason) = 0;
};

/// What the result handlers need of the main window: the open document,
/// the lookup queue, the registrar table and the news dialog. The main
/// frame implements it (forwarding the queue calls to the lookup engine).
class LookupResultFrame
{
public:
    virtual ~LookupResultFrame() = default;

    /// Null when no project is open.
    virtual LookupResultDocument* resultDocument() = 0;

    virtual bool QueueLookup(const QString& kind, const QString& domain, const QString& parameter,
                             bool front) = 0;
    virtual bool QueueWhoisLookup(const QString& domain, const QString& server, bool front,
                                  bool force) = 0;
    virtual bool QueueDnsLookup(const QString& domain, bool front) = 0;
    /// False when the registrar is not configured.
    virtual bool QueueApiWhois(const QString& domain, const QString& registrar) = 0;

    /// The whois server of a registrar by name; "" when unknown.
    virtual QString RegistrarDefaultWhoisServer(const QString& registrar) const = 0;
    /// Keeps the news item and opens the news dialog.
    virtual void ShowNewsItem(const QString& alert, const QString& info, const QString& update,
                              const QString& url, const QString& anchor) = 0;
    virtual void SetTrademarkSession(const QString& session) = 0;
};
