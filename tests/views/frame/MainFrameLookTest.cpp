/*
 * Checks the look of the running main frame: a quick help pane that follows three commands, a
 * detail caption that takes a loaded scheme's colours, and images on menus, tool bars, panes and
 * the status bar. The tests work on the frame from the shared fixture, reaching its parts through
 * the command registry, the docking panes and searches for child widgets. The skin is set through
 * static calls rather than on one frame, so it has to be put back after a test that changes it.
 */
#include "MainFrameFixture.h"

#include "platform/RegistryProfile.h"
#include "shell/CKestravaApp.h"
#include "shell/CommandImages.h"
#include "shell/CommandRegistry.h"
#include "shell/SkinManager.h"
#include "uikit/CPaneHelpView.h"
#include "views/detail/CRawWhoisDataView.h"
#include "views/frame/CMainFrame.h"
#include "views/frame/MainFrameComponents.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>

namespace {

class MainFrameLookTest : public MainFrameFixture
{
protected:
    // Restoring the skin here rather than at the end of a test body means it also happens when an
    // ASSERT leaves the body early.
    ~MainFrameLookTest() override
    {
        SkinManager::LoadSkin(QString(), SkinManager::kSystemDefault, nullptr);
    }
    // Refreshes the actions first, because isChecked() only reports the state last stored in the
    // action. The id must be a registered one, as the action is used without a null check.
    bool checked(int id)
    {
        frame->commands().updateAll();
        return frame->commands().action(id)->isChecked();
    }
    QDockWidget* helpPane() const { return frame->dockingPane(CTarnwickFrame::kQuickHelpPane); }
};

TEST_F(MainFrameLookTest, QuickHelpPaneStartsClosedAndFollowsItsCommands)
{
    ASSERT_TRUE(frame);
    ASSERT_TRUE(helpPane());
    EXPECT_FALSE(helpPane()->isVisible());
    CommandRegistry& c = frame->commands();

    TriggerCommand(c, 2204); // hiding a closed pane does nothing
    EXPECT_FALSE(helpPane()->isVisible());
    for (const int id : {2203, 2204, 2205})
        EXPECT_FALSE(checked(id)) << id;

    TriggerCommand(c, 2205);
    ASSERT_TRUE(helpPane()->isVisible());
    auto* view = qobject_cast<CPaneHelpView*>(helpPane()->widget());
    ASSERT_TRUE(view);
    // No topic has been asked for: the pane shows the general help.
    EXPECT_TRUE(view->body().contains(QStringLiteral("Quick Help")));
    for (const int id : {2203, 2204, 2205})
        EXPECT_TRUE(checked(id)) << id;
    TriggerCommand(c, 2205); // showing an open pane does nothing
    EXPECT_TRUE(helpPane()->isVisible());
    // The same pointer as before: showing the pane again must not replace its view.
    EXPECT_EQ(helpPane()->widget(), view);

    // 2203 toggles, so sending it twice closes and reopens the pane, while 2204 only hides and
    // 2205 only shows.
    TriggerCommand(c, 2203);
    EXPECT_FALSE(helpPane()->isVisible());
    TriggerCommand(c, 2203);
    EXPECT_TRUE(helpPane()->isVisible());
    EXPECT_EQ(helpPane()->widget(), view);
    TriggerCommand(c, 2204);
    EXPECT_FALSE(helpPane()->isVisible());
}

TEST_F(MainFrameLookTest, DetailCaptionTakesTheColoursOfTheScheme)
{
    ASSERT_TRUE(frame);
    auto* caption = frame->findChild<QLabel*>(QStringLiteral("captionBar"));
    ASSERT_TRUE(caption);
    // A fixed size keeps the sample points below meaningful: at height 22, y = 11 is the middle
    // row, and x = 3 lies well left of centred text in a 400 wide label.
    caption->resize(400, 22);
    QString styleFile;
    QString scheme;
    // Reads the current style file so that only the colour scheme changes.
    SkinManager::GetSkinSettings(styleFile, scheme);
    ASSERT_TRUE(SkinManager::LoadSkin(styleFile, QStringLiteral("NormalBlack.ini"), frame));
    const QImage shown = caption->grab().toImage();
    // The frame (a corner) and the face (beside the centred text) are dark.
    for (const QPoint at : {QPoint(0, 0), QPoint(3, 11)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ',' << at.y());
        // Lightness runs from 0 to 255, so a grey of 64 passes and a mid grey of 128 fails.
        EXPECT_LT(shown.pixelColor(at).lightness(), 96)
            << shown.pixelColor(at).name().toStdString();
    }
    // The raw whois pages below it keep their white paper and dark text.
    const QList<CRawWhoisDataView*> pages = frame->findChildren<CRawWhoisDataView*>();
    // With no pages the loop below would pass without checking anything.
    ASSERT_FALSE(pages.isEmpty());
    for (const CRawWhoisDataView* page : pages) {
        EXPECT_EQ(page->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(page->palette().color(QPalette::Text), QColor(Qt::black));
    }
}

TEST_F(MainFrameLookTest, MenusToolbarsAndPanesShowImages)
{
    ASSERT_TRUE(frame);
    int withImage = 0;
    for (QAction* entry : frame->menuBar()->actions()) {
        // Looks one level deep: an action that opens a submenu counts by its own icon, but the
        // entries inside it do not.
        for (QAction* action : entry->menu() ? entry->menu()->actions() : QList<QAction*>()) {
            if (!action->icon().isNull())
                ++withImage;
        }
    }
    EXPECT_GT(withImage, 20);
    for (const int id : CommandsWithImages()) {
        // An id may have an image without being registered in this frame, and such ids are
        // skipped.
        if (frame->commands().contains(id)) {
            EXPECT_FALSE(frame->commands().action(id)->icon().isNull()) << id;
        }
    }
    // The frame's own command bars; tool bars inside views (the property grid's) carry text.
    for (QToolBar* bar : frame->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        for (QAction* action : bar->actions()) {
            if (!action->isSeparator() && !action->text().isEmpty() &&
                action->text() != QStringLiteral("Quick Add")) {
                EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            }
        }
    }
    EXPECT_FALSE(frame->windowIcon().isNull());
    for (const int pane : {CMainFrame::kLookupQueuePane, CMainFrame::kDomainPadPane,
                           CTarnwickFrame::kQuickHelpPane})
        EXPECT_FALSE(frame->dockingPane(pane)->windowIcon().isNull()) << pane;
    auto* image = frame->findChild<QLabel*>(QStringLiteral("statusImage32866"));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->pixmap().isNull());
}

} // namespace
