#pragma once

#include <QString>

class CBINDomainManagerData;

/// A raw whois reply of about 3 KB for a domain, varied by the seed.
QString whoisText(const QString& domain, int seed);

/// Fills a domain table of n rows with about fifty columns, two raw whois
/// replies among them, in SID order.
void buildTable(CBINDomainManagerData& t, int n);
