// Switching between the ribbon and the classic bars, and what the ribbon
// shows: its tabs, captions and groups at the window's width.

#include "MainFrameFixture.h"

#include "platform/RegistryProfile.h"
#include "shell/RibbonBar.h"
#include "shell/RibbonHost.h"
#include "uikit/DefaultWindowRect.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridItem.h"
#include "views/settings/CGenericSetupDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QDockWidget>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Profile section in which the switching test looks up the stored "Use Ribbon" value.
const QString kMainFrameRibbonSettings = QStringLiteral("Settings");

/// The main frame as the program starts it, with "Use Ribbon" as given.
class MainFrameRibbonTest : public MainFrameFixture
{
protected:
    // The start is left to each test, because "Use Ribbon" has to be chosen when start() is
    // called.
    MainFrameRibbonTest() : MainFrameFixture(When::StartLater) {}
};

/// Commands a person must find in either form of the bars: project,
/// domain, lookup, view, pane, setup and help commands.
constexpr int kMustReach[] = {57600, 57601, 57603, 2209,  2116,  1430,  32775, 32776, 32780,
                              32781, 32782, 32783, 32784, 32785, 32796, 32797, 32799, 32798,
                              32800, 32801, 32802, 32803, 32807, 32813, 32814, 2208,  32853,
                              32849, 32915, 32965, 32857, 32918, 2112,  2114,  57664};

TEST_F(MainFrameRibbonTest, SwitchingKeepsEveryCommandReachable)
{
    CMainFrame& f = start(0);
    // In the classic form there is no ribbon object at all, so a null pointer is what tells the
    // two forms apart.
    ASSERT_EQ(f.ribbon(), nullptr);
    // Taken before the switch, since this list is the measure both for the ribbon and for the bars
    // that come back at the end.
    const QList<int> classic = RibbonHost::ClassicCommands(f);
    // Without this check a classic list that came out short or empty would let the comparison with
    // the ribbon below pass with nothing compared.
    for (const int id : kMustReach)
        EXPECT_TRUE(classic.contains(id)) << "classic " << id;

    toggleRibbon();
    ASSERT_NE(f.ribbon(), nullptr);
    // The default of 0 is the opposite of the expected value, so a value that was never written
    // fails here too.
    EXPECT_EQ(GetProfileInt(kMainFrameRibbonSettings, QStringLiteral("Use Ribbon"), 0), 1);
    EXPECT_TRUE(f.menuBar()->isHidden());
    // The ribbon is itself a QToolBar, so one comparison covers both cases: for "The Ribbon" both
    // sides must be false, for every other toolbar both must be true.
    for (const QToolBar* bar : f.findChildren<QToolBar*>())
        EXPECT_EQ(bar->isHidden(), bar->objectName() != QStringLiteral("The Ribbon"))
            << bar->objectName().toStdString();
    const QList<int> ribbon = f.ribbon()->reachableCommands();
    // Checked one way only: the ribbon may offer more commands than the classic bars, but none of
    // theirs may be missing.
    for (const int id : classic)
        EXPECT_TRUE(ribbon.contains(id)) << "ribbon lacks " << id;

    toggleRibbon();
    EXPECT_EQ(f.ribbon(), nullptr);
    EXPECT_EQ(f.findChild<QToolBar*>(QStringLiteral("The Ribbon")), nullptr);
    EXPECT_FALSE(f.menuBar()->isHidden());
    EXPECT_FALSE(f.findChild<QToolBar*>(QStringLiteral("Standard"))->isHidden());
    EXPECT_FALSE(f.findChild<QToolBar*>(QStringLiteral("Setup"))->isHidden());
    // Compares the whole list in order, so a command that is lost, doubled or moved by the round
    // trip fails the test.
    EXPECT_EQ(RibbonHost::ClassicCommands(f), classic);
}

