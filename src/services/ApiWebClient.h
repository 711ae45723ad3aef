#pragma once

#include <QString>
#include <QStringList>

// The user's own web script ("Whois Settings"/"API Web Client URL"), which
// answers for every registrar and is asked before the registrar's own API.

/// The base address and key taken from the configured address: the key
/// follows "&k=" (else "?k=") up to the next "&"; the base is the address up
/// to its first "?", so every other query parameter is dropped.
struct WebClientAddress
{
    QString base;
    QString key;
};
WebClientAddress SplitWebClientAddress(const QString& address);

/// Appends the names the web script lists for the registrar; 0 (list
/// unchanged) when it is not configured, did not answer, answered with
/// "Error:" or with a reply that is not a list of names.
int WebClientDomainList(QStringList& list, const QString& webClientName, const QString& marker);
/// The web script's text for one domain, as it sent it; empty when it is
/// not configured or did not answer.
QString WebClientWhois(const QString& domain, const QString& webClientName);
