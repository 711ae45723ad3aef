/*
 * Checks the guard that decides whether the program may close while lookups run or wait. A fake
 * lookup source feeds it busy and queued flags and logs what the guard does to it, and the
 * prompter in ShellFixture supplies answers and keeps the messages. The guard remembers a refusal,
 * so the two calls in the second test must be made on the same guard object.
 */
#include "ShellFixture.h"

#include "shell/LookupActivity.h"
#include "shell/LookupCloseGuard.h"

#include <gtest/gtest.h>

namespace {

class FakeLookups final : public LookupActivity
{
public:
    bool isBusy() const override { return busy; }
    // The queue is known under the kind "all" alone; a question about another kind is answered
    // with false even while queued is set.
    bool isLookupQueued(const QString& kind) const override
    {
        return kind == QStringLiteral("all") && queued;
    }
    void removeQueuedLookups(const QString& kind) override
    {
        if (kind == QStringLiteral("all"))
            queued = false;
        // Logged for other kinds too, so a removal with the wrong kind shows up when the logs are
        // compared.
        log << QStringLiteral("remove ") + kind;
    }
    void stopRunningLookups() override
    {
        busy = false;
        log << QStringLiteral("stop");
    }
    bool busy = false;
    bool queued = false;
    QStringList log;
};

const QString kStop = QStringLiteral("Please stop all lookups before exiting.");
const QString kSure =
    QStringLiteral("Are you sure you want to quit?\n\nSome lookups appear to be in progress!");

} // namespace

TEST(LookupCloseGuard, ClosesAtOnceWhenNothingRuns)
{
    ShellFixture f;
    FakeLookups lookups;
    LookupCloseGuard guard;
    EXPECT_TRUE(guard.canClose(lookups));
    EXPECT_TRUE(f.ui.prompter.messages.empty());
}

TEST(LookupCloseGuard, RefusesOnceThenAsks)
{
    const struct
    {
        const char* name;
        bool busy, queued;
        MessageAnswer answer;
        bool closes;
    } cases[] = {
        {"running, Yes", true, false, MessageAnswer::Yes, true},
        {"queued, Yes", false, true, MessageAnswer::Yes, true},
        {"running, No", true, true, MessageAnswer::No, false},
        {"running, Cancel", true, false, MessageAnswer::Cancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        FakeLookups lookups;
        lookups.busy = c.busy;
        lookups.queued = c.queued;
        LookupCloseGuard guard;
        EXPECT_FALSE(guard.canClose(lookups));
        ASSERT_EQ(f.ui.prompter.messages.size(), 1u);
        EXPECT_EQ(f.ui.prompter.messages[0].text, kStop);
        // The answer is scripted after the refusal, so it is there for the question raised by the
        // second call.
        f.ui.prompter.answers = {c.answer};
        EXPECT_EQ(guard.canClose(lookups), c.closes);
        ASSERT_EQ(f.ui.prompter.messages.size(), 2u);
        EXPECT_EQ(f.ui.prompter.messages[1].text, kSure);
        EXPECT_EQ(f.ui.prompter.messages[1].buttons, MessageButtons::YesNoCancel);
        // Quitting empties the queue and ends the running lookups first.
        const QStringList expected =
            c.closes ? QStringList{QStringLiteral("remove all"), QStringLiteral("stop")}
                     : QStringList{};
        // After No or Cancel the log must be empty: declining to quit leaves the lookups
        // untouched.
        EXPECT_EQ(lookups.log, expected);
    }
}
