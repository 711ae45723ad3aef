#include "lookup/JobThread.h"

#include "platform/WorkerPool.h"

#include <condition_variable>
#include <mutex>

struct JobThread::Shared
{
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    void markDone()
    {
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    }
};

JobThread::JobThread(Body body) : m_shared(std::make_shared<Shared>())
{
    const bool queued = WorkerPool::shared().post([shared = m_shared, body = std::move(body)] {
        try {
            if (!shared->cancel.load())
                body(shared->cancel);
        } catch (...) {
            // Nothing crosses the thread boundary; the job simply posts no result.
        }
        shared->markDone();
    });
    if (!queued)
        m_shared->markDone(); // no worker could be started: the job posts nothing
}

JobThread::~JobThread()
{
    // The worker holds the shared state and the body's own copies.
    requestCancel();
}

void JobThread::requestCancel()
{
    m_shared->cancel.store(true);
}

bool JobThread::isFinished() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->done;
}

bool JobThread::waitFinished(std::chrono::milliseconds wait)
{
    std::unique_lock lock(m_shared->mutex);
    return m_shared->finished.wait_for(lock, wait, [this] { return m_shared->done; });
}
