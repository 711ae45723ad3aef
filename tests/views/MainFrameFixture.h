#pragma once

#include "ViewsTestSupport.h"

#include "domaindata/CKestravaDoc.h"
#include "platform/RegistryProfile.h"
#include "shell/CKestravaApp.h"
#include "shell/CommandRegistry.h"
#include "shell/KestravaProjectDocument.h"
#include "views/frame/CMainFrame.h"
#include "views/frame/MainFrameComponents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>
#include <optional>

class ProjectDialogs;

/// The program's main window, started as the program starts it, over a
/// temporary profile and data store. A test that sets the profile first
/// starts it itself (StartLater); starting again ends the running program
/// first, as a person quitting and starting it again.
class MainFrameFixture : public ViewsTest
{
protected:
    enum class When
    {
        StartNow,
        StartLater,
    };

    explicit MainFrameFixture(When when = When::StartNow)
    {
        QDir().mkpath(store());
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), store());
        if (when == When::StartNow)
            start();
    }
    ~MainFrameFixture() override { stop(); }

    /// Starts the program with "Use Ribbon" as given (else as stored) and the
    /// command line's arguments.
    CMainFrame& start(std::optional<int> useRibbon = std::nullopt,
                      const QStringList& arguments = {})
    {
        stop();
        if (useRibbon)
            WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Use Ribbon"), *useRibbon);
        app = std::make_unique<CKestravaApp>(MainFrameComponents());
        EXPECT_TRUE(app->InitInstance(arguments));
        frame = dynamic_cast<CMainFrame*>(app->mainFrame());
        if (frame && projectDialogs)
            frame->SetProjectDialogs(projectDialogs);
        QCoreApplication::processEvents(); // the commands start-up posted
        return *frame;
    }
    /// Closes the window and ends the program.
    void stop()
    {
        if (!app)
            return;
        if (frame)
            frame->close();
        app->ExitInstance();
        app.reset();
        frame = nullptr;
    }
    /// The data store the program starts with.
    QString store() const { return dataDir.path() + QStringLiteral("/store/"); }
    CKestravaDoc& doc()
    {
        return dynamic_cast<KestravaProjectDocument&>(*app->document()).document();
    }
    CommandRegistry& commands() { return frame->commands(); }
    bool trigger(int id) { return TriggerCommand(commands(), id); }
    /// Switches between the ribbon and the classic bars ("Use Ribbon").
    void toggleRibbon()
    {
        trigger(32964);
        QCoreApplication::processEvents();
    }
    /// Imports a name list file through "Import Domains".
    void importNames(const QByteArray& lines)
    {
        const QString path = dataDir.path() + QStringLiteral("/names.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        file.close();
        ui.fileDialogs.answers.push_back(path);
        trigger(32776);
    }

    std::unique_ptr<CKestravaApp> app;
    CMainFrame* frame = nullptr;
    /// Answers the project questions of the frames started from now on.
    ProjectDialogs* projectDialogs = nullptr;
};
