/*
 * Builds synthetic domain tables whose content repeats from run to run, so that figures taken at
 * different times compare. One function composes a whois reply from fixed lines, a domain and a
 * number; the other writes whole rows cell by cell and calls the first for the two reply columns.
 * Row numbers, SIDs and domain names all derive from one loop counter, and the SID bookkeeping is
 * completed after the last row.
 */
#include "support/DomainTableFixture.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"

#include <random>
#include <utility>
#include <vector>

namespace Col = DomainTableColumns;

QString whoisText(const QString& domain, int seed)
{
    QString text;
    // One reservation is enough for a domain of ordinary length: the padding loop stops at the
    // first length of 3000 or more, and its notice has 169 characters, so the text ends at 3168 at
    // most.
    text.reserve(3200);
    text += QStringLiteral("Domain Name: %1\r\nRegistry Domain ID: %2_DOMAIN_COM-VRSN\r\n")
                .arg(domain.toUpper())
                .arg(seed);
    const char* const lines[] = {
        "Registrar WHOIS Server: whois.registrar.example",
        "Registrar URL: http://www.registrar.example",
        "Updated Date: 2025-09-14T07:12:44Z",
        "Creation Date: 2004-03-02T17:45:10Z",
        "Registry Expiry Date: 2027-03-02T17:45:10Z",
        "Registrar: Example Registrar, LLC",
        "Registrar IANA ID: 9999",
        "Registrar Abuse Contact Email: abuse@registrar.example",
        "Registrar Abuse Contact Phone: +1.5555550100",
        "Domain Status: clientDeleteProhibited https://icann.org/epp#clientDeleteProhibited",
        "Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited",
        "Domain Status: clientUpdateProhibited https://icann.org/epp#clientUpdateProhibited",
        "Name Server: NS1.DNSHOST.EXAMPLE",
        "Name Server: NS2.DNSHOST.EXAMPLE",
        "DNSSEC: unsigned",
        "URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/",
    };
    for (const char* line : lines)
        text += QLatin1String(line) + QStringLiteral("\r\n");
    // The legal notice that makes up most of a real reply.
    while (text.size() < 3000)
        text += QStringLiteral(
            "NOTICE: The expiration date displayed in this record is the date the registrar's "
            "sponsorship of the domain name registration in the registry is currently set to "
            "expire. ");
    return text;
}

// Writing starts at row 0, so the table is expected to be empty. A distinctReplies of 0 gives each
// row two texts of its own; a positive value makes row i take the pair at i % distinctReplies.
void buildTable(CBINDomainManagerData& t, int n, int distinctReplies)
{
    std::vector<std::pair<QString, QString>> replies;
    // The fixed seed gives the same dates on each run with the same standard library.
    std::mt19937 rng(42);
    // As OLE day numbers the range runs from July 2009 to November 2036; the 0.5 added below puts
    // each date at noon.
    std::uniform_int_distribution<int> days(40000, 50000);
    const QString dateColumns[] = {Col::Lookedup,   Col::RegistryExpiry,  Col::RegistrarExpiry,
                                   Col::CreatedOn,  Col::RegistryCreated, Col::DeletionDate,
                                   Col::LastUpdate, Col::IpCheckedAt,     Col::ZoneCheckedAt};
    const QString flagColumns[] = {Col::Edited,
                                   Col::WriteProtect,
                                   Col::DisableAlerts,
                                   QStringLiteral("[Parked Domains]"),
                                   QStringLiteral("[Business Domains]"),
                                   QStringLiteral("[Keyword Domains]")};
    const QString textColumns[] = {Col::Status,
                                   Col::Availability,
                                   Col::Registrar,
                                   Col::WhoisServer,
                                   Col::Owner,
                                   Col::AdminEmail,
                                   Col::TechEmail,
                                   Col::BillingEmail,
                                   Col::Id,
                                   Col::OwnerCountry,
                                   Col::Organization,
                                   Col::Address,
                                   Col::AdminPhone,
                                   Col::RegistrantEmail,
                                   Col::Ip,
                                   Col::Ptr,
                                   Col::ApiProfile,
                                   Col::NotesA,
                                   Col::NotesB,
                                   Col::Tld,
                                   QStringLiteral("www IP"),
                                   QStringLiteral("www PTR"),
                                   QStringLiteral("mail IP"),
                                   QStringLiteral("mail PTR")};
    for (int i = 0; i < n; ++i) {
        const QString domain = QStringLiteral("domain-%1.com").arg(i);
        t.SetInt(i, Col::SID, i + 1);
        t.SetString(i, Col::Domain, domain);
        if (distinctReplies > 0) {
            const auto slot = static_cast<size_t>(i % distinctReplies);
            // Rows come in ascending order, so a slot not yet filled is exactly the next one to
            // append. With 1000 distinct replies, rows 0 to 999 each add a pair, while row 1000
            // gets slot 0 and reuses the pair that names domain-0.com.
            if (slot == replies.size())
                replies.emplace_back(whoisText(domain, i), whoisText(domain, i + 7));
            t.SetString(i, Col::RegistryWhois, replies[slot].first);
            t.SetString(i, Col::RegistrarWhois, replies[slot].second);
        } else {
            t.SetString(i, Col::RegistryWhois, whoisText(domain, i));
            // The offset of 7 changes only the number in the Registry Domain ID line, so a row's
            // two replies are nearly equal but not identical.
            t.SetString(i, Col::RegistrarWhois, whoisText(domain, i + 7));
        }
        for (const QString& c : dateColumns)
            t.SetDate(i, c, OleDateTime(days(rng) + 0.5));
        // A row has its flags all set or all clear: odd rows hold 1, even rows 0.
        for (const QString& c : flagColumns)
            t.SetByte(i, c, static_cast<quint8>(i % 2));
        // The domain is part of the value, as in "www IP of domain-5.com", so these texts differ
        // from row to row, unlike the name servers below.
        for (const QString& c : textColumns)
            t.SetString(i, c, c + QStringLiteral(" of ") + domain);
        for (int ns = 1; ns <= 4; ++ns)
            t.SetString(i, Col::NameServer(ns), QStringLiteral("ns%1.dnshost.example").arg(ns));
        t.SetInt(i, Col::Ttl, 3600);
    }
    // SIDs 1 to n are taken by the loop, so 100 rows leave 101 as the next one.
    t.setNextSid(static_cast<quint32>(n + 1));
    t.RebuildSidIndex();
}
