/*
 * Checks how results travel from worker threads to the thread that owns the hub. Workers post
 * through a shared mailbox, the results wait there, and the event loop hands each one to the
 * handler set for its message. A shared count of living results shows that each is freed, whether
 * it was delivered, dropped by closing, refused, or had no handler.
 */
#include "platform/WorkerHub.h"
#include "platform/WorkerMailbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Atomic because results are made on worker threads and freed elsewhere. All tests here share it,
// so each has to bring it back to 0 or the next one starts with a wrong count.
std::atomic<int> g_alive{0};

class CountedResult final : public WorkerResult
{
public:
    explicit CountedResult(int id) : id(id) { ++g_alive; }
    ~CountedResult() override { --g_alive; }
    int id;
};

constexpr int kMessage = 1030;

// Returns when done() holds or after ten seconds, without telling which, so the caller has to
// check its condition again.
void pumpUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

TEST(WorkerMailbox, DeliversEveryPostOnceFromManyThreads)
{
    constexpr int kThreads = 8;
    constexpr int kPosts = 250;
    WorkerHub hub;
    std::vector<int> seen;
    // The handler owns the payload, which is freed when it returns. It fills seen without a lock,
    // which works only because it runs in this thread's event loop and not in the posting threads.
    hub.setHandler(kMessage, [&](long long code, std::unique_ptr<WorkerResult> payload) {
        auto* r = dynamic_cast<CountedResult*>(payload.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(code, 10);
        seen.push_back(r->id);
    });

    std::vector<std::thread> threads;
    auto box = hub.mailbox();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([box, t] {
            // The ids run from 0 to 1999 without repeats: thread 3 at step 5 posts 3 * 250 + 5 =
            // 755.
            for (int i = 0; i < kPosts; ++i)
                box->post(kMessage, 10, std::make_unique<CountedResult>(t * kPosts + i));
        });
    for (auto& th : threads)
        th.join();

    pumpUntil([&] { return seen.size() >= kThreads * kPosts; });
    ASSERT_EQ(seen.size(), size_t(kThreads * kPosts));
    // The size above shows that none is missing; the set shows that none came twice.
    const QSet<int> unique(seen.begin(), seen.end());
    EXPECT_EQ(unique.size(), kThreads * kPosts);
    EXPECT_EQ(g_alive.load(), 0);
}

TEST(WorkerMailbox, AfterClosingNothingIsDeliveredAndNothingLeaks)
{
    int delivered = 0;
    std::shared_ptr<WorkerMailbox> box;
    {
        WorkerHub hub;
        hub.setHandler(kMessage, [&](long long, std::unique_ptr<WorkerResult>) { ++delivered; });
        box = hub.mailbox();
        EXPECT_TRUE(box->post(kMessage, 10, std::make_unique<CountedResult>(1)));
        EXPECT_EQ(g_alive.load(), 1); // waiting in the queue
        hub.close();
        EXPECT_EQ(g_alive.load(), 0); // the undelivered result was freed
        // The result was moved into the call, so a refused post has to free it; the count below
        // stays 0.
        EXPECT_FALSE(box->post(kMessage, 10, std::make_unique<CountedResult>(2)));
        EXPECT_EQ(g_alive.load(), 0);
        QCoreApplication::processEvents();
    }
    // A worker that outlives the hub can still post safely.
    EXPECT_FALSE(box->post(kMessage, 10, std::make_unique<CountedResult>(3)));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(g_alive.load(), 0);
}

TEST(WorkerMailbox, DestroyingTheHubDropsPendingResults)
{
    std::shared_ptr<WorkerMailbox> box;
    {
        WorkerHub hub;
        box = hub.mailbox();
        box->post(kMessage, 11, std::make_unique<CountedResult>(1));
        // Neither message has a handler and the event loop never turns, so only the end of the hub
        // can free the two results.
        box->post(kMessage + 1, 0, std::make_unique<CountedResult>(2));
    }
    EXPECT_TRUE(box->isClosed());
    EXPECT_EQ(g_alive.load(), 0);
}

TEST(WorkerMailbox, ResultWithoutHandlerIsFreed)
{
    WorkerHub hub;
    hub.mailbox()->post(4242, 0, std::make_unique<CountedResult>(1));
    // The hub is still alive during this wait, so the result has to be freed by the event loop and
    // not by the hub's destructor.
    pumpUntil([] { return g_alive.load() == 0; });
    EXPECT_EQ(g_alive.load(), 0);
}

} // namespace
