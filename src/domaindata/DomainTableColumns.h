#pragma once

#include <QString>

/// The column names of the domain table that lookups, views and dialogs
/// share. Names match without regard to letter case. Dates are VT_DATE,
/// flags VT_UI1 (non-zero = set), numbers VT_I4, everything else text.
namespace DomainTableColumns {

inline const QString SID = QStringLiteral("SID");
inline const QString Domain = QStringLiteral("Domain");
inline const QString RegistryWhois = QStringLiteral("Registry Whois");
inline const QString RegistrarWhois = QStringLiteral("Registrar Whois");
inline const QString Lookedup = QStringLiteral("Lookedup");
/// Why the last whois lookup of the row failed; empty after a good reply.
inline const QString LookupFailure = QStringLiteral("Lookup Failure");
/// When the whois lookup of "Lookup Failure" failed; read only while that
/// cell is set. "Lookedup" keeps the time of the last stored reply.
inline const QString LookupFailedAt = QStringLiteral("Lookup Failed At");
inline const QString Edited = QStringLiteral("Edited");
inline const QString WriteProtect = QStringLiteral("Write Protect");
inline const QString DisableAlerts = QStringLiteral("Disable Alerts");
inline const QString RegistryExpiry = QStringLiteral("Registry Expiry");
inline const QString RegistrarExpiry = QStringLiteral("Registrar Expiry");
inline const QString CreatedOn = QStringLiteral("Created On");
inline const QString RegistryCreated = QStringLiteral("Registry Created");
inline const QString DeletionDate = QStringLiteral("Deletion Date");
inline const QString LastUpdate = QStringLiteral("Last Update");
inline const QString Status = QStringLiteral("Status");
inline const QString Availability = QStringLiteral("Availability");
inline const QString Registrar = QStringLiteral("Registrar");
inline const QString WhoisServer = QStringLiteral("Whois Server");
inline const QString Owner = QStringLiteral("Owner");
inline const QString AdminEmail = QStringLiteral("Admin Email");
inline const QString TechEmail = QStringLiteral("Tech Email");
inline const QString BillingEmail = QStringLiteral("Billing Email");
inline const QString Id = QStringLiteral("ID");
inline const QString OwnerCountry = QStringLiteral("Owner Country");
inline const QString Organization = QStringLiteral("Organization");
inline const QString Address = QStringLiteral("Address");
inline const QString AdminPhone = QStringLiteral("Admin Phone");
inline const QString RegistrantEmail = QStringLiteral("Registrant Email");
inline const QString Ip = QStringLiteral("IP");
inline const QString Ptr = QStringLiteral("PTR");
inline const QString IpCheckedAt = QStringLiteral("IP Checked At");
inline const QString ApiProfile = QStringLiteral("API Profile");
inline const QString NotesA = QStringLiteral("Notes-A");
inline const QString NotesB = QStringLiteral("Notes-B");
inline const QString NotesC = QStringLiteral("Notes-C");
inline const QString NotesD = QStringLiteral("Notes-D");
inline const QString Tld = QStringLiteral("tld");
inline const QString ZoneData = QStringLiteral("Zone Data");
inline const QString ZoneCheckedAt = QStringLiteral("Zone Checked At");
inline const QString PingTime = QStringLiteral("Ping Time");
inline const QString PingCheckedAt = QStringLiteral("Ping Checked At");
inline const QString MxCheckedAt = QStringLiteral("MX Checked At");
inline const QString Ttl = QStringLiteral("TTL");
inline const QString TtlCheckedAt = QStringLiteral("TTL Checked At");
inline const QString AlexaRank = QStringLiteral("Alexa Rank");
inline const QString AlexaLinks = QStringLiteral("Alexa Links");
inline const QString AlexaCheckedAt = QStringLiteral("Alexa Checked At");
inline const QString HomePageStatus = QStringLiteral("Home Page Status");
inline const QString HomePageTitle = QStringLiteral("Home Page Title");
inline const QString HomePageHeader = QStringLiteral("Home Page Header");
inline const QString RedirectUrl = QStringLiteral("Redirect URL");
inline const QString HomePageSize = QStringLiteral("Home Page Size");
inline const QString HomePageModified = QStringLiteral("Home Page Modified");
inline const QString HomePageCheckedAt = QStringLiteral("Home Page Checked At");

/// "NS1", "NS2", ...
inline QString NameServer(int n)
{
    // The row's eight are named on every stored reply.
    static const QString kEight[] = {
        QStringLiteral("NS1"), QStringLiteral("NS2"), QStringLiteral("NS3"), QStringLiteral("NS4"),
        QStringLiteral("NS5"), QStringLiteral("NS6"), QStringLiteral("NS7"), QStringLiteral("NS8"),
    };
    if (n >= 1 && n <= 8)
        return kEight[n - 1];
    return QStringLiteral("NS%1").arg(n);
}
/// "MX1", "MX2", ...
inline QString MailExchanger(int n)
{
    return QStringLiteral("MX%1").arg(n);
}
/// "MXIP1", "MXIP2", ...
inline QString MailExchangerIp(int n)
{
    return QStringLiteral("MXIP%1").arg(n);
}
/// The address column of a host: host name + " IP".
inline QString HostIp(const QString& host)
{
    return host + QStringLiteral(" IP");
}
/// The reverse-name column of a host: host name + " PTR".
inline QString HostPtr(const QString& host)
{
    return host + QStringLiteral(" PTR");
}
/// The one-byte flag column of a category: "[" + name + "]".
inline QString CategoryFlagColumn(const QString& category)
{
    return QLatin1Char('[') + category + QLatin1Char(']');
}

} // namespace DomainTableColumns
