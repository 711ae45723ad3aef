/*
 * Drives the main frame through creation, showing, commands, timer ticks and closing, then reads
 * back widgets, profile entries and recorded prompts. The fixture is declared before the frame, so
 * the frame is destroyed while the fixture's settings and fake user interface still exist.
 * Settings written before Create or ApplyRibbonSetting decide what the frame builds, and an
 * accepted close stores window, bar and pane state for a later frame to read. Shorter tests cover
 * the command registry, what may be opened outside the program, and the services through which
 * list views reach the frame.
 */
#include "ShellFixture.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "shell/CKestravaApp.h"
#include "shell/CTarnwickFrame.h"
#include "shell/FrameListServices.h"
#include "shell/RibbonBar.h"
#include "shell/RibbonHost.h"
#include "platform/RegistryProfile.h"
#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/CXTListViewEx.h"
#include "uikit/DefaultWindowRect.h"
#include "uikit/list/ListFrameServices.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameCommand.h"
#include "shell/WidgetSeams.h"
#include "support/TriggerCommand.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

TEST(CTarnwickFrame, StatusMessageStaysOutOfTheBanner)
{
    ShellFixture f;
    CTarnwickFrame frame;
    frame.Create({});
    frame.SetStatusMessage(QStringLiteral("Ready"));
    frame.ShowBanner(QStringLiteral("New <b>version</b> out"));
    // Each tag is replaced by one space, which joins the space already beside it, so the word ends
    // up with two spaces on either side.
    EXPECT_EQ(frame.bannerText(), QStringLiteral("New  version  out"));
    frame.SetStatusMessage(QStringLiteral("W:3"));
    EXPECT_EQ(frame.statusMessage(), QStringLiteral("W:3"));
    EXPECT_EQ(frame.bannerText(), QStringLiteral("New  version  out"));
    frame.HideBanner();
    EXPECT_FALSE(frame.hasBanner());
    frame.ShowBanner(QString()); // the company text stands in
    EXPECT_FALSE(frame.bannerText().isEmpty());
}

TEST(CTarnwickFrame, SendToTrayHidesOnlyBehindAUsableTray)
{
    struct Case
    {
        bool atStart;  // the desktop had a tray when the window was made
        bool atToggle; // ... and still has one when the user sends it there
        bool hidden;
    };
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.atStart << c.atToggle);
        ShellFixture f;
        bool tray = c.atStart;
        CTarnwickFrame frame;
        // The callback reads tray by reference on each call, so changing the variable later acts
        // as the desktop losing its tray. It has to be installed before the window is created and
        // shown, because the icon depends on the answer at that time.
        frame.SetTrayAvailability([&tray] { return tray; });
        frame.Create({});
        frame.show();
        EXPECT_EQ(frame.hasTrayIcon(), c.atStart);
        tray = c.atToggle;
        TriggerCommand(frame.commands(), CommandId(FrameCommand::SendToTray));
        EXPECT_EQ(frame.isInTray(), c.hidden);
        EXPECT_EQ(frame.isVisible(), !c.hidden);
        // Without a tray the user is told why the window stays.
        ASSERT_EQ(f.ui.prompter.messages.size(), c.hidden ? 0u : 1u);
        if (!c.hidden) {
            EXPECT_TRUE(f.ui.prompter.messages[0].text.contains(QStringLiteral("no system tray")));
        }
        // The same command brings the window back either way.
        TriggerCommand(frame.commands(), CommandId(FrameCommand::SendToTray));
        EXPECT_FALSE(frame.isInTray());
        EXPECT_TRUE(frame.isVisible());
        EXPECT_FALSE(frame.isMinimized());
    }
}

TEST(CTarnwickFrame, FirstStartTakesTheDefaultPlace)
{
    ShellFixture f;
    CTarnwickFrame frame;
    frame.Create({});
    EXPECT_EQ(frame.geometry(), GetDefaultWindowRect());
}

