/*
 * Checks that a frame's tick cannot start inside another, that the guard is released after a
 * normal return and after an exception, and that the lookup interval stays within its limits. Two
 * small frames count ticks by overriding OnTimerTick, while OnTimer is the guarded entry that the
 * tests call directly, except where a real timer is wanted.
 */
#include "ShellFixture.h"

#include "platform/RegistryProfile.h"
#include "shell/CTarnwickFrame.h"
#include "lookup/LookupEngine.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

/// A frame whose tick runs a nested tick, as a tick that shows a dialog
/// would when the dialog's event loop delivers the next timer event.
class NestingFrame final : public CTarnwickFrame
{
public:
    void OnTimerTick(int timerId) override
    {
        ++ticks;
        EXPECT_EQ(timerId, kLookupTimerId);
        // Only the first tick calls back in, so a missing guard would give a wrong count instead
        // of endless recursion.
        if (ticks == 1)
            OnTimer(timerId);
    }
    int ticks = 0;
};

class ThrowingFrame final : public CTarnwickFrame
{
public:
    void OnTimerTick(int) override
    {
        ++ticks;
        // Throws only once, so the second OnTimer call can succeed. A guard left set by the
        // exception would keep the count at 1.
        if (ticks == 1)
            throw std::runtime_error("tick failed");
    }
    int ticks = 0;
};

} // namespace

TEST(FrameTimer, TickNeverNestsInAnother)
{
    ShellFixture f;
    NestingFrame frame;
    frame.OnTimer(CTarnwickFrame::kLookupTimerId);
    EXPECT_EQ(frame.ticks, 1);
    frame.OnTimer(CTarnwickFrame::kLookupTimerId); // the guard was released
    EXPECT_EQ(frame.ticks, 2);
}

TEST(FrameTimer, FailedTickReleasesTheGuard)
{
    ShellFixture f;
    ThrowingFrame frame;
    EXPECT_THROW(frame.OnTimer(CTarnwickFrame::kLookupTimerId), std::runtime_error);
    frame.OnTimer(CTarnwickFrame::kLookupTimerId);
    EXPECT_EQ(frame.ticks, 2);
}

TEST(FrameTimer, TimerRunsTheTick)
{
    ShellFixture f;
    NestingFrame frame;
    frame.StartFrameTimer(1);
    ASSERT_TRUE(waitUntil([&frame] { return frame.ticks >= 2; }));
    frame.StopFrameTimer();
    EXPECT_FALSE(frame.isTimerActive());
}

TEST(FrameTimer, PollIntervalIsHeldBetweenHalfASecondAndFiveSeconds)
{
    // Zero is too small and gives 500, but -1 gives the upper limit, 5000, as it would if compared
    // as an unsigned number.
    const struct
    {
        std::optional<int> stored; // none: not set
        int expected;
    } cases[] = {{std::nullopt, 3000}, {499, 500},   {500, 500}, {2000, 2000},
                 {5000, 5000},         {5001, 5000}, {0, 500},   {-1, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-999));
        ShellFixture f;
        if (c.stored)
            WriteProfileInt(QStringLiteral("Settings"),
                            QStringLiteral("Lookup Queue Poll Interval"), *c.stored);
        CTarnwickFrame frame;
        frame.StartLookupTimer();
        EXPECT_EQ(frame.timerInterval(), c.expected);
    }
}
