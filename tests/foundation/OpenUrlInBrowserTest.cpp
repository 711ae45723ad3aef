#include "foundation/OpenUrlInBrowser.h"
#include "foundation/SiteInfoHelpers.h"

#include "support/TestFakes.h"

#include <gtest/gtest.h>

namespace {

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
        ScopedUiFakes fakes;
        EXPECT_EQ(OpenUrlInBrowser(c.address), kUrlOpened);
        ASSERT_EQ(fakes.urlOpener.opened.size(), 1U);
        EXPECT_EQ(fakes.urlOpener.opened[0].toString(QUrl::FullyEncoded), c.opened);
        EXPECT_TRUE(fakes.prompter.messages.empty());
    }
}

TEST(OpenUrlInBrowser, RefusesWhatIsNotAWebAddress)
{
    struct Case
    {
        QString address;
        QString message;
    };
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("No URL Specified")},
        {QString(), QStringLiteral("No URL Specified")},
        {QStringLiteral("https://www.google.com/url?sa=L&ai=x"),
         QStringLiteral("Unable to open URL\nIt appears to be a PPC advertisement.")},
        {QStringLiteral("file:///etc/passwd"), QString()},
        {QStringLiteral("javascript:alert(document.cookie)"), QString()},
        {QStringLiteral("JavaScript:alert(1)"), QString()},
        {QStringLiteral("mailto:someone@example.com"), QString()},
        {QStringLiteral("ftp://example.com/file"), QString()},
        {QStringLiteral("http://"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        ScopedUiFakes fakes;
        EXPECT_EQ(OpenUrlInBrowser(c.address), kUrlRefused);
        EXPECT_TRUE(fakes.urlOpener.opened.empty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fakes.prompter.messages.empty());
        } else {
            ASSERT_EQ(fakes.prompter.messages.size(), 1U);
            EXPECT_EQ(fakes.prompter.messages[0].text, c.message);
            EXPECT_EQ(fakes.prompter.messages[0].buttons, MessageButtons::Ok);
        }
    }
}

TEST(OpenUrlInBrowser, ReportsABrowserThatDidNotOpen)
{
    // Without a user interface nothing opens the address.
    EXPECT_EQ(OpenUrlInBrowser(QStringLiteral("https://example.com/")), kUrlOpenFailed);
}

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