TEST(CTarnwickFrame, BusyFrameRefusesToCloseAndSavesNothing)
{
    ShellFixture f;
    bool busy = true;
    CTarnwickFrame frame;
    frame.SetBackgroundWorkTest([&busy] { return busy; });
    frame.Create({});
    frame.show();
    // Qt's close() returns false when the window refuses the request. Nothing may be stored on
    // this path, which the absent position entry below confirms; the same entry appears once busy
    // is false and the close goes through.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    auto store = ProfileRegistry::application();
    EXPECT_FALSE(store->contains(QStringLiteral("Settings"), QStringLiteral("Window Position")));
    busy = false;
    EXPECT_TRUE(frame.close());
    EXPECT_TRUE(store->contains(QStringLiteral("Settings"), QStringLiteral("Window Position")));
    EXPECT_TRUE(store->contains(QStringLiteral("CommandBars"), QStringLiteral("Count")));
    // No docking panes: no layout.
    EXPECT_FALSE(store->contains(QStringLiteral("NormalLayout"), QStringLiteral("State")));
}

TEST(CTarnwickFrame, DocumentThatKeepsItsChangesKeepsTheWindowOpen)
{
    ShellFixture f;
    FakeProjectDocument document;
    document.allowClose = false;
    CTarnwickFrame frame;
    frame.SetActiveDocument(&document);
    frame.Create({});
    frame.show();
    EXPECT_FALSE(frame.close());
    // A refused close asks the document exactly once.
    EXPECT_EQ(document.saveModifiedCalls, 1);
    document.allowClose = true;
    EXPECT_TRUE(frame.close());
    // An accepted close must not leave the frame timer running, or ticks would go on arriving at a
    // closed window.
    EXPECT_FALSE(frame.isTimerActive());
}

namespace {

/// A frame with one docking pane and one command bar.
class PaneFrame final : public CTarnwickFrame
{
public:
    bool CreateDockingPanes() override
    {
        // The pane starts on the right, so a test can move it to the bottom and tell a restored
        // place from the initial one.
        AddDockingPane(403, QStringLiteral("Lookup Queue"), Qt::RightDockWidgetArea);
        return true;
    }
    void CreateMenus() override
    {
        CTarnwickFrame::CreateMenus();
        auto* bar = addToolBar(QStringLiteral("Main"));
        // Qt identifies a tool bar by its object name when window state is saved and restored, so
        // the name has to be the same in each instance.
        bar->setObjectName(QStringLiteral("Main Bar"));
    }
    QWidget* CreatePaneWindow(int paneId) override
    {
        // Each call adds an entry, even for an id already seen, so a second creation would show as
        // {403, 403}.
        created.push_back(paneId);
        return new QLabel(QStringLiteral("pane"));
    }
    std::vector<int> created;
};

} // namespace

TEST(CTarnwickFrame, PaneWindowIsMadeWhenThePaneFirstShows)
{
    ShellFixture f;
    PaneFrame frame;
    frame.Create({});
    EXPECT_TRUE(frame.created.empty());
    frame.show();
    // The pane's window may be made only after show() has returned, so the test waits for it
    // instead of checking at once.
    ASSERT_TRUE(waitUntil([&frame] { return !frame.created.empty(); }));
    // Hiding and showing again has to reuse the first window. processEvents below delivers queued
    // work, so that a second creation would be recorded before the final check.
    frame.dockingPane(403)->hide();
    frame.dockingPane(403)->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.created, std::vector<int>{403});
}

