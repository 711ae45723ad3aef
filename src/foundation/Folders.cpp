/*
 * Works out folder paths in layers: GetSpecialFolder finds a user folder from the environment or
 * Qt, the sub-folder functions append a name and create the result, and GetDataDirectory prefers
 * the profile's setting to the default below the application-data folder. Paths leave
 * GetSpecialFolder without a trailing slash and the functions built on it with one, so a name can
 * be appended directly. A root that cannot be found passes up as false or an empty string.
 */
#include "foundation/Folders.h"

#include "foundation/HiddenText.h"
#include "platform/RegistryProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {

const QLatin1Char kSlash('/');

QString withSlash(const QString& folder)
{
    return folder.endsWith(kSlash) ? folder : folder + kSlash;
}

bool subfolder(SpecialFolder root, const QString& name, QString& path)
{
    QString base;
    if (!GetSpecialFolder(root, base))
        return false;
    path = withSlash(base) + name + kSlash;
    QDir().mkpath(path);
    return true;
}

// Keeps GetDataSubfolder to direct children of the data directory: "Lists" passes, while "a/b",
// ".." and an empty name are refused.
bool isSingleFolderName(const QString& name)
{
    return !name.isEmpty() && !name.contains(kSlash) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

} // namespace

QString GetModuleFolder()
{
    // Qt can tell the executable's folder only once the application object exists.
    if (!QCoreApplication::instance())
        return QStringLiteral("/");
    return withSlash(QCoreApplication::applicationDirPath());
}

namespace {

/// The folder without a trailing "/" (unless it is the root); empty when
/// there is none.
QString withoutSlash(QString found)
{
    // The size test keeps "/" itself, which would otherwise become empty and read as not found.
    if (found.size() > 1 && found.endsWith(kSlash))
        found.chop(1);
    return found;
}

/// The application-data root as last worked out, with the variables it was
/// worked out from: every change-log line asks for it, and asking Qt for
/// the standard location costs far more than reading the variables again.
/// It still follows a variable set anew while the program runs.
class KnownDataRoot
{
public:
    QString find()
    {
        const QByteArray dataDir = qgetenv("KESTRAVA_DATA_DIR");
        // The standard location reads these two; the override needs neither.
        const QByteArray xdgDataHome = dataDir.isEmpty() ? qgetenv("XDG_DATA_HOME") : QByteArray();
        const QByteArray home = dataDir.isEmpty() ? qgetenv("HOME") : QByteArray();
        QMutexLocker lock(&m_mutex);
        // A first call, or any difference from the remembered values, works the root out again;
        // the lock keeps the root and its variables in step when several threads ask at once.
        if (!m_known || dataDir != m_dataDir || xdgDataHome != m_xdgDataHome || home != m_home) {
            m_root = withoutSlash(dataDir.isEmpty() ? QStandardPaths::writableLocation(
                                                          QStandardPaths::GenericDataLocation)
                                                    : QString::fromLocal8Bit(dataDir));
            m_dataDir = dataDir;
            m_xdgDataHome = xdgDataHome;
            m_home = home;
            m_known = true;
        }
        return m_root;
    }

private:
    QMutex m_mutex;
    bool m_known = false;
    QByteArray m_dataDir;
    QByteArray m_xdgDataHome;
    QByteArray m_home;
    QString m_root;
};

} // namespace

bool GetSpecialFolder(SpecialFolder folder, QString& path)
{
    QString found;
    if (folder == SpecialFolder::AppData) {
        static KnownDataRoot known;
        found = known.find();
    } else {
        // With the override "/tmp/k" the documents folder becomes "/tmp/k/Documents"; this is
        // worked out on every call, as only the application-data root is remembered.
        const QString overrideRoot = qEnvironmentVariable("KESTRAVA_DATA_DIR");
        found =
            withoutSlash(overrideRoot.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : withSlash(overrideRoot) + QLatin1String("Documents"));
    }
    // `path` is set only on success, so the caller's value survives a failure.
    if (found.isEmpty())
        return false;
    path = found;
    return true;
}

bool GetDocumentsSubfolder(const QString& name, QString& path)
{
    return subfolder(SpecialFolder::Documents, name, path);
}

bool GetAppDataSubfolder(const QString& name, QString& path)
{
    return subfolder(SpecialFolder::AppData, name, path);
}

QString GetAppDataFolder()
{
    QString path;
    if (!GetAppDataSubfolder(GetProductTitle(), path))
        return QString();
    return path;
}

QString GetDataDirectory()
{
    QString folder = GetProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"));
    if (folder.isEmpty()) {
        const QString appData = GetAppDataFolder();
        if (appData.isEmpty())
            return QString();
        folder = appData + GetDefaultDataFolderName();
    }
    folder = withSlash(folder);
    QDir().mkpath(folder);
    return folder;
}

QString GetDataSubfolder(const QString& name)
{
    if (!isSingleFolderName(name))
        return QString();
    const QString dataDirectory = GetDataDirectory();
    if (dataDirectory.isEmpty())
        return QString();
    const QString path = dataDirectory + name + kSlash;
    QDir().mkpath(path);
    return path;
}

int ListSubfolders(const QString& folder, QStringList& list)
{
    list.clear();
    // QDir takes an empty path as the current directory, whose folders would then be listed.
    if (folder.isEmpty())
        return 0;
    list = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
    return static_cast<int>(list.size());
}

QString FileNameFromPath(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so the text is taken from 0; "a/b.txt" gives "b.txt"
    // and "a/" gives an empty string.
    return path.mid(path.lastIndexOf(kSlash) + 1);
}
