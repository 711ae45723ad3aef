/*
 * Keeps no copy of the limit: each call reads the older section first and passes that value as the
 * whois section's default.
 */
#include "lookup/ApiImportLimit.h"

#include "platform/RegistryProfile.h"

#include <QString>

namespace {

constexpr int kDefaultMaximum = 2000;

} // namespace

int MaximumDomainsPerApiImport()
{
    const QString key = QStringLiteral("Maximum Domains Per API Import");
    return qMax(0, GetProfileInt(QStringLiteral("Whois Settings"), key,
                                 GetProfileInt(QStringLiteral("Settings"), key, kDefaultMaximum)));
}
