/*
 * Hands out shared ProfileStore objects for the application's settings file and for company
 * profiles under one configuration root. A single process-wide Registry holds the root and the
 * open stores, and its mutex guards them all. Paths are resolved first and then looked up in the
 * store table, so callers asking for the same file share one store.
 */
#include "platform/ProfileRegistry.h"

#include "platform/ProfileStore.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

struct Registry
{
    QMutex mutex;
    QString root;
    QHash<QString, std::shared_ptr<ProfileStore>> stores; // by lower-cased path
    /// The application's store, asked for on every setting read.
    std::shared_ptr<ProfileStore> application;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString defaultRoot()
{
    const QByteArray env = qgetenv("KESTRAVA_CONFIG_DIR");
    // An empty variable counts as unset and leads to the standard location.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// Registry keys ignore letter case: reuse an existing file whose name differs
// only in case.
QString findFileNoCase(const QString& dir, const QString& fileName)
{
    const QStringList entries = QDir(dir).entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir + QLatin1Char('/') + e;
    return dir + QLatin1Char('/') + fileName;
}

QString findDirNoCase(const QString& parent, const QString& name)
{
    const QStringList entries = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return parent + QLatin1Char('/') + e;
    return parent + QLatin1Char('/') + name;
}

/// The configuration root, taken from the environment on first use; the
/// registry's mutex is held.
const QString& rootLocked(Registry& r)
{
    // An empty root means not yet chosen. The returned reference points into the registry, so it
    // may only be used while the mutex is held.
    if (r.root.isEmpty())
        r.root = defaultRoot();
    return r.root;
}

std::shared_ptr<ProfileStore> storeFor(Registry& r, const QString& path)
{
    // The lookup inserts an empty slot for a new path, filled just below. Paths differing only in
    // case share the store made for the first spelling.
    auto& slot = r.stores[path.toLower()];
    if (!slot)
        slot = std::make_shared<ProfileStore>(path);
    return slot;
}

} // namespace

QString ProfileRegistry::configRoot()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return rootLocked(r);
}

void ProfileRegistry::setConfigRoot(const QString& root)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.root = root;
    // Later requests get stores under the new root; callers still holding an old store keep it
    // alive.
    r.stores.clear();
    r.application.reset();
}

QString ProfileRegistry::safeFileName(const QString& name)
{
    QString out = name;
    for (QChar& c : out)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            c = QLatin1Char('_');
    // These names would point at a folder rather than name an entry in it; ".." becomes "_.." and
    // an empty name "_".
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        out.prepend(QLatin1Char('_'));
    return out;
}

std::shared_ptr<ProfileStore> ProfileRegistry::application()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (!r.application)
        r.application = storeFor(r, rootLocked(r) + QStringLiteral("/Kestrava/Kestrava.ini"));
    return r.application;
}

std::shared_ptr<ProfileStore> ProfileRegistry::company(const QString& companyText,
                                                       const QString& profileName)
{
    // Must come before the lock: configRoot() takes the same non-recursive mutex and would
    // deadlock under it.
    const QString root = configRoot();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const QString dir = findDirNoCase(root, safeFileName(companyText));
    const QString path = findFileNoCase(dir, safeFileName(profileName) + QStringLiteral(".ini"));
    return storeFor(r, path);
}
