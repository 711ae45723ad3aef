#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// The profile section of the registrar credentials and connection counts.
inline constexpr char16_t kApiProfilesSection[] = u"API Profiles";
/// "Whois Settings"/"API Web Client URL": the user's web script that answers
/// for every registrar.
inline constexpr char16_t kWhoisSettingsSection[] = u"Whois Settings";
inline constexpr char16_t kApiWebClientUrlKey[] = u"API Web Client URL";
/// A hidden section whose values, named after a registrar, replace the
/// built-in https base address of its API (sandboxes and tests).
inline constexpr char16_t kApiEndpointSection[] = u"API Endpoints";

/// One supported registrar: its words, credentials and, once its client is
/// built, the two operations its workers call.
struct RegistrarInfo
{
    /// Appends the account's domain names, paging no further once the list
    /// holds `limit` names (0 = no limit; the list worker always gives one);
    /// the count.
    using ListOperation = int (*)(QStringList& list, int limit);
    /// The whois-like text of one domain; empty when nothing was obtained.
    using WhoisOperation = QString (*)(const QString& domain);

    QString name;     ///< compared ignoring case
    QString listedAs; ///< the form in the list of configured registrars
    QString tagWord;  ///< upper case, in the request tags
    QStringList credentialKeys;
    QString defaultWhoisServer;
    QString webClientName;
    QString footer;
    QString apiEndpoint; ///< built-in https base address; empty when none
    ListOperation listDomains = nullptr;
    WhoisOperation domainText = nullptr;
};

/// Every supported registrar, in the order of the configured list.
const QList<RegistrarInfo>& RegistrarTable();
/// The row whose name equals `name` ignoring case; null for any other name.
const RegistrarInfo* FindRegistrar(const QString& name);

/// The default whois server of a registrar; empty for an unknown name.
QString GetRegistrarDefaultWhoisServer(const QString& registrar);
/// The https base address of a registrar's API: the "API Endpoints" value
/// when it is an https address, else the built-in one.
QString GetRegistrarApiEndpoint(const RegistrarInfo& row);
/// When the web client is configured, appends the name and returns true.
bool AddIfWebClientConfigured(const QString& registrar, QStringList& list);
/// Fills the list with the configured registrars, read afresh; the count.
int GetConfiguredRegistrars(QStringList& list);
bool IsRegistrarConfigured(const QString& registrar);