TEST_F(MainFrameRibbonTest, SettingsDialogSwitchesTheBarsWhenUseRibbonChanged)
{
    // The cases cover a change in each direction, a dialog accepted with nothing touched, and a
    // value set again to what it already was. In the last two the bars must stay as they are.
    const struct
    {
        int atStart;
        const char* chosen; // the dialog's "Use Ribbon"; null: left alone
        bool ribbonAfter;
    } cases[] = {
        {0, "true", true},
        {1, "false", false},
        {0, nullptr, false},
        {1, "true", true},
    };
    for (const auto& c : cases) {
        // Each turn starts the program again, so the frame and the action are fetched anew and not
        // carried over from the turn before.
        CMainFrame& f = start(c.atStart);
        // Brings the action's enabled and checked state up to date before it is read; the same is
        // done again after the dialog.
        f.commands().updateAll();
        QAction* toggle = f.commands().action(32964);
        EXPECT_TRUE(toggle->isEnabled());
        EXPECT_EQ(toggle->isChecked(), c.atStart != 0);
        const char* chosen = c.chosen;
        // The answer has to be in place before the command runs, because the dialog is modal and
        // the command does not return until it is closed.
        AnswerNextModal<CGenericSetupDlg>([chosen](CGenericSetupDlg& dialog) {
            if (chosen) {
                PropertyGridItem* item = dialog.grid()->FindItem(QStringLiteral("Use Ribbon"));
                ASSERT_NE(item, nullptr);
                item->setValue(QString::fromLatin1(chosen));
                // The item's value is set from code, so the grid's change notice is sent by hand,
                // naming the item that changed.
                PropertyGridNotice notice;
                notice.item = item;
                dialog.grid()->notify(GridValueChanged, notice);
            }
            dialog.accept();
        });
        TriggerCommand(f.commands(), 2208);
        EXPECT_EQ(f.ribbon() != nullptr, c.ribbonAfter)
            << c.atStart << " " << (chosen ? chosen : "-");
        EXPECT_EQ(f.menuBar()->isHidden(), c.ribbonAfter);
        f.commands().updateAll();
        EXPECT_EQ(toggle->isChecked(), c.ribbonAfter);
    }
}

TEST_F(MainFrameRibbonTest, RibbonHasItsTabsSystemMenuAndShortCaptions)
{
    CMainFrame& f = start(1);
    RibbonBar* bar = f.ribbon();
    ASSERT_NE(bar, nullptr);
    // The exact count also guards the tab indices used below.
    ASSERT_EQ(bar->tabCount(), 3);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("Domain Manager"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("Output"));

    // The File menu ends with Send To Tray, a separator, Customize and Exit.
    ASSERT_NE(bar->systemMenu(), nullptr);
    const QList<QAction*> items = bar->systemMenu()->actions();
    // The entries are counted from the end, so the menu may grow in front of them. At least four
    // are needed for size() - 4 to be a valid index.
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(CommandIdOf(items[items.size() - 4]), 1430);
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    EXPECT_EQ(CommandIdOf(items[items.size() - 2]), RibbonHost::kCustomize);
    EXPECT_EQ(items.last()->text(), QStringLiteral("E&xit"));

    const std::pair<int, const char*> captions[] = {
        {32799, "Stop All"}, {32775, "Add"}, {32974, "API Import"}, {1455, "Selected Rows"}};
    // A button is found by its command id, and its text is compared with the short caption
    // expected on the ribbon.
    for (const auto& [id, caption] : captions) {
        QToolButton* button = bar->findButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), QString::fromLatin1(caption)) << id;
    }
    // The button shows the action's state; it keeps no state of its own.
    QAction* remove = f.commands().action(32780);
    // The action is changed directly and the button read straight afterwards, with no update pass
    // between. Both directions are tried, so a button that is stuck in one state fails.
    remove->setEnabled(false);
    EXPECT_FALSE(bar->findButton(32780)->isEnabled());
    remove->setEnabled(true);
    EXPECT_TRUE(bar->findButton(32780)->isEnabled());
}

