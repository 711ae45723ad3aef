#include "lookup/JobThread.h"

#include <condition_variable>
#include <mutex>

struct JobThread::Shared
{
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

JobThread::JobThread(Body body) : m_shared(std::make_shared<Shared>())
{
    m_thread = std::thread([shared = m_shared, body = std::move(body)] {
        try {
            body(shared->cancel);
        } catch (...) {
            // Nothing crosses the thread boundary; the job simply posts no result.
        }
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->finished.notify_all();
    });
}

JobThread::~JobThread()
{
    requestCancel();
    if (!m_thread.joinable())
        return;
    if (isFinished())
        m_thread.join();
    else
        m_thread.detach(); // the body holds only its own copies and the shared state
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
    {
        std::unique_lock lock(m_shared->mutex);
        if (!m_shared->finished.wait_for(lock, wait, [this] { return m_shared->done; }))
            return false;
    }
    if (m_thread.joinable())
        m_thread.join();
    return true;
}
