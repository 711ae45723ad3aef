/*
 * Builds the web addresses of the product's pages by appending to a base address. Each page
 * function passes its fixed page name to `sitePageUrl`, which fetches the base and lets
 * `BuildSitePageUrl` complete it.
 */
#include "foundation/SiteLinks.h"

#include "foundation/HiddenText.h"
#include "foundation/HiddenTextBlocks.h"

namespace {

QString sitePageUrl(const QString& page)
{
    QString url = GetSiteBaseUrl();
    BuildSitePageUrl(page, url);
    return url;
}

} // namespace

QString GetSiteBaseUrl()
{
    // "&page=" has to come last, because the page name is appended with no separator of its own.
    return GetSiteAddressText() + DecodeHiddenString(HiddenTextBlocks::siteAddressMiddle()) +
           GetSiteAddressSuffix() + QStringLiteral("&page=");
}

void BuildSitePageUrl(const QString& page, QString& url)
{
    url += page;
    url += QStringLiteral("&version=");
    url += GetVersionCode();
    // Code and stamp run together without a separator; a stamp of "1.2.3" would add "123".
    url += GetVersionStamp().remove(QLatin1Char('.'));
}

QString GetUpdatePageUrl()
{
    return sitePageUrl(QStringLiteral("update"));
}

QString GetHomePageUrl()
{
    return sitePageUrl(QStringLiteral("home"));
}

QString GetDocsPageUrl()
{
    return sitePageUrl(QStringLiteral("docs"));
}

QString GetExtrasPageUrl()
{
    return sitePageUrl(QStringLiteral("more"));
}

QString GetCHomePageUrl()
{
    return sitePageUrl(QStringLiteral("chome"));
}