TEST(CTarnwickFrame, LayoutAndCommandBarsComeBackUnlessSkipped)
{
    const struct
    {
        const char* name;
        bool skipBars, skipPanes;
    } cases[] = {{"restored", false, false}, {"cbso", true, false}, {"pso", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        {
            // The inner scope destroys the first frame before the second is made, so the second
            // can learn of the moves only from what close() stored. That is why the close must
            // succeed before going on.
            PaneFrame frame;
            frame.Create({});
            frame.show();
            // Qt moves a bar or dock that the window already has when it is added again. Both
            // leave their starting areas, top and right, which are the places expected later when
            // restoring is skipped.
            frame.addToolBar(Qt::LeftToolBarArea, frame.findChild<QToolBar*>());
            frame.addDockWidget(Qt::BottomDockWidgetArea, frame.dockingPane(403));
            ASSERT_TRUE(frame.close());
        }
        PaneFrame again;
        // The two flags work independently. In the "cbso" case the bar is back at the top while
        // the pane still returns to the bottom; "pso" gives the reverse, bar on the left and pane
        // on the right.
        again.Create({c.skipBars, c.skipPanes});
        again.show();
        EXPECT_EQ(again.toolBarArea(again.findChild<QToolBar*>()),
                  c.skipBars ? Qt::TopToolBarArea : Qt::LeftToolBarArea);
        EXPECT_EQ(again.dockWidgetArea(again.dockingPane(403)),
                  c.skipPanes ? Qt::RightDockWidgetArea : Qt::BottomDockWidgetArea);
    }
}

TEST(CTarnwickFrame, FrameworkRibbonOfAFrameWithNoneOfItsOwn)
{
    ShellFixture f;
    // Written before Create so that the frame already starts with a ribbon and a hidden menu bar.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Use Ribbon"), 1);
    CTarnwickFrame frame;
    ASSERT_TRUE(frame.Create({}));
    RibbonBar* ribbon = frame.ribbon();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_TRUE(frame.menuBar()->isHidden());

    // Home and Edit, before the tab of the remaining menus.
    ASSERT_GE(ribbon->tabCount(), 2);
    EXPECT_EQ(ribbon->tabText(0), QStringLiteral("&Home"));
    EXPECT_EQ(ribbon->tabText(1), QStringLiteral("&Edit"));
    // Only reachability is checked here, so a command may move to another place in the ribbon
    // without failing the test.
    const QList<int> reachable = ribbon->reachableCommands();
    for (const int id : {57600, 57601, 57603, 57607, 57606, 57637, 57639, 57635, 57634, 57641,
                         57636, 2280, 2281, 1430, 2113, 2114, 2112, 57664})
        EXPECT_TRUE(reachable.contains(id)) << id;
    EXPECT_EQ(frame.commands().action(57643)->text(), QStringLiteral("&Undo"));

    // Save, Undo and Print start the quick-access row and are its "Reset" set.
    const QList<int> row{57603, 57643, 57607};
    EXPECT_EQ(ribbon->quickAccess(), row);
    EXPECT_EQ(ribbon->quickAccessDefaults(), row);

    // The File menu as it is: "Send To Tray", a separator, then "Exit";
    // no "Customize" in the framework's form.
    QList<QAction*> items = ribbon->systemMenu()->actions();
    // At least three items are needed because the checks count back from the end. With five items,
    // "Exit" is at index 4, the separator at 3 and "Send To Tray" at 2.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(CommandIdOf(items.last()), CommandId(FrameCommand::TrayExit));
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(CommandIdOf(items[items.size() - 3]), CommandId(FrameCommand::SendToTray));
    for (const QAction* item : items)
        EXPECT_NE(CommandIdOf(item), RibbonHost::kCustomize);

    // A saved row wins over the framework's; back to classic bars restores
    // the menu bar.
    ribbon->setQuickAccess({57601});
    RibbonHost::SaveQuickAccess(ribbon->quickAccess());
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Use Ribbon"), 0);
    // The ribbon pointer taken earlier must not be used from here on, since the frame no longer
    // has that ribbon. The check after switching back asks the frame again, and {57601} can then
    // come only from the saved row.
    frame.ApplyRibbonSetting();
    EXPECT_EQ(frame.ribbon(), nullptr);
    EXPECT_FALSE(frame.menuBar()->isHidden());
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Use Ribbon"), 1);
    frame.ApplyRibbonSetting();
    EXPECT_EQ(frame.ribbon()->quickAccess(), QList<int>{57601});
}

TEST(CTarnwickFrame, BusyAnimationFollowsTheTick)
{
    ShellFixture f;
    bool busy = true;
    CTarnwickFrame frame;
    frame.SetBackgroundWorkTest([&busy] { return busy; });
    EXPECT_FALSE(frame.SetBusyAnimation(true)); // no status bar yet
    frame.Create({});
    // Calling OnTimer directly makes each call one tick, with no waiting. The first finds busy set
    // and starts the animation; the next finds it cleared and stops it.
    frame.OnTimer(CTarnwickFrame::kLookupTimerId);
    EXPECT_TRUE(frame.isAnimationPlaying());
    busy = false;
    frame.OnTimer(CTarnwickFrame::kLookupTimerId);
    EXPECT_FALSE(frame.isAnimationPlaying());
}

TEST(CTarnwickFrame, ThemeNumbersByVisualTheme)
{
    // Rows can part in a single column: 2353 and 2358 differ only at index 7, 32 against 1, and
    // 100 differs from 2358 only at index 9, 0 against 8.
    const struct
    {
        int theme;
        int numbers[10];
    } cases[] = {
        {2353, {5, 6, 10, 5, 4, 13, 10, 32, 7, 8}},
        {2358, {5, 6, 10, 5, 4, 13, 10, 1, 7, 8}},
        {2364, {12, 12, 19, 8, 6, 17, 14, 2048, 7, 12}},
        {100, {5, 6, 10, 5, 4, 13, 10, 1, 7, 0}},
    };
    ShellFixture f;
    CTarnwickFrame frame;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        frame.setVisualThemeNumber(c.theme);
        // The getters stand in the same order as the numbers in each row, because the loop pairs
        // them by index. A getter added here needs its number at the same position in every row.
        const int got[10] = {frame.GetPaintTheme(),       frame.GetCommandBarsTheme(),
                             frame.GetDockingPaneTheme(), frame.GetToolTipStyle(),
                             frame.GetPopupTheme(),       frame.GetReservedTheme1(),
                             frame.GetTabAppearance(),    frame.GetTabColorSet(),
                             frame.GetControlTheme(),     frame.GetReservedTheme2()};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(got[i], c.numbers[i]) << "getter " << i;
    }
}

