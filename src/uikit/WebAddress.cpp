/*
 * Turns cell text into a web address and opens such addresses, holding both steps to the same
 * test: valid, http or https, and with a host.
 */
#include "uikit/WebAddress.h"

#include "platform/UiServices.h"
#include "platform/UrlOpener.h"

namespace {

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

std::optional<QUrl> WebAddressFromCell(const QString& text)
{
    QString address = text.trimmed();
    const bool hasScheme = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // A text naming another scheme ("file://", "ftp://") is not a web address.
    if (!hasScheme && address.contains(QLatin1String("://")))
        return std::nullopt;
    if (!hasScheme && address.size() > 3)
        address.prepend(QLatin1String("http://"));
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

bool OpenWebAddress(const QUrl& url)
{
    // Tested again because a caller may pass a URL that did not come from WebAddressFromCell.
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty())
        return false;
    return UiServices::urlOpener().openUrl(url);
}
