/*
 * Tests how typed addresses are opened, refused or reported as failed, and how advertisement click
 * addresses are recognised. The opening tests call OpenUrlInBrowser and then read two fakes: the
 * addresses handed to the URL opener and the messages shown to the user. Success must leave one
 * opened address and no message, refusal one message and no opened address. The recognition test
 * calls IsAdClickUrl directly and needs no fakes.
 */
#include "foundation/OpenUrlInBrowser.h"
#include "foundation/SiteInfoHelpers.h"

#include "support/TestFakes.h"

#include <gtest/gtest.h>

namespace {

// The expected results show the normalising: outer spaces are dropped, inner ones become %20,
// scheme and host turn to lower case, and a missing scheme becomes http. "example.com:8080/x" is
// the delicate case, since the text before its colon could be parsed as a scheme.
TEST(OpenUrlInBrowser, OpensWebAddressesWithSpacesEncoded)
{
    struct Case
    {
        QString address;
        QString opened;
    };
    const Case cases[] = {
        {QStringLiteral("  https://example.com/a b c  "),
         QStringLiteral("https://example.com/a%20b%20c")},
        {QStringLiteral("HTTP://Example.com/"), QStringLiteral("http://example.com/")},
        {QStringLiteral("example.com/page?q=1"), QStringLiteral("http://example.com/page?q=1")},
        {QStringLiteral("example.com:8080/x"), QStringLiteral("http://example.com:8080/x")},
        {QStringLiteral("www.example.org"), QStringLiteral("http://www.example.org")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // Made anew for each case, so that the counts below concern this address alone.
        ScopedUiFakes fakes;
        EXPECT_EQ(OpenUrlInBrowser(c.address), kUrlOpened);
        // This must stop the test on failure, because the next line reads element 0.
        ASSERT_EQ(fakes.urlOpener.opened.size(), 1U);
        // FullyEncoded keeps %20 in the text; the default form of toString() would show it as a
        // space.
        EXPECT_EQ(fakes.urlOpener.opened[0].toString(QUrl::FullyEncoded), c.opened);
        EXPECT_TRUE(fakes.prompter.messages.empty());
    }
}

TEST(OpenUrlInBrowser, RefusesWhatIsNotAWebAddressAndSaysWhy)
{
    const QString otherScheme = QStringLiteral(
        "Unable to open URL\n%1\nOnly web addresses (http:// or https://) are opened.");
    const QString noSite = QStringLiteral("Unable to open URL\n%1\nThe address names no web site.");
    struct Case
    {
        QString address;
        QString message;
    };
    // The cases fall into four groups, each with its own message: blank or null input, an
    // advertisement address, a scheme other than http and https, and an address without a host.
    // The advertisement case is valid https, so it shows that a web scheme alone does not get an
    // address opened.
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("No URL Specified")},
        {QString(), QStringLiteral("No URL Specified")},
        {QStringLiteral("https://www.google.com/url?sa=L&ai=x"),
         QStringLiteral("Unable to open URL\nIt appears to be a PPC advertisement.")},
        {QStringLiteral("file:///etc/passwd"),
         otherScheme.arg(QStringLiteral("file:///etc/passwd"))},
        {QStringLiteral("javascript:alert(document.cookie)"),
         otherScheme.arg(QStringLiteral("javascript:alert(document.cookie)"))},
        {QStringLiteral("JavaScript:alert(1)"),
         otherScheme.arg(QStringLiteral("JavaScript:alert(1)"))},
        {QStringLiteral(" mailto:someone@example.com "),
         otherScheme.arg(QStringLiteral("mailto:someone@example.com"))},
        {QStringLiteral("ftp://example.com/file"),
         otherScheme.arg(QStringLiteral("ftp://example.com/file"))},
        {QStringLiteral("http://"), noSite.arg(QStringLiteral("http://"))},
        {QStringLiteral("https:///path/only"), noSite.arg(QStringLiteral("https:///path/only"))},
        {QStringLiteral("/just/a/path"), noSite.arg(QStringLiteral("/just/a/path"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        ScopedUiFakes fakes;
        EXPECT_EQ(OpenUrlInBrowser(c.address), kUrlRefused);
        EXPECT_TRUE(fakes.urlOpener.opened.empty());
        // One message exactly: a second prompt for the same refusal would fail here.
        ASSERT_EQ(fakes.prompter.messages.size(), 1U);
        EXPECT_EQ(fakes.prompter.messages[0].text, c.message);
        EXPECT_EQ(fakes.prompter.messages[0].buttons, MessageButtons::Ok);
    }
}

// Covers both ways to get kUrlOpenFailed: no user interface at all, and an opener that reports
// failure.
TEST(OpenUrlInBrowser, ReportsABrowserThatDidNotOpen)
{
    // Without a user interface nothing opens the address.
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral("https://example.com/")), kUrlOpenFailed);

    // Declared only after the first check, which has to run while no fakes are in place.
    ScopedUiFakes fakes;
    fakes.urlOpener.fails = true;
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral("example.com/a b")), kUrlOpenFailed);
    ASSERT_EQ(fakes.prompter.messages.size(), 1U);
    EXPECT_EQ(fakes.prompter.messages[0].text,
              QStringLiteral("Unable to open URL\nNo web browser could be started for "
                             "http://example.com/a%20b"));
}

// Host and path must both fit. The /pagead/ path on example.com does not count, nor does the
// search path on a host whose /url path does. Capitals make no difference, and "overture.com"
// counts in the sample with /r/ before it but not in the one without.
TEST(SiteInfoHelpers, RecognisesAdvertisementClickAddresses)
{
    struct Case
    {
        const char* url;
        bool ad;
    };
    const Case cases[] = {
        {"https://www.google.com/pagead/aclk?sa=L", true},
        {"https://WWW.GOOGLE.DE/URL?SA=t&url=x", true},
        {"https://www.google.com/search?q=domains", false},
        {"https://www.bing.com/aclick/act2.aspx?u=x", true},
        {"https://www.bing.com/search?q=act2", false},
        {"https://search.yahoo.com/r/overture.com/x", true},
        {"https://search.yahoo.com/overture.com", false},
        {"https://example.com/pagead/url?sa=1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsAdClickUrl(QLatin1String(c.url)), c.ad);
    }
}

} // namespace
