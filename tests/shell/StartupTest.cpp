/*
 * Covers application start-up: command-line arguments, loading of the last project, the run
 * counter, posted commands and the Whois settings. A test first writes the profile values it
 * needs, because InitInstance() reads them, then starts the application and checks its result, the
 * profile and the window. The start() helper swaps in a recording document and, on request, a
 * recording frame. Other tests build the application themselves to change or keep its components.
 */
#include "ShellFixture.h"

#include "foundation/HiddenText.h"
#include "platform/RegistryProfile.h"
#include "shell/CKestravaApp.h"
#include "shell/CTarnwickFrame.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameCommand.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// A frame that records the commands it runs and the start-up hook.
class RecordingFrame final : public CTarnwickFrame
{
public:
    // The handlers set here write a number to the log instead of running the command, so the log
    // gives the order of execution. The log is borrowed and must outlive the frame.
    RecordingFrame(QStringList* log) : m_log(log)
    {
        commands().setHandler(CommandId(FrameCommand::HideQuickHelp),
                              [this] { *m_log << QStringLiteral("2204"); });
        commands().setHandler(CommandId(FrameCommand::NewProject),
                              [this] { *m_log << QStringLiteral("2201"); });
        commands().setHandler(CommandId(FrameCommand::OpenProject),
                              [this] { *m_log << QStringLiteral("2202"); });
    }
    void OnStartupComplete() override { *m_log << QStringLiteral("2277"); }

private:
    QStringList* m_log;
};

// The document pointer is borrowed from the object handed over by the factory, so it must not be
// used once the application is gone. It stays null if the factory was not called.
struct Started
{
    FakeProjectDocument* document = nullptr;
    std::unique_ptr<CKestravaApp> app;
    bool ok = false;
};

Started start(const QStringList& args, QStringList* commandLog = nullptr)
{
    Started s;
    CKestravaApp::Components parts;
    // The factory writes into the local s, so it has to run before start() returns.
    parts.makeDocument = [&s] {
        auto doc = std::make_unique<FakeProjectDocument>();
        s.document = doc.get();
        return doc;
    };
    // Without a log the frame factory keeps the value that Components gives it.
    if (commandLog)
        parts.makeFrame = [commandLog] { return std::make_unique<RecordingFrame>(commandLog); };
    s.app = std::make_unique<CKestravaApp>(parts);
    s.ok = s.app->InitInstance(args);
    return s;
}

// For "last" this makes and returns <store>/last/last.Kvsa, spelled exactly as the document will
// record it.
QString makeProjectFile(const ShellFixture& f, const QString& name)
{
    f.makeProject(name, name + QStringLiteral(".Kvsa"));
    return f.dataStore() + name + QLatin1Char('/') + name + QStringLiteral(".Kvsa");
}

} // namespace

// The last project is loaded when the setting is on or absent, its file exists, and the command
// line has neither a switch nor a file. A missing last project is passed over without a message,
// and start-up still succeeds.
TEST(Startup, AutoLoadOfTheLastProject)
{
    const struct
    {
        const char* name;
        QStringList args;
        int enableAutoLoad; // -1: not set
        bool lastExists;
        bool namedFile;
        bool expectLast;
    } cases[] = {
        {"default", {}, -1, true, false, true},
        {"switched off", {}, 0, true, false, false},
        {"dlo", {QStringLiteral("-dlo")}, 1, true, false, false},
        {"init", {QStringLiteral("/init")}, 1, true, false, false},
        {"missing last project", {}, 1, false, false, false},
        {"file on the command line", {}, 1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        const QString last = makeProjectFile(f, QStringLiteral("last"));
        const QString named = makeProjectFile(f, QStringLiteral("named"));
        WriteProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"),
                           c.lastExists ? last : last + QStringLiteral(".gone"));
        if (c.enableAutoLoad >= 0)
            WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Enable Auto DocLoad"),
                            c.enableAutoLoad);
        QStringList args = c.args;
        if (c.namedFile)
            args << named;
        Started s = start(args);
        ASSERT_TRUE(s.ok);
        ASSERT_NE(s.document, nullptr);
        QStringList expected;
        if (c.namedFile)
            expected << named;
        if (c.expectLast)
            expected << last;
        EXPECT_EQ(s.document->opened, expected);
        // The flag reflects the command line alone: in the "switched off" case the profile
        // prevents loading, yet noAutoLoad() stays false.
        EXPECT_EQ(s.app->noAutoLoad(), !c.args.isEmpty() || c.namedFile);
        EXPECT_TRUE(s.app->mainFrame()->isVisible());
        EXPECT_TRUE(f.ui.prompter.messages.empty());
    }
}

// A file named by the user is treated more strictly than a remembered one: if it can't be opened,
// InitInstance() returns false.
TEST(Startup, NamedFileThatCannotBeOpenedEndsStartUp)
{
    ShellFixture f;
    Started s = start({f.dataStore() + QStringLiteral("nothing/nothing.Kvsa")});
    EXPECT_FALSE(s.ok);
}

TEST(Startup, OpenedProjectBecomesTheFirstRecentFile)
{
    ShellFixture f;
    const QString named = makeProjectFile(f, QStringLiteral("named"));
    Started s = start({named});
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")), named);
    // The first part of the title comes from the document, which took "named" from the file name.
    EXPECT_EQ(s.app->mainFrame()->windowTitle(), QStringLiteral("named - ") + GetProductTitle());
}