TEST(CTarnwickFrame, RefreshReachesTheMainFrameOnly)
{
    ShellFixture f;
    // With no main frame set the call has nothing to reach and returns 0.
    EXPECT_EQ(RefreshMainFrameViews(-1), 0);
    struct Frame final : CTarnwickFrame
    {
        // The added 1000 shows that the answer came through this override: hint 131 gives 1131,
        // which is neither the hint itself nor the 0 returned without a frame.
        int OnRefreshHint(int hint) override { return hint + 1000; }
    } frame;
    CTarnwickFrame::setMainFrame(&frame);
    EXPECT_EQ(RefreshMainFrameViews(131), 1131);
    // The main frame is kept in a static setting while this frame is a local, so it has to be
    // cleared before the frame goes out of scope.
    CTarnwickFrame::setMainFrame(nullptr);
}

TEST(CommandRegistry, UpdateHandlersRunWhenIdleAfterACommand)
{
    ShellFixture f;
    CommandRegistry registry;
    int runs = 0;
    registry.setHandler(7, [&runs] { ++runs; });
    // After one run the test 1 < 2 leaves the action enabled; after two, 2 < 2 disables it. Were
    // this handler run straight after the command, the action would already be disabled at the
    // check made before the wait.
    registry.setUpdateHandler(7, [&runs](QAction& a) { a.setEnabled(runs < 2); });
    EXPECT_FALSE(registry.execute(8)); // no handler
    registry.action(7)->trigger();
    registry.action(7)->trigger();
    EXPECT_TRUE(registry.action(7)->isEnabled()); // not yet idle
    ASSERT_TRUE(waitUntil([&registry] { return !registry.action(7)->isEnabled(); }));
}

