// Switching between the ribbon and the classic bars from the bars' own
// controls, clicked as a person clicks them.

#include "MainFrameFixture.h"

#include "shell/CColorThemeDlg.h"
#include "shell/CCustomizeCommandBarsDlg.h"
#include "shell/RibbonBar.h"
#include "shell/RibbonHost.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridItem.h"
#include "views/settings/CGenericSetupDlg.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Command ids, looked up in the frame's command table and compared with the buttons' "commandId"
// property and with CommandIdOf for menu entries.
constexpr int kSettings = 2208;
constexpr int kSwitchThemes = 32965;
constexpr int kRibbonToggle = 32964;

void settleBars()
{
    for (int round = 0; round < 5; ++round) // each level of the layout posts to the next
        QCoreApplication::processEvents();
}

/// The settings dialog, answered with "Use Ribbon" as given.
void answerSettings(bool useRibbon)
{
    // Has to be called before the control is clicked: the dialog is modal, so the click does not
    // return until this answer has closed it.
    AnswerNextModal<CGenericSetupDlg>([useRibbon](CGenericSetupDlg& dialog) {
        PropertyGridItem* item = dialog.grid()->FindItem(QStringLiteral("Use Ribbon"));
        ASSERT_NE(item, nullptr);
        item->setValue(useRibbon ? QStringLiteral("true") : QStringLiteral("false"));
        // The notice goes out after the value is set, so whoever handles it finds the new value in
        // the item it names.
        PropertyGridNotice notice;
        notice.item = item;
        dialog.grid()->notify(GridValueChanged, notice);
        dialog.accept();
    });
}

/// The themes dialog: "Use Ribbonbar" clicked (it applies at once), then Close.
void answerThemes()
{
    // Armed before the click, like answerSettings. Here the bars change while the dialog is still
    // open, so accepting it afterwards only closes it.
    AnswerNextModal<CColorThemeDlg>([](CColorThemeDlg& dialog) {
        QCheckBox* check = dialog.ribbonCheck();
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2)); // its box
        dialog.accept();
    });
}

/// Once a menu pops up, clicks its entry of the command.
void chooseFromNextMenu(int id)
{
    // The timer has no parent and deletes itself once a menu is up. It is started before the click
    // on the arrow, as that click may not return while the menu is open.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, id] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the entry is clicked: the command opens a modal dialog with an event loop
        // of its own, in which further ticks would otherwise look for a menu again.
        timer->stop();
        timer->deleteLater();
        for (QAction* entry : menu->actions())
            if (CommandIdOf(entry) == id)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    });
    timer->start();
}

// Searches every tool button of the bar and skips the hidden ones, as one command can have several
// controls. A button without the property reads as 0 and so matches no command asked for here.
// Null means the command has no visible button, which the last test relies on.
QToolButton* quickAccessButton(RibbonBar& bar, int id)
{
    for (QToolButton* button : bar.findChildren<QToolButton*>())
        if (button->isVisibleTo(&bar) && button->property("commandId").toInt() == id)
            return button;
    return nullptr;
}

QToolButton* tabRowButton(RibbonBar& bar, int id)
{
    // The ribbon's first control of the command is the tab row's.
    QToolButton* button = bar.findButton(id);
    // isVisible is true only when the window itself is on screen, so this finds nothing before
    // startShown has shown the frame.
    return button && button->isVisible() ? button : nullptr;
}

/// The classic Edit menu, popped up.
QMenu* editMenu(CMainFrame& frame)
{
    // Menu texts keep their mnemonic mark, hence "&Edit". popup returns at once, unlike a menu
    // that is executed, so the caller can click in the open menu directly without a timer.
    for (QAction* entry : frame.menuBar()->actions())
        if (entry->text() == QStringLiteral("&Edit") && entry->menu()) {
            entry->menu()->popup(frame.mapToGlobal(QPoint(20, 20)));
            return entry->menu();
        }
    return nullptr;
}

class RibbonSwitchFrameTest : public MainFrameFixture
{
protected:
    // No frame is started by the fixture, because each case chooses whether it begins with the
    // ribbon or with the classic bars.
    RibbonSwitchFrameTest() : MainFrameFixture(When::StartLater) {}
    /// Starts the program shown, wide enough that every group of the
    /// ribbon shows its buttons.
    void startShown(int useRibbon)
    {
        // The setting goes in with the start, then the frame is shown and widened. The layout is
        // settled last, so that button positions and visibility are final before a click is aimed.
        start(useRibbon);
        frame->show();
        frame->resize(1800, frame->height());
        settleBars();
    }
};

