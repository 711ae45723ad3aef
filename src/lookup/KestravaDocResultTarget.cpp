/*
 * Passes lookup results on to the application document, one call for one call, so that result
 * handlers can work against the LookupResultDocument interface alone. Arguments go through
 * unchanged and the document's answer comes back as it is; no checks, conversions or locks are
 * added on the way. Importing domains is the exception: its closing step is put together here from
 * several document calls.
 */
#include "lookup/KestravaDocResultTarget.h"

#include "domaindata/CKestravaDoc.h"

// The kind is a plain int and is not tested against a range here, so the document receives just
// what the handler gave.
bool KestravaDocResultTarget::StoreWhoisResult(const QString& domain, const QString& reply,
                                               const QString& server, int kind)
{
    return m_doc.StoreWhoisResult(domain, reply, server, kind);
}

bool KestravaDocResultTarget::StoreWhoisFailure(const QString& domain, const QString& reason,
                                                int kind)
{
    return m_doc.StoreWhoisFailure(domain, reason, kind);
}

bool KestravaDocResultTarget::StoreFinderResult(const QString& domain, const QString& reply,
                                                const QString& server)
{
    return m_doc.StoreFinderResult(domain, reply, server);
}

QString KestravaDocResultTarget::GetDomainCell(const QString& domain, const QString& column) const
{
    return m_doc.GetDomainCell(domain, column);
}

// Nothing is refreshed at this level after an addition; a caller adding many domains ends with one
// DomainsImported call.
bool KestravaDocResultTarget::AddDomainWithCategory(const QString& domain, const QString& category)
{
    return m_doc.AddDomainWithCategory(domain, category);
}

bool KestravaDocResultTarget::SetDomainValue(const QString& domain, const QString& column,
                                             const OleVariant& value)
{
    return m_doc.SetDomainValue(domain, column, value);
}

// Closes an import. The domain data is rebuilt before the views are told, so that a view
// refreshing during UpdateAllViews meets the rebuilt state. The hint asks for a full update, since
// an import is not tied to a single row.
void KestravaDocResultTarget::DomainsImported()
{
    m_doc.SetModifiedFlag();
    m_doc.domainData().RebuildView();
    m_doc.UpdateAllViews(ViewUpdateHint::All);
}

// The three lists share one type, so swapped arguments would still compile; keep their order in
// step with the document's method.
bool KestravaDocResultTarget::StoreDnsResult(const QString& domain, const QStringList& prefixes,
                                             const QStringList& addresses,
                                             const QStringList& reverseNames)
{
    return m_doc.StoreDnsResult(domain, prefixes, addresses, reverseNames);
}

bool KestravaDocResultTarget::StoreHomePageCheck(const QString& domain, const QString& page,
                                                 const QString& headers, bool storeSize)
{
    return m_doc.StoreHomePageCheck(domain, page, headers, storeSize);
}

bool KestravaDocResultTarget::StoreAlexaData(const QString& domain, int rank, int links)
{
    return m_doc.StoreAlexaData(domain, rank, links);
}

bool KestravaDocResultTarget::StorePingResult(const QString& domain, int roundTrip)
{
    return m_doc.StorePingResult(domain, roundTrip);
}

bool KestravaDocResultTarget::StoreIpAddress(const QString& domain, const QString& address)
{
    return m_doc.StoreIpAddress(domain, address);
}

// Exchangers and addresses are both single strings here, unlike the lists of the DNS result.
bool KestravaDocResultTarget::StoreMxRecords(const QString& domain, const QString& exchangers,
                                             const QString& addresses)
{
    return m_doc.StoreMxRecords(domain, exchangers, addresses);
}

bool KestravaDocResultTarget::StoreTtl(const QString& domain, int ttl)
{
    return m_doc.StoreTtl(domain, ttl);
}

bool KestravaDocResultTarget::StoreZoneData(const QString& domain, const QString& zoneText)
{
    return m_doc.StoreZoneData(domain, zoneText);
}

bool KestravaDocResultTarget::StoreNameServers(const QString& domain,
                                               const QStringList& nameServers)
{
    return m_doc.StoreNameServers(domain, nameServers);
}

// The one report without an answer: the caller can't learn from it whether the document took the
// message.
void KestravaDocResultTarget::ReportAlertDeliveryFailure(const QString& channel,
                                                         const QString& reason)
{
    m_doc.ReportAlertDeliveryFailure(channel, reason);
}
