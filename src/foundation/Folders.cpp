#include "foundation/Folders.h"

#include "foundation/HiddenText.h"
#include "platform/RegistryProfile.h"

#include <QCoreApplication>
#include <QDir>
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

bool isSingleFolderName(const QString& name)
{
    return !name.isEmpty() && !name.contains(kSlash) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

} // namespace

QString GetModuleFolder()
{
    if (!QCoreApplication::instance())
        return QStringLiteral("/");
    return withSlash(QCoreApplication::applicationDirPath());
}

bool GetSpecialFolder(SpecialFolder folder, QString& path)
{
    const QString overrideRoot = qEnvironmentVariable("KESTRAVA_DATA_DIR");
    QString found;
    if (!overrideRoot.isEmpty()) {
        found = folder == SpecialFolder::AppData
                    ? overrideRoot
                    : withSlash(overrideRoot) + QLatin1String("Documents");
    } else {
        found = QStandardPaths::writableLocation(folder == SpecialFolder::AppData
                                                     ? QStandardPaths::GenericDataLocation
                                                     : QStandardPaths::DocumentsLocation);
    }
    if (found.isEmpty())
        return false;
    if (found.size() > 1 && found.endsWith(kSlash))
        found.chop(1);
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
    if (folder.isEmpty())
        return 0;
    list = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
    return static_cast<int>(list.size());
}

QString FileNameFromPath(const QString& path)
{
    return path.mid(path.lastIndexOf(kSlash) + 1);
}
