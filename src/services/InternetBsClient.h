#pragma once

#include "services/ApiFieldTable.h"

#include <QString>
#include <QStringList>

// The Internet.bs client: the account's domains, and the reply of
// Domain/Info as a whois-like text. Internet.bs answers in lines of
// "key=value". Runs inside a registrar worker.

/// The 70 (reply key, label) pairs; keys compare ignoring case, the first
/// matching row wins.
const ApiFieldTable& InternetBsFieldTable();
/// The base address of every call, ending with "/".
QString InternetBsBaseUrl();
/// One command for a domain; the raw reply, empty when there is none.
QString InternetBsRequest(const QString& domain, const QString& command);
/// The list operation of the registrar frame (limit 0 = no limit).
int InternetBsListDomains(QStringList& list, int limit);
/// The per-domain operation: the web client's text, else the Domain/Info
/// lines with the footer; empty when nothing was obtained or Internet.bs
/// did not report success.
QString InternetBsDomainText(const QString& domain);

void StartInternetBsListRequest(const QString& marker, int number);
void StartInternetBsWhoisRequest(const QString& domain);
