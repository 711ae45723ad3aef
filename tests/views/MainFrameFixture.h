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

#include <memory>

/// The program's main window, started as the program starts it, over a
/// temporary profile and data store.
class MainFrameFixture : public ViewsTest
{
protected:
    MainFrameFixture()
    {
        const QString store = dataDir.path() + QStringLiteral("/store/");
        QDir().mkpath(store);
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), store);
        app = std::make_unique<CKestravaApp>(MainFrameComponents());
        EXPECT_TRUE(app->InitInstance({}));
        QCoreApplication::processEvents(); // the commands start-up posted
        frame = dynamic_cast<CMainFrame*>(app->mainFrame());
    }
    ~MainFrameFixture() override
    {
        app->ExitInstance();
        app.reset();
    }
    CKestravaDoc& doc()
    {
        return dynamic_cast<KestravaProjectDocument&>(*app->document()).document();
    }
    CommandRegistry& commands() { return frame->commands(); }
    bool trigger(int id) { return TriggerCommand(commands(), id); }

    std::unique_ptr<CKestravaApp> app;
    CMainFrame* frame = nullptr;
};