TEST_F(RibbonSwitchFrameTest, BarsSwitchedFromTheirOwnControlsSurviveTheClick)
{
    // One way of switching. `atStart` is passed to startShown, and `click` gets the frame and its
    // ribbon, which is null when the case starts on the classic bars.
    struct Case
    {
        const char* name;
        int atStart;
        /// Arms the dialog's answer and clicks the control.
        std::function<void(CMainFrame&, RibbonBar*)> click;
        bool ribbonAfter;
    };
    const Case cases[] = {
        {"ribbon button General App Settings", 1,
         [](CMainFrame&, RibbonBar* bar) {
             answerSettings(false);
             QToolButton* button = bar->findButton(kSettings);
             ASSERT_TRUE(button && button->isVisible());
             QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
         },
         false},
        {"tab row button Switch Themes", 1,
         [](CMainFrame&, RibbonBar* bar) {
             answerThemes();
             QToolButton* button = tabRowButton(*bar, kSwitchThemes);
             ASSERT_NE(button, nullptr);
             QTest::mouseClick(button, Qt::LeftButton);
         },
         false},
        {"drop-down entry General App Settings", 1,
         [](CMainFrame&, RibbonBar* bar) {
             // Two answers are armed for one click: the arrow opens the menu, the timer clicks the
             // entry in it, and that entry opens the settings dialog, which the first answer fills
             // in and closes.
             answerSettings(false);
             chooseFromNextMenu(kSettings);
             QToolButton* button = bar->findButton(kSettings);
             ASSERT_TRUE(button && button->menu());
             // The arrow at the button's right drops the menu down.
             QTest::mouseClick(button, Qt::LeftButton, {},
                               QPoint(button->width() - 3, button->height() / 2));
         },
         false},
        {"Use Ribbon on the quick-access row", 1,
         [](CMainFrame&, RibbonBar* bar) {
             // The toggle is not on the row until it is put there. It switches without a dialog,
             // so no answer is armed.
             bar->setQuickAccess({kRibbonToggle});
             settleBars(); // the row shows its new button
             QToolButton* button = quickAccessButton(*bar, kRibbonToggle);
             ASSERT_NE(button, nullptr);
             QTest::mouseClick(button, Qt::LeftButton);
         },
         false},
        {"classic toolbar button General App Settings", 0,
         [](CMainFrame& frame, RibbonBar*) {
             answerSettings(true);
             auto* setup = frame.findChild<QToolBar*>(QStringLiteral("Setup"));
             ASSERT_NE(setup, nullptr);
             // The toolbar makes its own button for the action; null would mean that the action is
             // not on this toolbar.
             QWidget* button = setup->widgetForAction(frame.commands().action(kSettings));
             ASSERT_NE(button, nullptr);
             QTest::mouseClick(button, Qt::LeftButton);
         },
         true},
        {"classic menu Edit > General App Settings", 0,
         [](CMainFrame& frame, RibbonBar*) {
             answerSettings(true);
             QMenu* edit = editMenu(frame);
             ASSERT_NE(edit, nullptr);
             // The menu holds the command's own action, so its geometry in the menu is the place
             // to click.
             QAction* entry = frame.commands().action(kSettings);
             QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(entry).center());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startShown(c.atStart);
        ASSERT_EQ(frame->ribbon() != nullptr, c.atStart != 0);
        // Clears itself when the ribbon is destroyed, which the check further down depends on. For
        // the classic starts it is null from the beginning.
        const QPointer<RibbonBar> before = frame->ribbon();
        c.click(*frame, before);
        settleBars();

        EXPECT_EQ(frame->ribbon() != nullptr, c.ribbonAfter);
        // The choice is also stored, so the next start would follow it. A missing value reads as
        // 0, the same as classic bars.
        EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Use Ribbon"), 0),
                  c.ribbonAfter ? 1 : 0);
        // The menu bar and the "Standard" toolbar belong to the classic bars, so both are expected
        // to be the opposite of the ribbon.
        EXPECT_EQ(frame->menuBar()->isHidden(), c.ribbonAfter);
        auto* standard = frame->findChild<QToolBar*>(QStringLiteral("Standard"));
        ASSERT_NE(standard, nullptr);
        EXPECT_EQ(standard->isVisible(), !c.ribbonAfter);
        // Counts the visible ribbons instead of looking for one, so that an old ribbon left on
        // screen beside a new one gives 2 and fails.
        int ribbons = 0;
        for (const QToolBar* bar : frame->findChildren<QToolBar*>())
            ribbons += bar->isVisible() && bar->objectName() == QStringLiteral("The Ribbon");
        EXPECT_EQ(ribbons, c.ribbonAfter ? 1 : 0);
        // The ribbon that was switched off is gone once its click is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // processEvents alone does not carry out deleteLater when called outside an event loop,
        // hence the explicit delivery of those events just before. Deleting the ribbon sooner
        // would destroy the clicked button while its click is still being handled.
        EXPECT_TRUE(before.isNull());
        if (c.ribbonAfter) { // a ribbon built from the classic bars works
            QToolButton* button = frame->ribbon()->findButton(kSettings);
            EXPECT_TRUE(button && button->isVisible());
        }
        // Ends this run, so the next case starts a fresh frame with its own setting.
        stop();
    }
}

TEST_F(RibbonSwitchFrameTest, QuickAccessRowChangedFromItsOwnButtonKeepsWorking)
{
    // "Customize..." put on the row, then taken off it in the dialog it opened.
    startShown(1);
    RibbonBar* bar = frame->ribbon();
    ASSERT_NE(bar, nullptr);
    // "Customize..." is the second of two entries, so taking out row 1 in the dialog leaves the
    // list {57603} that is checked at the end.
    bar->setQuickAccess({57603, RibbonHost::kCustomize});
    settleBars();
    // Tracks the very button that is clicked, to tell later whether it was destroyed.
    const QPointer<QToolButton> customize = quickAccessButton(*bar, RibbonHost::kCustomize);
    ASSERT_FALSE(customize.isNull());
    AnswerNextModal<CCustomizeCommandBarsDlg>([](CCustomizeCommandBarsDlg& dialog) {
        dialog.setCurrentPage(CCustomizeCommandBarsDlg::QuickAccessPage);
        dialog.quickAccessList()->setCurrentRow(1);
        dialog.removeSelectedFromQuickAccess();
        dialog.accept();
    });
    // The dialog runs inside this click and removes the button that opened it. The button
    // therefore has to outlive the click and go only with the deferred deletions.
    QTest::mouseClick(customize, Qt::LeftButton);
    settleBars();
    // The same ribbon object is still there: the row was changed in place, without building the
    // ribbon anew.
    EXPECT_EQ(frame->ribbon(), bar);
    EXPECT_EQ(bar->quickAccess(), QList<int>{57603});
    EXPECT_EQ(quickAccessButton(*bar, RibbonHost::kCustomize), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(customize.isNull());
}

} // namespace
