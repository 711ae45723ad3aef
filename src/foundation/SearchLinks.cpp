/*
 * Builds search addresses for Google, Yahoo and Bing from a keyword, a result count and a country.
 * The country is cut to its code and looked up in a table for the service, which yields URL
 * parameters and, for Google, also the host ending. The keyword is encoded before it is joined in,
 * and the pieces are concatenated as they are. The functions only return addresses and open
 * nothing.
 */
#include "foundation/SearchLinks.h"

#include "foundation/UrlHelpers.h"

#include <algorithm>

namespace {

// The value is a ready piece of query string with its leading "&", so it can be appended as it
// stands.
struct CountryRow
{
    const char16_t* country;
    const char16_t* value;
};

/// Google: the host ending that replaces "com", and the language parameter.
struct GoogleCountry
{
    const char16_t* country;
    const char16_t* ending;
    const char16_t* language;
};

// An empty language adds no "hl" parameter. Belgium has two rows with the same ending that differ
// only in language.
constexpr GoogleCountry kGoogleCountries[] = {
    {u"uk", u"co.uk", u""},     {u"au", u"com.au", u""},      {u"in", u"co.in", u""},
    {u"nz", u"co.nz", u""},     {u"ca", u"ca", u""},          {u"ie", u"ie", u""},
    {u"za", u"co.za", u"&hl=af"}, {u"se", u"se", u"&hl=sv"},  {u"us", u"com", u"&hl=en"},
    {u"fi", u"fi", u"&hl=fi"},  {u"es", u"es", u"&hl=es"},    {u"de", u"de", u"&hl=de"},
    {u"fr", u"fr", u"&hl=fr"},  {u"it", u"it", u"&hl=it"},    {u"nl", u"nl", u"&hl=nl"},
    {u"be-nl", u"be", u"&hl=nl"}, {u"be-fr", u"be", u"&hl=fr"}, {u"gr", u"gr", u"&hl=gr"},
    {u"is", u"is", u"&hl=is"},  {u"no", u"no", u"&hl=no"},    {u"pl", u"pl", u"&hl=pl"},
    {u"cn", u"cn", u"&hl=zh-CN"},
};

constexpr CountryRow kYahooCountries[] = {
    {u"fr", u"&vc=fr&vl=lang_fr&fl=1"}, {u"de", u"&vc=de&vl=lang_de&fl=1"},
    {u"es", u"&vc=es&vl=lang_es&fl=1"}, {u"us", u"&vc=us"},
    {u"uk", u"&vc=gb"},                 {u"ca", u"&vc=ca"},
    {u"au", u"&vc=au"},                 {u"in", u"&vc=in"},
    {u"pl", u"&vc=pl&vl=lang_pl&fl=1"},
};

constexpr CountryRow kBingCountries[] = {
    {u"us", u"&setmkt=en-US"},    {u"de", u"&setmkt=de-DE"},    {u"es", u"&setmkt=es-ES"},
    {u"uk", u"&setmkt=en-GB"},    {u"au", u"&setmkt=en-AU"},    {u"ca", u"&setmkt=en-CA"},
    {u"in", u"&setmkt=en-IN"},    {u"nz", u"&setmkt=en-NZ"},    {u"za", u"&setmkt=en-ZA"},
    {u"fr", u"&setmkt=fr-FR"},    {u"it", u"&setmkt=it-IT"},    {u"ie", u"&setmkt=en-IE"},
    {u"nl", u"&setmkt=nl-NL"},    {u"fi", u"&setmkt=fi-FI"},    {u"se", u"&setmkt=sv-SE"},
    {u"no", u"&setmkt=nb-NO"},    {u"cn", u"&setmkt=zh-CN"},    {u"gr", u"&setmkt=el-GR"},
    {u"be-nl", u"&setmkt=nl-BE"}, {u"be-fr", u"&setmkt=fr-BE"},
};

// Keeps what stands before the first colon: "uk:Britain" gives "uk", and a text without a colon is
// the code itself.
QString countryCode(const QString& country)
{
    const qsizetype colon = country.indexOf(QLatin1Char(':'));
    return colon < 0 ? country : country.left(colon);
}

bool sameCountry(const QString& code, const char16_t* name)
{
    return code.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
}

// The array size is deduced, so one loop serves tables of different lengths. An unlisted code
// gives an empty string, and the address then simply carries no country parameter.
template <std::size_t N>
QString countryParameter(const CountryRow (&table)[N], const QString& code)
{
    for (const CountryRow& row : table) {
        if (sameCountry(code, row.country))
            return QString::fromUtf16(row.value);
    }
    return QString();
}

QString httpsAddress(const char16_t* host)
{
    return QStringLiteral("https://") + QString::fromUtf16(host);
}

} // namespace

