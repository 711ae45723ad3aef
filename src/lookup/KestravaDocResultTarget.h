/*
 * Lets result handlers written for the LookupResultDocument interface reach the real document. A
 * handler calls a virtual method, and the override forwards it to the document given at
 * construction. The object holds nothing but that reference, so it keeps no results of its own.
 */
#pragma once

#include "lookup/LookupResultTargets.h"

// A forward declaration is enough because only a reference is held here; the calls that need the
// full class are in the source file.
class CKestravaDoc;

/// The application document as the target of the result handlers.
class KestravaDocResultTarget final : public LookupResultDocument
{
public:
    // The document is borrowed and must outlive this object. Being explicit, the constructor never
    // turns a document into a target silently.
    explicit KestravaDocResultTarget(CKestravaDoc& doc) : m_doc(doc) {}

    bool StoreWhoisResult(const QString& domain, const QString& reply, const QString& server,
                          int kind) override;
    bool StoreWhoisFailure(const QString& domain, const QString& reason, int kind) override;
    bool StoreFinderResult(const QString& domain, const QString& reply,
                           const QString& server) override;
    QString GetDomainCell(const QString& domain, const QString& column) const override;
    bool AddDomainWithCategory(const QString& domain, const QString& category) override;
    bool SetDomainValue(const QString& domain, const QString& column,
                        const OleVariant& value) override;
    void DomainsImported() override;
    bool StoreDnsResult(const QString& domain, const QStringList& prefixes,
                        const QStringList& addresses, const QStringList& reverseNames) override;
    bool StoreHomePageCheck(const QString& domain, const QString& page, const QString& headers,
                            bool storeSize) override;
    bool StoreAlexaData(const QString& domain, int rank, int links) override;
    bool StorePingResult(const QString& domain, int roundTrip) override;
    bool StoreIpAddress(const QString& domain, const QString& address) override;
    bool StoreMxRecords(const QString& domain, const QString& exchangers,
                        const QString& addresses) override;
    bool StoreTtl(const QString& domain, int ttl) override;
    bool StoreZoneData(const QString& domain, const QString& zoneText) override;
    bool StoreNameServers(const QString& domain, const QStringList& nameServers) override;
    void ReportAlertDeliveryFailure(const QString& channel, const QString& reason) override;

private:
    // A reference can't be null or be pointed at another document later, so another document needs
    // another target object.
    CKestravaDoc& m_doc;
};

