#include "uikit/list/WebAddress.h"

namespace {

// Text this short cannot be a host name with a dot and a top-level domain.
constexpr qsizetype kShortestAddress = 4;

} // namespace

QString WebAddressFromCell(const QString& text)
{
    const QString address = text.trimmed();
    const bool webScheme = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (webScheme)
        return address;
    if (address.size() < kShortestAddress || address.contains(QLatin1String("://")))
        return QString();
    return address;
}
