/*
 * Shares one string list between threads: the lock guards the pointer, and a former list lives on
 * until its last holder lets go.
 */
#include "domaindata/IgnoredSiteIps.h"

#include <mutex>

namespace {

std::mutex& ListMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const QStringList>& CurrentList()
{
    static std::shared_ptr<const QStringList> list = std::make_shared<const QStringList>();
    return list;
}

} // namespace

std::shared_ptr<const QStringList> IgnoredSiteIps::snapshot()
{
    const std::lock_guard lock(ListMutex());
    return CurrentList();
}

void IgnoredSiteIps::replace(QStringList addresses)
{
    // Built before locking, so that readers do not wait for it.
    auto list = std::make_shared<const QStringList>(std::move(addresses));
    const std::lock_guard lock(ListMutex());
    CurrentList() = std::move(list);
}
