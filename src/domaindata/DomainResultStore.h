#pragma once

#include "foundation/OleVariant.h"

#include <QString>
#include <QStringList>

#include <functional>

class CBINDomainManagerData;

/// Stores the results of the lookups other than whois into the domain
/// table: the DNS check, single values, and the further network results
/// (addresses, name servers, ping, mail exchangers, TTL, zone data, site
/// rank, home-page check). Each finds the domain's row by its exact name,
/// writes its cells and its check time, and reports the changed row. The
/// DNS, ping and home-page results also queue alerts.
class DomainResultStore final
{
public:
    /// Called with the row after its cells were written: the owner marks the
    /// project modified and redraws the row.
    using RowChanged = std::function<void(int row)>;

    DomainResultStore(CBINDomainManagerData& table, RowChanged rowChanged);

    /// The three lists are parallel: host prefix ("" for the domain itself),
    /// address, reverse name. False for lists of different or zero length.
    bool StoreDnsResult(const QString& domain, const QStringList& prefixes,
                        const QStringList& addresses, const QStringList& reverseNames);
    /// Sets one cell, adding the column when new.
    bool SetDomainValue(const QString& domain, const QString& column, const OleVariant& value);
    bool StoreIpAddress(const QString& domain, const QString& address);
    bool StoreNameServers(const QString& domain, const QStringList& nameServers);
    /// `roundTrip` -1 means no answer.
    bool StorePingResult(const QString& domain, int roundTrip);
    /// Comma-separated exchangers and their addresses.
    bool StoreMxRecords(const QString& domain, const QString& exchangers, const QString& addresses);
    bool StoreTtl(const QString& domain, int ttl);
    bool StoreZoneData(const QString& domain, const QString& zoneText);
    bool StoreAlexaData(const QString& domain, int rank, int links);
    bool StoreHomePageCheck(const QString& domain, const QString& page, const QString& headers,
                            bool storeSize);

    /// Queues a pending alert of the table and appends it to the change log.
    static void QueueAlert(CBINDomainManagerData& table, const QString& text);

private:
    void dnsChangeAlert(const QString& domain, const QString& previousAddress,
                        const OleVariant& previousCheck, const QString& address);
    void finish(int row);

    CBINDomainManagerData& m_table;
    RowChanged m_rowChanged;
};
