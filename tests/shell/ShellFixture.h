#pragma once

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
    void newProject(const QString& name, const QString& dataFolder) override
    {
        calls << QStringLiteral("new ") + name + QLatin1Char(' ') + dataFolder;
    }
    void saveProjectAs(const QString& name, const QString& dataFolder) override
    {
        calls << QStringLiteral("saveas ") + name + QLatin1Char(' ') + dataFolder;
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
};

/// Project dialogs with scripted answers.
class ScriptedProjectDialogs final : public ProjectDialogs
{
public:
    std::optional<QString> askProjectName(const QStringList& existingProjects) override
    {
        shownLists.push_back(existingProjects);
        return take(names);
    }
    std::optional<int> askProjectToOpen(const QStringList& projects) override
    {
        shownLists.push_back(projects);
        return take(indexes);
    }
    MessageAnswer askChangeDataStore(const QString& richText) override
    {
        questions << richText;
        return dataStoreAnswer;
    }

    std::deque<std::optional<QString>> names;
    std::deque<std::optional<int>> indexes;
    MessageAnswer dataStoreAnswer = MessageAnswer::Cancel;
    std::vector<QStringList> shownLists;
    QStringList questions;

private:
    template <typename T> static std::optional<T> take(std::deque<std::optional<T>>& queue)
    {
        if (queue.empty())
            return std::nullopt;
        std::optional<T> next = queue.front();
        queue.pop_front();
        return next;
    }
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
