#pragma once

#include <QString>
#include <QStringList>

class ApiContactCache;

// The NameSilo client: the account's domains in one call, and one domain's
// record with its four contacts as a whois-like text. Runs inside a
// registrar worker.

/// The 14 elements of a contact record, in the order of its lines.
const QStringList& NameSiloContactFields();
/// The address of the API, ending with "/"; the command follows it.
QString NameSiloBaseUrl();
/// One call; the reply, empty when there is none.
QString NameSiloRequest(const QString& tagName, const QString& command, const QString& parameters);
/// The lines of a contact reply for a role ("registrant", "administrative",
/// "billing", "technical"); elements that are missing give no line.
QString NameSiloContactText(const QString& contactReply, const QString& role);
/// The lines of contact `contactId` for `role`, fetched once per id through
/// the cache; none for an empty id.
QString NameSiloContact(const QString& contactId, const QString& role, ApiContactCache& cache);
/// The list operation of the registrar frame (one call; the limit plays no
/// part).
int NameSiloListDomains(QStringList& list, int limit);
/// The per-domain operation: the web client's text, else the record with
/// the footer; empty when getDomainInfo gave no reply or no success.
QString NameSiloDomainText(const QString& domain);

void StartNameSiloListRequest(const QString& marker, int number);
void StartNameSiloWhoisRequest(const QString& domain);
