/*
 * Drives the frame's toast windows through the fixture's fake clock and URL opener: the spacing of
 * repeated notifications, the stacking of open toasts, the start position after a move, and the
 * effect of a click. In these cases the fixture is declared before the frame, so the frame is
 * destroyed while the fakes still exist.
 */
#include "ShellFixture.h"

#include "shell/CTarnwickFrame.h"
#include "shell/CToastWindow.h"
#include "shell/CommandRegistry.h"

#include <gtest/gtest.h>

TEST(Toasts, NotificationKeepsItsMinimumSpacing)
{
    ShellFixture f;
    CTarnwickFrame frame;
    EXPECT_TRUE(frame.ShowNotification(QStringLiteral("Manual Edit"), QStringLiteral("one"), 5));
    // One second short of the 5 minutes asked for, so "two" is refused. The last second then
    // completes 5 minutes since "one", which shows that a refused call does not restart the wait.
    f.ui.clock.advanceMinutes(4.0 + 59.0 / 60.0);
    EXPECT_FALSE(frame.ShowNotification(QStringLiteral("Manual Edit"), QStringLiteral("two"), 5));
    f.ui.clock.advanceMinutes(1.0 / 60.0);
    EXPECT_TRUE(frame.ShowNotification(QStringLiteral("Manual Edit"), QStringLiteral("three"), 5));
    EXPECT_EQ(frame.openToastCount(), 2);
    EXPECT_EQ(frame.currentToast()->text(), QStringLiteral("three"));
}

TEST(Toasts, OpenToastsStandOneAboveTheOther)
{
    ShellFixture f;
    CTarnwickFrame frame;
    std::vector<QRect> rects;
    for (int i = 0; i < 3; ++i) {
        frame.ShowPopup(QStringLiteral("Heading"), QStringLiteral("Text %1").arg(i));
        rects.push_back(frame.currentToast()->geometry());
    }
    for (size_t i = 1; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].intersects(rects[i - 1]));
        // QRect::bottom() is top + height - 1, so the added 1 means the toasts touch without a
        // gap: top 100 and height 50 give bottom 149, and the older toast starts at 150.
        EXPECT_EQ(rects[i].bottom() + 1, rects[i - 1].top());
        EXPECT_EQ(rects[i].right(), rects[0].right());
    }
}

TEST(Toasts, NextToastStartsWhereTheUserMovedOne)
{
    ShellFixture f;
    CTarnwickFrame frame;
    frame.ShowPopup(QStringLiteral("Heading"), QStringLiteral("moved"));
    CToastWindow* first = frame.currentToast();
    first->setPosition(QPoint(600, 400));
    frame.OnPopupNotify(3, first);
    first->close();
    frame.ShowPopup(QStringLiteral("Heading"), QStringLiteral("next"));
    EXPECT_EQ(frame.currentToast()->position(), QPoint(600, 400));
}

TEST(Toasts, ClickingItems)
{
    ShellFixture f;
    struct Frame final : CTarnwickFrame
    {
        Frame()
        {
            commands().setHandler(4242, [this] { ++ran; });
        }
        int ran = 0;
    } frame;
    frame.ShowPopup(QStringLiteral("H"), QStringLiteral("title"));
    // QPointer turns null when the toast is deleted, so the wait below can watch for that without
    // a dangling pointer.
    QPointer<CToastWindow> toast = frame.currentToast();
    Q_EMIT toast->itemClicked(CToastWindow::kTitleItem);
    ASSERT_EQ(f.ui.urlOpener.opened.size(), 1u);
    EXPECT_TRUE(f.ui.urlOpener.opened[0].toString().contains(QStringLiteral("chome")));
    EXPECT_EQ(frame.openToastCount(), 0);
    EXPECT_EQ(frame.currentToast(), nullptr);
    ASSERT_TRUE(waitUntil([&toast] { return toast.isNull(); })); // deleted later

    frame.ShowPopup(QStringLiteral("H"), QStringLiteral("plain item"));
    Q_EMIT frame.currentToast()->itemClicked(0);
    EXPECT_EQ(frame.openToastCount(), 0);
    // Still the one link from the title click; item 0 closes its toast and opens nothing.
    EXPECT_EQ(f.ui.urlOpener.opened.size(), 1u);

    frame.ShowPopup(QStringLiteral("H"), QStringLiteral("command"));
    Q_EMIT frame.currentToast()->itemClicked(4242);
    EXPECT_EQ(frame.openToastCount(), 0);
    ASSERT_TRUE(waitUntil([&frame] { return frame.ran == 1; }));
}
