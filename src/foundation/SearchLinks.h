#pragma once

#include <QString>

// Addresses of keyword searches on three web search engines, for a keyword
// and a country code. The country may carry a label after a colon
// ("uk:United Kingdom"); only the code before the first ':' counts.

/// The hosts the search addresses use.
inline constexpr char16_t kGoogleSearchHost[] = u"www.google.com";
inline constexpr char16_t kYahooSearchHost[] = u"search.yahoo.com";
inline constexpr char16_t kBingSearchHost[] = u"www.bing.com";

/// A Google search. `kind` 0 searches titles ("GOOGLE:INTITLE"), 1 the exact
/// phrase ("GOOGLE:PHRASE"), 2 link texts ("GOOGLE:INANCHOR"), 3 plain
/// ("GOOGLE:SEARCH"); `tag` gets that name. Any other kind builds nothing
/// and returns false. A known country moves the search to its own Google
/// host and may add its language.
bool BuildGoogleSearchUrl(const QString& keyword, const QString& country, int count, int kind,
                          QString& url, QString& tag);
QString BuildYahooSearchUrl(const QString& keyword, int count, const QString& country);
/// At most 50 results are asked for.
QString BuildBingSearchUrl(const QString& keyword, int count, const QString& country);
/// A plain Google search; an empty country searches as "us".
bool SearchGoogle(const QString& keyword, int count, const QString& country, QString& url);
