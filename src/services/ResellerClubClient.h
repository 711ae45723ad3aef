#pragma once

#include "services/ApiFieldTable.h"

#include <QString>
#include <QStringList>

// The ResellerClub client: the reseller account's domains through the paged
// search, and one domain's order details as a whois-like text (first its
// order id, then the details). Runs inside a registrar worker.

/// The 53 (printed key, label) pairs, applied in order to the key part of
/// each printed line.
const ApiFieldTable& ResellerClubFieldTable();
/// The words of internal fields; a printed line whose key holds one of them
/// is dropped.
const QStringList& ResellerClubDroppedFields();
/// The lines of a printed details reply: renamed, internal fields dropped,
/// the two time stamps rewritten as dates after all other lines.
QString ResellerClubDetailLines(const QString& printed);
/// The domain's order id; empty when ResellerClub gave none.
QString ResellerClubOrderId(const QString& domain);
/// The list operation of the registrar frame (pages of 500; limit 0 = every
/// page).
int ResellerClubListDomains(QStringList& list, int limit);
/// The per-domain operation: the web client's text, else the order details
/// with the footer; empty when nothing was obtained or ResellerClub answered
/// with an error.
QString ResellerClubDomainText(const QString& domain);

void StartResellerClubListRequest(const QString& marker, int number);
void StartResellerClubWhoisRequest(const QString& domain);
