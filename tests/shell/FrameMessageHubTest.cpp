/*
 * Posts worker results through a hub's mailbox, mostly from worker threads, and checks which of
 * the attached frame's hooks they reach, in what order, and when each payload is freed. HookFrame
 * logs the hook name and code of each call, while CountedResult raises and lowers a global
 * counter, so a leak or an early delete shows as a wrong number. That counter is shared by all the
 * tests, so each one has to bring it back to zero for the next.
 */
#include "ShellFixture.h"

#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"
#include "shell/CTarnwickFrame.h"
#include "shell/FrameMessageHub.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Atomic because payloads are built on worker threads and may be freed on another thread.
std::atomic<int> g_alive{0};

/// A payload that counts how many of its kind are alive.
class CountedResult final : public WorkerResult
{
public:
    explicit CountedResult(int v) : value(v) { ++g_alive; }
    ~CountedResult() override { --g_alive; }
    int value;
};

/// A frame that records what reached its hooks.
class HookFrame final : public CTarnwickFrame
{
public:
    bool OnHttpGetNotify(long long code, WorkerResult* request) override
    {
        record(QStringLiteral("http"), code, request);
        return true;
    }
    void OnWhoisResult(long long code, std::unique_ptr<WorkerResult> lookup) override
    {
        // Log before the move on the next line: once kept owns the object, lookup is null and its
        // value could no longer be read.
        record(QStringLiteral("whois"), code, lookup.get());
        kept.push_back(std::move(lookup));
    }
    bool OnDnsMessage(long long code, WorkerResult* job) override
    {
        record(QStringLiteral("dns"), code, job);
        return true;
    }
    bool OnTtlMessage(long long code, WorkerResult* job) override
    {
        record(QStringLiteral("ttl"), code, job);
        return true;
    }

    QStringList calls;
    std::vector<int> values;
    std::vector<std::unique_ptr<WorkerResult>> kept;

private:
    void record(const QString& hook, long long code, WorkerResult* payload)
    {
        calls << hook + QLatin1Char(' ') + QString::number(code);
        // The cast gives null for a null payload as well as for another type, so calls can grow
        // without values growing.
        if (auto* r = dynamic_cast<CountedResult*>(payload))
            values.push_back(r->value);
    }
};

int id(WorkerMessage m)
{
    return static_cast<int>(m);
}

} // namespace

TEST(FrameMessageHub, DeliversResultsPostedFromWorkerThreads)
{
    ShellFixture f;
    FrameMessageHub hub;
    HookFrame frame;
    hub.attach(&frame);
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // Each worker copies the mailbox handle and its own t; a reference to t would change under
        // the running thread as the loop goes on.
        workers.emplace_back([mailbox = hub.mailbox(), t] {
            for (int i = 0; i < kEach; ++i)
                mailbox->post(id(WorkerMessage::DnsResult), 25,
                              std::make_unique<CountedResult>(t * 1000 + i));
        });
    }
    for (std::thread& w : workers)
        w.join();
    ASSERT_TRUE(waitUntil([&frame] { return frame.values.size() == kThreads * kEach; }));
    EXPECT_EQ(frame.calls.first(), QStringLiteral("dns 25"));
    // Each worker's results arrive in the order it posted them.
    std::vector<int> last(kThreads, -1);
    // A value packs worker and sequence: item 13 of worker 2 is 2013, so v / 1000 gives 2 and v %
    // 1000 gives 13. This holds only while kEach is at most 1000.
    for (int v : frame.values) {
        EXPECT_GT(v % 1000, last[v / 1000]);
        last[v / 1000] = v % 1000;
    }
    EXPECT_EQ(g_alive.load(), 0); // the hub freed every job after its hook
}

TEST(FrameMessageHub, WhoisHookTakesItsLookupAndNullJobsCallNoHook)
{
    ShellFixture f;
    FrameMessageHub hub;
    HookFrame frame;
    hub.attach(&frame);
    hub.mailbox()->post(id(WorkerMessage::WhoisResult), 3, std::make_unique<CountedResult>(7));
    // The null job is posted between two real ones, so by the time the http call has arrived its
    // turn has passed, and a ttl entry would show in calls.
    hub.mailbox()->post(id(WorkerMessage::TtlResult), 24, nullptr);
    hub.mailbox()->post(id(WorkerMessage::HttpGetNotify), 0, std::make_unique<CountedResult>(8));
    ASSERT_TRUE(waitUntil([&frame] { return frame.calls.size() == 2; }));
    EXPECT_EQ(frame.calls, (QStringList{QStringLiteral("whois 3"), QStringLiteral("http 0")}));
    EXPECT_EQ(g_alive.load(), 1); // the lookup the hook kept
    frame.kept.clear();
    EXPECT_EQ(g_alive.load(), 0);
}

TEST(FrameMessageHub, ResultArrivingAfterTheFrameIsGoneIsOnlyFreed)
{
    ShellFixture f;
    FrameMessageHub hub;
    auto frame = std::make_unique<HookFrame>();
    hub.attach(frame.get());
    std::thread worker([mailbox = hub.mailbox()] {
        mailbox->post(id(WorkerMessage::DnsResult), 25, std::make_unique<CountedResult>(1));
    });
    worker.join();
    frame.reset(); // the result is still on its way
    EXPECT_EQ(g_alive.load(), 1);
    ASSERT_TRUE(waitUntil([] { return g_alive.load() == 0; }));
}

TEST(FrameMessageHub, ClosedHubDropsLatePostsAndPendingResults)
{
    ShellFixture f;
    auto hub = std::make_unique<FrameMessageHub>();
    HookFrame frame;
    hub->attach(&frame);
    auto mailbox = hub->mailbox();
    mailbox->post(id(WorkerMessage::DnsResult), 25, std::make_unique<CountedResult>(1));
    hub->close();
    EXPECT_EQ(g_alive.load(), 0); // the pending result went with the close
    // The copied mailbox outlives the close, so a post made now has to return false and still free
    // the payload handed to it.
    std::thread worker([mailbox] {
        EXPECT_FALSE(
            mailbox->post(id(WorkerMessage::DnsResult), 25, std::make_unique<CountedResult>(2)));
    });
    worker.join();
    hub.reset();
    EXPECT_EQ(g_alive.load(), 0);
    EXPECT_TRUE(frame.calls.isEmpty());
}
