#pragma once

#include "services/ApiFieldTable.h"

#include <QString>
#include <QStringList>

// The GoDaddy client: the account's domains page by page, and one domain's
// record as a whois-like text. Runs inside a registrar worker.

/// The 61 (printed key, label) renames, applied in this order.
const ApiFieldTable& GoDaddyFieldTable();
/// Renames the key part of every printed line (the text before its first
/// ": "); values and lines without a key stay as they are.
QString ApplyGoDaddyFieldTable(const QString& printed);
/// Appends one printed, renamed text per domain object of a reply; returns
/// the list's count.
int GoDaddyParseDomains(const QString& json, QStringList& list);
/// The value of the first "Domain: " line of a printed text, trimmed; empty
/// when there is none.
QString GoDaddyTextDomain(const QString& text);
/// Fetches one page of up to 1,000 domains after `marker` and moves the
/// marker to the page's last name; the number of names appended.
int GoDaddyListPage(QStringList& list, QString& marker);
/// The list operation of the registrar frame: stops after the page that
/// brings the list to `limit` names (0 = no limit) or after 1,000 pages.
int GoDaddyListDomains(QStringList& list, int limit);
/// The per-domain operation: the web client's text, else GoDaddy's record
/// with the footer; empty when nothing was obtained.
QString GoDaddyDomainText(const QString& domain);

/// Starts GoDaddy's domain-list request (the tag carries number and marker).
void StartGoDaddyListRequest(const QString& marker, int number);
/// Starts GoDaddy's whois request of one domain.
void StartGoDaddyWhoisRequest(const QString& domain);
