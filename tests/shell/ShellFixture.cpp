/*
 * Sets up and takes down the temporary surroundings shared by the shell tests, and lets the
 * document double open files that exist. The constructor redirects the data folder variable and
 * the stored data directory; the destructor puts the variable back.
 */
#include "ShellFixture.h"

#include "platform/RegistryProfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool FakeProjectDocument::openFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    opened << path;
    // The last suffix is dropped, so ".../named.Kvsa" gives the title "named".
    titleText = QFileInfo(path).completeBaseName();
    return true;
}

ShellFixture::ShellFixture()
    : m_savedDataDir(qgetenv("KESTRAVA_DATA_DIR")),
      m_hadDataDir(qEnvironmentVariableIsSet("KESTRAVA_DATA_DIR"))
{
    qputenv("KESTRAVA_DATA_DIR", QFile::encodeName(dataRoot.path()));
    QDir().mkpath(dataRoot.filePath(QStringLiteral("store")));
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"),
                       dataRoot.filePath(QStringLiteral("store")));
}

ShellFixture::~ShellFixture()
{
    // qgetenv() returns an empty array for an unset variable as well as for an empty one, so the
    // flag decides whether to restore or remove it.
    if (m_hadDataDir)
        qputenv("KESTRAVA_DATA_DIR", m_savedDataDir);
    else
        qunsetenv("KESTRAVA_DATA_DIR");
}

QString ShellFixture::dataStore() const
{
    return dataRoot.filePath(QStringLiteral("store")) + QLatin1Char('/');
}

void ShellFixture::makeProject(const QString& folder, const QString& file) const
{
    QDir().mkpath(dataStore() + folder);
    // An empty file name leaves a bare folder, which tests use for folders that are not projects.
    if (file.isEmpty())
        return;
    QFile f(dataStore() + folder + QLatin1Char('/') + file);
    f.open(QIODevice::WriteOnly);
    f.write("project");
}
