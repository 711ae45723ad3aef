/*
 * Hands out the shared profile store of one company key, caching the last one with the root and
 * name it was looked up under. The mutex covers both comparison and refill, so concurrent callers
 * never see a half-updated entry.
 */
#include "lookup/CompanyProfileStore.h"

#include "platform/ProfileRegistry.h"
#include "platform/RegistryProfile.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>

namespace {

struct LastStore
{
    QMutex mutex;
    QString root;
    QString profileName;
    std::shared_ptr<ProfileStore> store;
};

LastStore& lastStore()
{
    static LastStore last;
    return last;
}

} // namespace

std::shared_ptr<ProfileStore> CurrentCompanyStore()
{
    const QString root = ProfileRegistry::configRoot();
    const QString name = WhoisProfileName();
    LastStore& last = lastStore();
    QMutexLocker lock(&last.mutex);
    // A null store does not count as cached, so the next call looks it up again.
    if (!last.store || last.root != root || last.profileName != name) {
        last.store = ProfileRegistry::company(QString::fromUtf16(kCompanyText), name);
        last.root = root;
        last.profileName = name;
    }
    return last.store;
}