// runCount() gives the number of earlier starts, while the profile already includes the current
// one: the first pass sees 0 and stores 1. The fixture sits outside the loop so that the profile
// carries over between starts.
TEST(Startup, RunCountStartsAtZeroAndCountsEveryStart)
{
    ShellFixture f;
    for (int run = 0; run < 3; ++run) {
        Started s = start({});
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.app->runCount(), run);
        EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Run Count"), -1),
                  run + 1);
    }
}

TEST(Startup, WithoutADocumentTheWindowStillComesUp)
{
    ShellFixture f;
    CKestravaApp::Components parts = CKestravaApp::defaultComponents();
    // An empty factory leaves the application without a document; the title is then the product
    // title alone.
    parts.makeDocument = nullptr;
    CKestravaApp app(parts);
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.mainFrame(), nullptr);
    EXPECT_TRUE(app.mainFrame()->isVisible());
    EXPECT_EQ(app.mainFrame()->windowTitle(), GetProductTitle());
    EXPECT_TRUE(app.mainFrame()->isTimerActive());
    EXPECT_EQ(CTarnwickFrame::mainFrame(), app.mainFrame());
}

// Start-up itself queues the first two entries, so they come ahead of the two commands requested
// afterwards.
TEST(Startup, PostedCommandsRunInOrderAfterStartUp)
{
    ShellFixture f;
    QStringList log;
    Started s = start({}, &log);
    ASSERT_TRUE(s.ok);
    s.app->OnFileNew();
    s.app->OnFileOpen();
    EXPECT_TRUE(log.isEmpty()); // nothing runs inside start-up
    // The commands run later from the event queue, so the test waits for four entries before it
    // compares their order.
    ASSERT_TRUE(waitUntil([&log] { return log.size() == 4; }));
    EXPECT_EQ(log, (QStringList{QStringLiteral("2204"), QStringLiteral("2277"),
                                QStringLiteral("2201"), QStringLiteral("2202")}));
}

// With full browsing allowed, OnFileOpen() asks the file dialog and opens the file before it
// returns, so no waiting is needed here, unlike the posted command above.
TEST(Startup, FullProjectBrowsingOpensThroughTheFileDialog)
{
    ShellFixture f;
    const QString named = makeProjectFile(f, QStringLiteral("named"));
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Allow Full Project Browsing"), 1);
    Started s = start({QStringLiteral("-dlo")});
    ASSERT_TRUE(s.ok);
    f.ui.fileDialogs.answers.push_back(named);
    s.app->OnFileOpen();
    EXPECT_EQ(s.document->opened, QStringList{named});
}

// A custom profile name has its separators turned into spaces: "My/Profile" gives "My Profile".
// With an empty name, or one such as "//.." that has nothing usable left, the standard name is
// used.
TEST(Startup, WhoisSettingsOfStartUp)
{
    const struct
    {
        const char* custom;
        const char* profile;
    } cases[] = {
        {"", "Whois Setup v2"},
        {"My/Profile", "My Profile"},
        {"//..", "Whois Setup v2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.custom);
        ShellFixture f;
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Custom Whois Profile"),
                           QString::fromLatin1(c.custom));
        int seeded = 0;
        CKestravaApp::Components parts;
        // Replaces the table writer with a counter, to show that start-up calls it once.
        parts.seedRdapServerTable = [&seeded] { ++seeded; };
        CKestravaApp app(parts);
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(WhoisProfileName(), QString::fromLatin1(c.profile));
        EXPECT_EQ(seeded, 1);
        // Read with a default of 0, so -1 proves that start-up wrote the value.
        EXPECT_EQ(GetProfileInt(QStringLiteral("Whois Settings"),
                                QStringLiteral("Global Whois Interval (secs)"), 0),
                  -1);
        EXPECT_EQ(GetProfileInt(QStringLiteral("Whois Settings"),
                                QStringLiteral("Global Whois Max Connections"), 0),
                  -1);
    }
}

// Here the application keeps its own table writer. The count is read with a default of 0, so a
// positive value means entries were stored.
TEST(Startup, BuiltInRdapTableIsWrittenOnce)
{
    ShellFixture f;
    CKestravaApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_GT(ReadCompanyProfileInt(WhoisProfileName(), QStringLiteral("RDAP"),
                                    QStringLiteral("Count"), 0),
              0);
}

// Counterpart to the -1 checks above: there the reset setting is absent and the values are
// overwritten, here it is 0 and the stored 7 must survive.
TEST(Startup, GlobalWhoisValuesStayWhenResetIsOff)
{
    ShellFixture f;
    WriteProfileInt(QStringLiteral("Settings"),
                    QStringLiteral("Reset Global Whois Settings at Startup"), 0);
    WriteProfileInt(QStringLiteral("Whois Settings"),
                    QStringLiteral("Global Whois Interval (secs)"), 7);
    CKestravaApp app;
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(GetProfileInt(QStringLiteral("Whois Settings"),
                            QStringLiteral("Global Whois Interval (secs)"), 0),
              7);
}