TEST_F(MainFrameRibbonTest, GroupsFitTheWindowAndFollowItsWidth)
{
    CMainFrame& f = start(1);
    // The window has to be shown, since the checks below depend on real layout and on isVisible().
    f.show();
    RibbonBar* bar = f.ribbon();
    ASSERT_NE(bar, nullptr);
    auto* tabs = bar->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    const auto settle = [] {
        for (int round = 0; round < 5; ++round) // each level of the layout posts to the next
            QCoreApplication::processEvents();
    };
    // Every group of every tab is shown whole inside the window; the number
    // of groups in their large form.
    const auto checkFits = [&](const char* when) {
        SCOPED_TRACE(when);
        int large = 0;
        for (int tab = 0; tab < bar->tabCount(); ++tab) {
            SCOPED_TRACE(bar->tabText(tab).toStdString());
            // Only the current page of a tab widget is visible, so each tab is brought to the
            // front and laid out before its groups are measured.
            tabs->setCurrentIndex(tab);
            settle();
            int wanted = 0;
            for (RibbonGroup* group : bar->groups(tab)) {
                // The sum of the wanted widths is checked as well as each right edge, so groups
                // that were merely squeezed or cut to fit inside the window fail too.
                wanted += group->sizeHint().width();
                large += group->form() == RibbonGroup::Form::Large ? 1 : 0;
                // The point lies one past the group's last pixel, in window coordinates, so a
                // group that ends exactly at the window's edge still passes.
                const QPoint right = group->mapTo(&f, QPoint(group->width(), 0));
                EXPECT_LE(right.x(), f.width()) << group->caption().toStdString();
            }
            EXPECT_LE(wanted, f.width());
        }
        // Leaves the first tab in front, because the code after the width checks works with a
        // group on that tab.
        tabs->setCurrentIndex(0);
        settle();
        return large;
    };
    settle();
    // The other two widths are judged against the count at this size, so the window must really
    // have it.
    ASSERT_EQ(f.size(), GetDefaultWindowRect().size());
    const int atDefault = checkFits("default size");

    f.resize(1800, f.height());
    // A wide window must gain large groups. The narrow one need only not gain any, as the count
    // cannot fall below zero if the default size already has none.
    EXPECT_GT(checkFits("wide"), atDefault);
    f.resize(640, f.height());
    EXPECT_LE(checkFits("narrow"), atDefault);

    // A collapsed group drops its controls down; using one closes the drop-down.
    RibbonGroup* views = nullptr;
    for (RibbonGroup* group : bar->groups(0))
        if (group->caption() == QStringLiteral("Views"))
            views = group;
    ASSERT_NE(views, nullptr);
    // Relies on the window still being 640 wide from the check above; in a wider one the group
    // might not be collapsed.
    ASSERT_EQ(views->form(), RibbonGroup::Form::Collapsed);
    QToolButton* padToggle = bar->findButton(32813);
    ASSERT_NE(padToggle, nullptr);
    // The button exists while its group is collapsed, but stays invisible until the group drops
    // down.
    EXPECT_FALSE(padToggle->isVisible());
    views->collapsedButton()->click();
    auto* popup = views->findChild<QFrame*>(QStringLiteral("groupPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(padToggle->isVisible());
    // The state is noted and not assumed, so the click has only to change it, whichever way the
    // pane stood.
    const bool padOpen = f.dockingPane(132)->isVisible();
    padToggle->click();
    EXPECT_NE(f.dockingPane(132)->isVisible(), padOpen);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(padToggle->isVisible()) << "the controls went back into the collapsed group";
}

TEST_F(MainFrameRibbonTest, SavedLayoutOfTheOtherFormIsIgnored)
{
    CMainFrame& f = start(0);
    TriggerCommand(f.commands(), 32814); // open the lookup-queue pane
    QCoreApplication::processEvents();
    TriggerCommand(f.commands(), 32813);
    QCoreApplication::processEvents();
    // Reads the fixture's frame at each call and not a captured reference, so the same lambda also
    // serves after the restart.
    auto queueShown = [this] {
        return !frame->dockingPane(CMainFrame::kLookupQueuePane)->isHidden();
    };
    const bool shown = queueShown();
    stop(); // saves the classic layout

    // The classic layout comes back in the classic form ...
    start(0);
    EXPECT_EQ(queueShown(), shown);
    // ... and a toolbar hidden in the classic form stays hidden after a
    // start with the ribbon and the switch back.
    frame->findChild<QToolBar*>(QStringLiteral("Setup"))->hide();
    // This stop stores the hidden toolbar with the classic layout, which the run with the ribbon
    // in between must leave alone.
    stop();
    start(1);
    stop(); // the ribbon form saves its layout, not the classic bars
    CMainFrame& classic = start(0);
    EXPECT_TRUE(classic.findChild<QToolBar*>(QStringLiteral("Setup"))->isHidden());
    EXPECT_FALSE(classic.menuBar()->isHidden());
}

TEST_F(MainFrameRibbonTest, ProjectFromTheCommandLineGetsOneSetOfBars)
{
    const QString folder = dataDir.path() + QStringLiteral("/store/shop/");
    // QFile::copy creates no folders, so the project's folder has to be there first.
    QDir().mkpath(folder);
    // Copied once, before the loop, because QFile::copy refuses to overwrite an existing file. The
    // program works on the copy and leaves the test data as it is.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRAVA_TEST_DATA "/documents/shop.Kvsa"),
                            folder + QStringLiteral("shop.Kvsa")));
    // The classic form comes first and last, so it is also started after a run with the ribbon has
    // ended.
    for (const int useRibbon : {0, 1, 0}) {
        SCOPED_TRACE(useRibbon);
        CMainFrame& f = start(useRibbon, {folder + QStringLiteral("shop.Kvsa")});
        ASSERT_EQ(app->document()->title(), QStringLiteral("shop"));
        QCoreApplication::processEvents();
        EXPECT_EQ(f.findChildren<QMenuBar*>().size(), 1);
        QStringList titles;
        for (const QAction* entry : f.menuBar()->actions())
            titles.append(entry->text());
        // A set drops repeats, so the sizes agree only if no menu title occurs twice: File, Edit,
        // File would give 3 against 2.
        EXPECT_EQ(titles.size(), QSet<QString>(titles.begin(), titles.end()).size())
            << titles.join(u' ').toStdString();
        EXPECT_EQ(f.menuBar()->isHidden(), useRibbon != 0);
        int ribbons = 0;
        for (const QToolBar* bar : f.findChildren<QToolBar*>())
            ribbons += bar->objectName() == QStringLiteral("The Ribbon") ? 1 : 0;
        // The flag doubles as the expected count: no ribbon bar for 0 and exactly one for 1.
        EXPECT_EQ(ribbons, useRibbon);
    }
}

} // namespace
