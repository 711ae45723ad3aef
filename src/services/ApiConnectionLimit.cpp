/*
 * Compares a registrar's running requests, recognised by their tags, with the limit in the
 * application profile.
 */
#include "services/ApiConnectionLimit.h"

#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

namespace {

constexpr int kMaxConnections = 20;

} // namespace

int CountRunningApiRequests(const QString& registrar)
{
    const QString name = registrar.toUpper();
    const QString whois = QLatin1String("APIWHOIS_") + name;
    const QString list = QLatin1String("APIWHOIS_LIST_") + name;
    int n = 0;
    // A tag counts once even if both patterns match. The list form needs its own test, as "LIST_"
    // stands between prefix and name.
    for (const QString& tag : RegistrarRequests::instance().runningTags())
        if (tag.contains(whois) || tag.contains(list))
            ++n;
    return n;
}

bool IsUnderApiConnectionLimit(const QString& registrar)
{
    const int n = CountRunningApiRequests(registrar);
    const bool dynadot = registrar.compare(QLatin1String("Dynadot"), Qt::CaseInsensitive) == 0;
    const QString key = registrar + QLatin1String(" Connection Count");
    const QString section = QString::fromUtf16(kApiProfilesSection);
    const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
    int limit = store->readInt(section, key, 1);
    // A stored 25, or a 3 for Dynadot, is reset to 1, so one running request already makes the
    // answer false.
    if (limit < 1 || limit > kMaxConnections || (dynadot && limit != 1)) {
        store->writeInt(section, key, 1);
        limit = 1;
    }
    return n < limit;
}
