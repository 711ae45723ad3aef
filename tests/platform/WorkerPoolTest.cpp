#include "platform/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

/// A latch the tests wait on with a deadline, so a fault fails instead of hanging.
class Latch
{
public:
    explicit Latch(int count) : m_count(count) {}
    void countDown()
    {
        std::lock_guard lock(m_mutex);
        if (--m_count <= 0)
            m_zero.notify_all();
    }
    bool wait()
    {
        std::unique_lock lock(m_mutex);
        return m_zero.wait_for(lock, std::chrono::seconds(20), [this] { return m_count <= 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_zero;
    int m_count;
};

} // namespace

TEST(WorkerPool, RunsEveryTaskWithNoMoreWorkersThanItsBound)
{
    WorkerPool pool(2);
    constexpr int kTasks = 8;
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    Latch done(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        ASSERT_TRUE(pool.post([&] {
            const int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --running;
            done.countDown();
        }));
    }
    ASSERT_TRUE(done.wait());
    EXPECT_LE(most.load(), 2);
    EXPECT_LE(pool.workerCount(), 2);
}

TEST(WorkerPool, ATaskWaitingForATaskItHandsInDoesNotWaitBehindAFullPool)
{
    // As an RDAP request inside a whois lookup: the only worker is busy
    // with the task that waits.
    WorkerPool pool(1);
    Latch inner(1);
    Latch outer(1);
    ASSERT_TRUE(pool.post([&] {
        pool.post([&] { inner.countDown(); });
        if (inner.wait())
            outer.countDown();
    }));
    EXPECT_TRUE(outer.wait());
}

TEST(WorkerPool, ABurstOfTasksWakesEveryIdleWorker)
{
    // Each task of the burst waits for all of them: it ends only when every
    // idle worker was woken for one.
    constexpr int kWorkers = 12;
    WorkerPool pool(kWorkers);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Latch started(kWorkers);
        Latch done(kWorkers);
        for (int i = 0; i < kWorkers; ++i) {
            ASSERT_TRUE(pool.post([&] {
                started.countDown();
                if (started.wait())
                    done.countDown();
            }));
        }
        ASSERT_TRUE(done.wait());
        // Lets every worker go back to waiting before the next burst.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(pool.workerCount(), kWorkers);
}
