#pragma once

#include "services/ApiFieldTable.h"

#include <QString>
#include <QStringList>

// The Namecheap client: the account's domains page by page, and one
// domain's dates, name servers and four contacts as a whois-like text.
// Runs inside a registrar worker.

/// The 13 (element, label) pairs of a contact block, in order.
const ApiFieldTable& NamecheapContactFieldTable();
/// The address of the XML API, without the query.
QString NamecheapBaseUrl();
/// One getInfo or getContacts call; the reply, empty when there is none.
QString NamecheapRequest(const QString& domain, const QString& command);
/// The 14 lines of a contact role ("Registrant", "Tech", "Admin",
/// "AuxBilling"), the Name line first; fields that are missing have empty
/// values.
QString NamecheapContactText(const QString& contactsReply, const QString& role);
/// The list operation of the registrar frame (pages of 100; limit 0 = every
/// page).
int NamecheapListDomains(QStringList& list, int limit);
/// The per-domain operation: the web client's text, else the dates, name
/// servers and contacts with the footer; empty when a call gave no reply or
/// Namecheap answered with an error.
QString NamecheapDomainText(const QString& domain);

void StartNamecheapListRequest(const QString& marker, int number);
void StartNamecheapWhoisRequest(const QString& domain);
