/*
 * Compares search addresses for Google, Yahoo and Bing, built from a keyword, a result count and a
 * country setting, with addresses written out in full. The order of the query parameters therefore
 * matters as much as their values. The Google builder returns a bool and fills its address and tag
 * through references, while the Yahoo and Bing builders return the address itself. Only Google
 * therefore has a refusal to check.
 */
#include "foundation/SearchLinks.h"

#include <gtest/gtest.h>

namespace {

struct GoogleCase
{
    const char* country;
    int kind;
    const char* expected;
};

TEST(SearchLinks, GoogleMovesToTheCountryHostAndAddsItsLanguage)
{
    // The setting is a country code, optionally with a language after "-" and a name after ":", in
    // either case: "BE-NL:Belgium" gives host google.be, gl=be and hl=nl. "UK" needs the co.uk
    // host and gets no hl. The unlisted "xy" still becomes a host, and an empty setting falls back
    // to .com with an empty gl.
    const GoogleCase cases[] = {
        {"UK", 3, "https://www.google.co.uk/search?q=blue+widgets&num=100&gl=uk"},
        {"us", 3, "https://www.google.com/search?q=blue+widgets&num=100&gl=us&hl=en"},
        {"be-fr", 3, "https://www.google.be/search?q=blue+widgets&num=100&gl=be&hl=fr"},
        {"BE-NL:Belgium", 3, "https://www.google.be/search?q=blue+widgets&num=100&gl=be&hl=nl"},
        {"de:Deutschland", 0,
         "https://www.google.de/search?q=allintitle:blue+widgets&num=100&gl=de&hl=de"},
        {"xy", 2, "https://www.google.xy/search?q=allinanchor:blue+widgets&num=100&gl=xy"},
        {"", 1, "https://www.google.com/search?q=\"blue+widgets\"&num=100&gl="},
    };
    for (const GoogleCase& c : cases) {
        SCOPED_TRACE(c.country);
        QString url;
        QString tag;
        // A failure here ends the whole test, because an address that was not built is not worth
        // comparing.
        ASSERT_TRUE(BuildGoogleSearchUrl(QStringLiteral("blue+widgets"), QString::fromLatin1(c.country),
                                         100, c.kind, url, tag));
        EXPECT_EQ(url, QString::fromLatin1(c.expected));
    }
}

TEST(SearchLinks, GoogleKindsNameTheirTagAndUnknownKindsBuildNothing)
{
    // The index in this table is the kind passed to the builder.
    const char* tags[] = {"GOOGLE:INTITLE", "GOOGLE:PHRASE", "GOOGLE:INANCHOR", "GOOGLE:SEARCH"};
    for (int kind = 0; kind < 4; ++kind) {
        QString url;
        QString tag;
        EXPECT_TRUE(BuildGoogleSearchUrl(QStringLiteral("x"), QString(), 10, kind, url, tag));
        EXPECT_EQ(tag, QString::fromLatin1(tags[kind]));
    }
    // A marker text shows whether the refused call below writes to its output.
    QString url = QStringLiteral("untouched");
    QString tag;
    // Kind 4 is the first one past the table.
    EXPECT_FALSE(BuildGoogleSearchUrl(QStringLiteral("x"), QString(), 10, 4, url, tag));
    EXPECT_EQ(url, QStringLiteral("untouched"));

    // A plain search without a country searches as the United States.
    ASSERT_TRUE(SearchGoogle(QStringLiteral("x"), 100, QString(), url));
    EXPECT_EQ(url, QStringLiteral("https://www.google.com/search?q=x&num=100&gl=us&hl=en"));
}

TEST(SearchLinks, YahooAndBingAddTheirCountryParameters)
{
    EXPECT_EQ(BuildYahooSearchUrl(QStringLiteral("a"), 100, QStringLiteral("UK:United Kingdom")),
              QStringLiteral("https://search.yahoo.com/search?p=a&n=100&vc=gb"));
    // Only a known country gets parameters: "pl" adds vc, vl and fl, "zz" adds none.
    EXPECT_EQ(BuildYahooSearchUrl(QStringLiteral("a"), 10, QStringLiteral("pl")),
              QStringLiteral("https://search.yahoo.com/search?p=a&n=10&vc=pl&vl=lang_pl&fl=1"));
    EXPECT_EQ(BuildYahooSearchUrl(QStringLiteral("a"), 10, QStringLiteral("zz")),
              QStringLiteral("https://search.yahoo.com/search?p=a&n=10"));
    // Bing gives at most 50 results and always ends with showResults.
    EXPECT_EQ(BuildBingSearchUrl(QStringLiteral("a"), 80, QStringLiteral("zz")),
              QStringLiteral("https://www.bing.com/search?q=a&count=50&setlang=en-US&format=rss"
                             "&showResults=1"));
    // The market puts the language first and the country in capitals, so "be-fr" becomes fr-BE.
    EXPECT_EQ(BuildBingSearchUrl(QStringLiteral("a"), 20, QStringLiteral("be-fr")),
              QStringLiteral("https://www.bing.com/search?q=a&count=20&setlang=en-US&format=rss"
                             "&setmkt=fr-BE&showResults=1"));
}

TEST(SearchLinks, KeywordsAreEncodedOnceAndNeverTakenForPlaceholders)
{
    // A "%1" in a keyword must reach the address as it is, not be replaced
    // by the count.
    EXPECT_EQ(BuildYahooSearchUrl(QStringLiteral("100%1 <b>"), 7, QString()),
              QStringLiteral("https://search.yahoo.com/search?p=100%1%20%3Cb%3E&n=7"));
    // "%2" stays as it is and does not become "%252".
    EXPECT_EQ(BuildBingSearchUrl(QStringLiteral("%2"), 7, QString()),
              QStringLiteral("https://www.bing.com/search?q=%2&count=7&setlang=en-US&format=rss"
                             "&showResults=1"));
}

} // namespace