// The kind picks the query form and its tag; the country sets host, "gl" and language. For
// "be-fr", count 10 and kind 3 the host ends in "be" and the query is "q=", the encoded keyword,
// then "&num=10&gl=be&hl=fr".
bool BuildGoogleSearchUrl(const QString& keyword, const QString& country, int count, int kind,
                          QString& url, QString& tag)
{
    const QString encoded = UrlEncode(keyword);
    QString query;
    switch (kind) {
    case 0:
        tag = QStringLiteral("GOOGLE:INTITLE");
        query = QStringLiteral("q=allintitle:") + encoded;
        break;
    case 1:
        tag = QStringLiteral("GOOGLE:PHRASE");
        query = QStringLiteral("q=\"") + encoded + QLatin1Char('"');
        break;
    case 2:
        tag = QStringLiteral("GOOGLE:INANCHOR");
        query = QStringLiteral("q=allinanchor:") + encoded;
        break;
    case 3:
        tag = QStringLiteral("GOOGLE:SEARCH");
        query = QStringLiteral("q=") + encoded;
        break;
    default:
        // An unknown kind returns before url or tag is touched, so both keep the caller's values.
        return false;
    }
    const QString code = countryCode(country);
    QString gl = code.toLower();
    // The language half of the Belgian codes is dropped, leaving "be"; the full code is still
    // needed below to find the right row.
    if (sameCountry(code, u"be-fr") || sameCountry(code, u"be-nl"))
        gl = gl.left(2);
    const QString mainHost = QString::fromUtf16(kGoogleSearchHost);
    QString host = mainHost;
    QString language;
    if (!code.isEmpty()) {
        // A code missing from the table serves as the host ending itself, with no language: "pt"
        // gives a host ending in ".pt".
        QString ending = code;
        for (const GoogleCountry& row : kGoogleCountries) {
            if (sameCountry(code, row.country)) {
                ending = QString::fromUtf16(row.ending);
                language = QString::fromUtf16(row.language);
                break;
            }
        }
        host = mainHost.left(mainHost.lastIndexOf(QLatin1Char('.')) + 1) + ending.toLower();
    }
    url = QStringLiteral("https://") + host + QStringLiteral("/search?") + query +
          QStringLiteral("&num=") + QString::number(count) + QStringLiteral("&gl=") + gl + language;
    return true;
}

QString BuildYahooSearchUrl(const QString& keyword, int count, const QString& country)
{
    // Joined, not formatted: an encoded keyword keeps its "%" characters.
    return httpsAddress(kYahooSearchHost) + QStringLiteral("/search?p=") + UrlEncode(keyword) +
           QStringLiteral("&n=") + QString::number(count) +
           countryParameter(kYahooCountries, countryCode(country));
}

QString BuildBingSearchUrl(const QString& keyword, int count, const QString& country)
{
    // The count is capped at 50: 100 asks for 50, and 20 stays 20.
    return httpsAddress(kBingSearchHost) + QStringLiteral("/search?q=") + UrlEncode(keyword) +
           QStringLiteral("&count=") + QString::number(std::min(count, 50)) +
           QStringLiteral("&setlang=en-US&format=rss") +
           countryParameter(kBingCountries, countryCode(country)) +
           QStringLiteral("&showResults=1");
}

bool SearchGoogle(const QString& keyword, int count, const QString& country, QString& url)
{
    // The builder needs somewhere to put its tag, which is not used here. Kind 3 is the plain
    // search, and an empty country is read as "us", which adds "&hl=en".
    QString tag;
    return BuildGoogleSearchUrl(keyword, country.isEmpty() ? QStringLiteral("us") : country, count,
                                3, url, tag);
}
