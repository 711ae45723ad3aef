#pragma once

#include <QString>

// The dispatch of the lookup-queue kinds "apiwhoislist" and "apiwhois". A
// false result leaves the queue entry queued (the registrar is at its
// connection limit); a registrar that is not configured starts nothing and
// its entry is consumed.

bool StartRegistrarDomainList(const QString& registrar, const QString& marker);
bool StartRegistrarWhois(const QString& domain, const QString& registrar);
/// For an "apiwhoislist" entry: the registrar and the group-filter marker.
bool RequestRegistrarDomainList(const QString& registrar, const QString& marker);
/// For an "apiwhois" entry: the domain and the registrar.
bool RequestRegistrarWhois(const QString& domain, const QString& registrar);
