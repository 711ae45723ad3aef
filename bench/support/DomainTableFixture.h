#pragma once

#include <QString>

class CBINDomainManagerData;

/// A raw whois reply of about 3 KB for a domain, varied by the seed.
QString whoisText(const QString& domain, int seed);

/// Fills a domain table of n rows with about fifty columns, two raw whois
/// replies among them, in SID order. With `distinctReplies` set, the replies
/// repeat every that many rows as shared texts: a file of the same size and
/// layout for a fraction of the memory.
void buildTable(CBINDomainManagerData& t, int n, int distinctReplies = 0);