TEST(WidgetUrlOpener, OnlyWebAddressesAreOpened)
{
    const struct
    {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://example.com/", true},   {"HTTPS://example.com/a?b=c", true},
        {"file:///etc/passwd", false},   {"javascript:alert(1)", false},
        {"mailto:a@example.com", false}, {"ftp://example.com/", false},
        {"http:///nohost", false},       {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WidgetUrlOpener::isAllowed(QUrl(QString::fromLatin1(c.url))), c.allowed);
    }
}

// The change log goes to the desktop's viewer for text; nothing else that
// is a file on disk may be handed to the desktop this way.
TEST(WidgetUrlOpener, OnlyTextFilesOfTheProgramAreOpenedAsFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The files are created empty, so the answer cannot depend on their content, only on the name
    // and on what kind of entry it is.
    const auto make = [&dir](const QString& name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    };
    const QString log = make(QStringLiteral("domainchangelog.txt"));
    const QString upper = make(QStringLiteral("LOG.TXT"));
    const QString script = make(QStringLiteral("run.sh"));
    const QString entry = make(QStringLiteral("app.desktop"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    // The link's own name ends in .txt but it leads to run.sh, so a check of the name alone would
    // pass it and hand a script to the desktop.
    ASSERT_TRUE(QFile::link(script, link));
    // A folder with a text file's name, to show that the entry must also be a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    const struct
    {
        QString path;
        bool allowed;
    } cases[] = {
        {log, true},
        {upper, true},
        {script, false},
        {entry, false},
        {link, false},
        {dir.filePath(QStringLiteral("folder.txt")), false},
        {dir.filePath(QStringLiteral("missing.txt")), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(WidgetUrlOpener::isAllowedTextFile(c.path), c.allowed);
    }
}

TEST(FrameListServices, ListsReachTheMainFrame)
{
    ShellFixture f;
    CKestravaApp app;
    ASSERT_TRUE(app.InitInstance({}));
    ListFrameServices* services = ListFrameServices::current();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->controlTheme(), app.mainFrame()->GetControlTheme());
    int ran = 0;
    app.mainFrame()->commands().setHandler(4711, [&ran] { ++ran; });
    // sendCommand has run the handler by the time it returns, hence the direct check. postCommand
    // may leave it to the event loop, so the second run is waited for.
    services->sendCommand(4711);
    EXPECT_EQ(ran, 1);
    services->postCommand(4711);
    ASSERT_TRUE(waitUntil([&ran] { return ran == 2; }));
}

TEST(CTarnwickFrame, ListViewsTakeTheThemeAgainWhenTheTabChanges)
{
    ShellFixture f;
    struct Frame final : CTarnwickFrame
    {
        int GetControlTheme() const override { return theme; }
        void OnRibbonTabChanged(int tab) override { tabs.push_back(tab); }
        int theme = 7;
        std::vector<int> tabs;
    } frame;
    FrameListServices services(&frame);
    // install returns the services that were in place before. They are put back at the end,
    // because the object installed here is a local and would leave later tests with a dangling
    // pointer.
    ListFrameServices* before = ListFrameServices::install(&services);
    // The frame is the view's parent, so Qt deletes the view together with it.
    auto* view = new CXTListViewEx(&frame);
    view->OnCreate();
    ASSERT_EQ(view->headerCtrl().theme(), 7);
    frame.theme = 9;
    frame.OnTabSelChange(2); // no document: the views stay as they are
    EXPECT_EQ(view->headerCtrl().theme(), 7);
    FakeProjectDocument document;
    frame.SetActiveDocument(&document);
    EXPECT_EQ(frame.FindView<CXTListViewEx>(), view);
    // With a document set, the same tab change now reaches the views, and the header moves from
    // theme 7 to 9.
    frame.OnTabSelChange(3);
    EXPECT_EQ(view->headerCtrl().theme(), 9);
    // The hook is called for both changes, including tab 2, when no view was touched.
    EXPECT_EQ(frame.tabs, (std::vector<int>{2, 3}));
    ListFrameServices::install(before);
}
