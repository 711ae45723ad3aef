/*
 * Holds the static table of registrars and answers from it: a row by name, a default whois server,
 * an API base address, and which registrars can be used now. The table is built on first use and
 * not changed afterwards, so a pointer to a row stays valid while the process runs, and a worker's
 * job can keep one. Whether a registrar is configured is not stored: it follows from the profile
 * values at the moment of the call, with the web client address taking precedence over
 * credentials.
 */
#include "services/RegistrarName.h"

#include "services/ApiCredentialStore.h"
#include "services/DynadotClient.h"
#include "services/GoDaddyClient.h"
#include "services/InternetBsClient.h"
#include "services/NameSiloClient.h"
#include "services/NamecheapClient.h"
#include "services/ResellerClubClient.h"
#include "platform/RegistryProfile.h"

namespace {

// The leading line break leaves an empty line before the dashes when the text above already ends
// with a line break.
QString footerFor(const QString& api)
{
    return QStringLiteral("\n---\nObtained using %1 API\n").arg(api);
}

// The initialisers are positional and must follow the member order of RegistrarInfo. Many
// neighbouring members are strings, so two swapped values would still compile.
QList<RegistrarInfo> buildTable()
{
    QList<RegistrarInfo> rows;
    rows.append({QStringLiteral("GoDaddy"),
                 QStringLiteral("Godaddy"),
                 QStringLiteral("GODADDY"),
                 {QStringLiteral("GoDaddy API Key"), QStringLiteral("GoDaddy API Secret")},
                 QStringLiteral("whois.godaddy.com"),
                 QStringLiteral("GoDaddy"),
                 footerFor(QStringLiteral("GoDaddy")),
                 QStringLiteral("https://api.godaddy.com/"),
                 &GoDaddyListDomains,
                 &GoDaddyDomainText});
    rows.append({QStringLiteral("Dynadot"),
                 QStringLiteral("Dynadot"),
                 QStringLiteral("DYNADOT"),
                 {QStringLiteral("Dynadot API Key")},
                 QStringLiteral("whois.dynadot.com"),
                 QStringLiteral("Dynadot"),
                 footerFor(QStringLiteral("Dynadot")),
                 QStringLiteral("https://api.dynadot.com/"),
                 &DynadotListDomains,
                 &DynadotDomainText});
    rows.append(
        {QStringLiteral("ResellerClub"),
         QStringLiteral("ResellerClub"),
         QStringLiteral("RESELLERCLUB"),
         {QStringLiteral("ResellerClub Customer ID"), QStringLiteral("ResellerClub API Key")},
         QStringLiteral("whois.publicdomainregistry.com"),
         QStringLiteral("ResellerClub"),
         footerFor(QStringLiteral("ResellerClub")),
         QStringLiteral("https://httpapi.com/"),
         &ResellerClubListDomains,
         &ResellerClubDomainText});
    rows.append({QStringLiteral("Namecheap"),
                 QStringLiteral("Namecheap"),
                 QStringLiteral("NAMECHEAP"),
                 {QStringLiteral("Namecheap API Key"), QStringLiteral("Namecheap API User"),
                  QStringLiteral("Namecheap User Name"), QStringLiteral("Namecheap IP Address")},
                 QStringLiteral("whois.namecheap.com"),
                 QStringLiteral("Namecheap"),
                 footerFor(QStringLiteral("Namecheap")),
                 QStringLiteral("https://api.namecheap.com/"),
                 &NamecheapListDomains,
                 &NamecheapDomainText});
    // The spellings are not interchangeable: InternetBS is the name that lookups match, InternetBs
    // is the web client name, and Internet.bs appears in the footer.
    rows.append({QStringLiteral("InternetBS"),
                 QStringLiteral("InternetBS"),
                 QStringLiteral("INTERNETBS"),
                 {QStringLiteral("InternetBS Access Key"), QStringLiteral("InternetBS Password")},
                 QStringLiteral("api.internet.bs"),
                 QStringLiteral("InternetBs"),
                 footerFor(QStringLiteral("Internet.bs")),
                 QStringLiteral("https://api.internet.bs/"),
                 &InternetBsListDomains,
                 &InternetBsDomainText});
    rows.append({QStringLiteral("NameSilo"),
                 QStringLiteral("NameSilo"),
                 QStringLiteral("NAMESILO"),
                 {QStringLiteral("NameSilo API Key")},
                 QStringLiteral("whois.namesilo.com"),
                 QStringLiteral("NameSilo"),
                 footerFor(QStringLiteral("NameSilo")),
                 QStringLiteral("https://www.namesilo.com/"),
                 &NameSiloListDomains,
                 &NameSiloDomainText});
    return rows;
}

// One empty value is enough to rule the registrar out, so Namecheap needs all four of its entries.
bool credentialsPresent(const RegistrarInfo& row)
{
    for (const QString& key : row.credentialKeys)
        if (GetApiProfileValue(key).isEmpty())
            return false;
    return true;
}

} // namespace

const QList<RegistrarInfo>& RegistrarTable()
{
    // Initialisation of a local static is thread-safe, which matters because registrar workers may
    // look up rows too.
    static const QList<RegistrarInfo> table = buildTable();
    return table;
}

// The pointer leads into the static table; the caller must not delete it.
const RegistrarInfo* FindRegistrar(const QString& name)
{
    for (const RegistrarInfo& row : RegistrarTable())
        if (row.name.compare(name, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

QString GetRegistrarDefaultWhoisServer(const QString& registrar)
{
    const RegistrarInfo* row = FindRegistrar(registrar);
    return row ? row->defaultWhoisServer : QString();
}

QString GetRegistrarApiEndpoint(const RegistrarInfo& row)
{
    const QString configured =
        GetProfileString(QString::fromUtf16(kApiEndpointSection), row.name).trimmed();
    // Credentials travel in the request: never to a plain http address.
    if (configured.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return configured.endsWith(u'/') ? configured : configured + u'/';
    return row.apiEndpoint;
}

// The name is not checked here: one web client address makes whatever registrar is passed count as
// configured.
bool AddIfWebClientConfigured(const QString& registrar, QStringList& list)
{
    if (GetProfileString(QString::fromUtf16(kWhoisSettingsSection),
                         QString::fromUtf16(kApiWebClientUrlKey))
            .isEmpty())
        return false;
    list.append(registrar);
    return true;
}

int GetConfiguredRegistrars(QStringList& list)
{
    list.clear();
    for (const RegistrarInfo& row : RegistrarTable()) {
        // Skipping the credential test keeps a registrar from being listed twice when both the web
        // client and its credentials are set.
        if (AddIfWebClientConfigured(row.listedAs, list))
            continue;
        if (row.listDomains && row.domainText && credentialsPresent(row))
            list.append(row.listedAs);
    }
    return static_cast<int>(list.size());
}

bool IsRegistrarConfigured(const QString& registrar)
{
    QStringList list;
    GetConfiguredRegistrars(list);
    // The list holds the listedAs forms, so this works for a row's name only while the two differ
    // in nothing but case, as "GoDaddy" and "Godaddy" do.
    return list.contains(registrar, Qt::CaseInsensitive);
}
