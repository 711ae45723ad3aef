#pragma once

#include "support/ScriptedProjectDialogs.h"
#include "support/WaitUntil.h"

#include "shell/ProjectDialogs.h"
#include "shell/ProjectDocument.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <optional>

/// A project document double: records the calls, opens the files a test
/// lets it open.
class FakeProjectDocument final : public ProjectDocument
{
public:
    QString title() const override { return titleText; }
    bool openFile(const QString& path) override;
    QString pathName() const override { return opened.isEmpty() ? QString() : opened.last(); }
    bool saveModified() override
    {
        ++saveModifiedCalls;
        return allowClose;
    }
    bool newProject(const QString& name, const QString& dataFolder) override
    {
        calls << QStringLiteral("new ") + name + QLatin1Char(' ') + dataFolder;
        return makesNewProject;
    }
    bool saveProjectAs(const QString& name, const QString& dataFolder) override
    {
        calls << QStringLiteral("saveas ") + name + QLatin1Char(' ') + dataFolder;
        return true;
    }
    bool openProjectByName(const QString& name, const QString& dataFolder) override
    {
        calls << QStringLiteral("open ") + name + QLatin1Char(' ') + dataFolder;
        return true;
    }

    QString titleText = QStringLiteral("Untitled");
    QStringList calls;
    QStringList opened;
    bool allowClose = true;
    int saveModifiedCalls = 0;
    /// False plays a new project the document refused or the user cancelled.
    bool makesNewProject = true;
};

/// A temporary profile, data store and application-data folder, with the
/// recording user-interface doubles installed.
class ShellFixture
{
public:
    ShellFixture();
    ~ShellFixture();
    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    /// The data store folder, with a trailing "/".
    QString dataStore() const;
    /// Makes <store>/<folder>/<file> (and the folder).
    void makeProject(const QString& folder, const QString& file) const;

    TempProfile profile;
    QTemporaryDir dataRoot;
    ScopedUiFakes ui;

private:
    QByteArray m_savedDataDir;
    bool m_hadDataDir;
};
