/*
 * Runs the application with its default components, so the project document adapter works on a
 * real document instead of a double. The test starts the application, changes a shared list
 * through the adapter and checks that leaving writes the list into the data store.
 */
#include "ShellFixture.h"

#include "domaindata/CKestravaDoc.h"
#include "shell/CKestravaApp.h"
#include "shell/CTarnwickFrame.h"
#include "shell/KestravaProjectDocument.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CKestravaApp> startApp(ScriptedProjectDialogs& dialogs)
{
    CKestravaApp::Components parts = CKestravaApp::defaultComponents();
    parts.makeFrame = [] { return std::make_unique<CTarnwickFrame>(); };
    auto app = std::make_unique<CKestravaApp>(parts);
    if (!app->InitInstance({}))
        return nullptr;
    // The frame exists once InitInstance() has succeeded, so the dialogs can't be set earlier. The
    // frame gets a plain pointer, so the caller must keep the dialogs alive longer than the
    // application.
    app->mainFrame()->SetProjectDialogs(&dialogs);
    return app;
}

KestravaProjectDocument& projectOf(CKestravaApp& app)
{
    // The reference form of dynamic_cast throws std::bad_cast if the application holds another
    // kind of document.
    return dynamic_cast<KestravaProjectDocument&>(*app.document());
}

} // namespace

TEST(ProjectDocumentAdapterTest, ExitWritesTheSharedListsOfTheDataStore)
{
    ShellFixture f;
    ScriptedProjectDialogs dialogs;
    std::unique_ptr<CKestravaApp> app = startApp(dialogs);
    ASSERT_TRUE(app);
    // A new run starts with an untitled project.
    EXPECT_EQ(app->document()->title(), QStringLiteral("Untitled"));
    projectOf(*app).document().taggedList() << QStringLiteral("tagged.com");
    app->ExitInstance();
    EXPECT_TRUE(QFileInfo::exists(f.dataStore() + CKestravaDoc::TaggedFileName()));
}
