#pragma once

#include "services/ApiFieldTable.h"

#include <QString>
#include <QStringList>

class ApiContactCache;

// The Dynadot client: the account's domains in one call, and one domain's
// record with its four contacts as a whois-like text. Runs inside a
// registrar worker; Dynadot allows one connection at a time.

/// The 22 (element, label) pairs of the domain and contact lines, in order.
const ApiFieldTable& DynadotFieldTable();
/// Appends a line "<prefix><label>: <value>" for every `element` of the
/// reply; empty name servers are skipped and digit-only time stamps (in
/// seconds or milliseconds) print as dates. False when there is none.
bool AppendXmlFieldLines(const QString& xml, const QString& element, const QString& label,
                         QString& out, const QString& prefix);
/// The lines of a contact reply, each beginning with the role; empty when
/// the reply holds no contact.
QString DynadotContactText(const QString& reply, const QString& role);
/// The lines of the contact that serves `role` in a domain reply, fetched
/// once per contact id through the cache; empty when the role has no
/// contact or the contact call gave nothing.
QString DynadotFetchContact(const QString& key, const QString& domainReply, const QString& role,
                            ApiContactCache& cache);
/// The list operation of the registrar frame (one call; the limit plays no
/// part).
int DynadotListDomains(QStringList& list, int limit);
/// The per-domain operation: the web client's text, else Dynadot's record
/// with the footer; empty when nothing was obtained.
QString DynadotDomainText(const QString& domain);

void StartDynadotListRequest(const QString& marker, int number);
void StartDynadotWhoisRequest(const QString& domain);
