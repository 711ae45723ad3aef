#include "uikit/CProgressDlg.h"

#include "support/TempProfile.h"

#include <QApplication>
#include <QMainWindow>
#include <QKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

/// Runs the caller protocol over `items` items; `onItem` does the work of
/// one item. Returns how many items were done.
int runItems(CProgressDlg& dlg, int items, const std::function<void(int)>& onItem)
{
    dlg.SetPos(0);
    int done = 0;
    for (int i = 0; i < items; ++i) {
        onItem(i);
        ++done;
        dlg.SetPos(done * 100 / items);
        dlg.PumpMessages();
        if (dlg.TakeCancel())
            break;
    }
    dlg.DestroyWindow();
    return done;
}

} // namespace

TEST(CProgressDlg, CancelPressedDuringAnItemStopsAfterThatItem)
{
    TempProfile profile;
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // The click arrives as an event while item 1 is being worked on; the
    // pump after the item delivers it.
    const int done = runItems(dlg, 5, [&dlg](int i) {
        if (i == 1)
            QTimer::singleShot(0, &dlg, [&dlg] { dlg.reject(); });
    });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(dlg.TakeCancel()); // reading cleared it
}

TEST(CProgressDlg, CancelDuringTheLastItemGivesAFullRun)
{
    TempProfile profile;
    CProgressDlg dlg;
    dlg.Create();
    const int done = runItems(dlg, 3, [&dlg](int i) {
        if (i == 2)
            QTimer::singleShot(0, &dlg, [&dlg] { dlg.reject(); });
    });
    EXPECT_EQ(done, 3);
    EXPECT_EQ(dlg.percentText(), QStringLiteral("100%"));
}

TEST(CProgressDlg, EnterDoesNothingEscapeAsksToCancel)
{
    TempProfile profile;
    CProgressDlg dlg;
    dlg.Create();
    pressKey(&dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.TakeCancel());
    pressKey(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.TakeCancel());
    dlg.close(); // the close box asks to cancel as well, the window stays
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.TakeCancel());
}

TEST(CProgressDlg, PercentTextShowsHundredAndWrapsBeyond)
{
    TempProfile profile;
    const struct
    {
        int pos;
        const char* text;
    } cases[] = {{0, "0%"}, {37, "37%"}, {100, "100%"}, {150, "50%"}, {200, "0%"}};
    CProgressDlg dlg;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        dlg.UpdatePercent(c.pos);
        EXPECT_EQ(dlg.percentText(), QString::fromLatin1(c.text));
    }
}

TEST(CProgressDlg, OwnerTakesInputAgainWhenTheCallerLeavesEarly)
{
    TempProfile profile;
    QMainWindow owner;
    owner.show();
    {
        CProgressDlg dlg;
        dlg.Create(&owner);
        EXPECT_EQ(QApplication::activeModalWidget(), &dlg);
        dlg.SetPos(10);
        // leaves the scope without DestroyWindow, as an early return would
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(owner.isEnabled());
}
