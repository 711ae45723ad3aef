#include "platform/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <pthread.h>
#include <sched.h>

struct WorkerPool::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> queue;
    int maxWorkers = kMaxWorkers;
    int workers = 0;
    int idle = 0;
    /// Idle workers woken that have not yet woken up. A poster wakes one
    /// only while none is on its way, so a burst of posts costs it one
    /// wake, not one each; each worker that wakes up to jobs still queued
    /// wakes up to `kFanOut` more, so the burst reaches many workers in a
    /// few steps instead of one after the other.
    int waking = 0;
    bool stopping = false;
};

namespace {

/// Set on the pool's own threads. A job that waits for a job it hands in
/// (an RDAP request inside a whois lookup) must not wait behind a full
/// pool of such jobs: for it, a worker is started beyond the bound, and
/// ends again when it finds nothing to do.
thread_local bool t_poolWorker = false;

constexpr int kFanOut = 2;

/// Network jobs mostly wait; when one wakes it need not take the processor
/// from the thread running there at once. As batch threads the workers
/// never preempt the user-interface thread on waking (nor each other), so
/// a tick that hands out many jobs is not cut into pieces by the jobs it
/// starts. Their share of the processor stays as it was.
void runAsBatchThread()
{
    sched_param param{};
    param.sched_priority = 0;
    ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &param); // best effort
}

} // namespace

WorkerPool& WorkerPool::shared()
{
    // Never destroyed: a worker may still be in a job while the program
    // ends, and it holds the state, not the pool.
    static WorkerPool* pool = new WorkerPool();
    return *pool;
}

WorkerPool::WorkerPool(int maxWorkers) : m_state(std::make_shared<State>())
{
    m_state->maxWorkers = maxWorkers < 1 ? 1 : maxWorkers;
}

WorkerPool::~WorkerPool()
{
    std::lock_guard lock(m_state->mutex);
    m_state->stopping = true;
    m_state->wake.notify_all();
}

int WorkerPool::workerCount() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->workers;
}

bool WorkerPool::post(Task task)
{
    State& s = *m_state;
    bool wakeOne = false;
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(std::move(task));
        if (s.idle > 0 && s.waking == 0) {
            s.waking = 1;
            wakeOne = true;
        }
        if (static_cast<int>(s.queue.size()) > s.idle &&
            (s.workers < s.maxWorkers || t_poolWorker) && !startWorker()) {
            if (s.workers == 0) {
                s.queue.pop_back();
                return false;
            }
        }
    }
    // Outside the lock, so the woken worker does not at once block on it.
    if (wakeOne)
        s.wake.notify_one();
    return true;
}

bool WorkerPool::startWorker()
{
    State& s = *m_state;
    ++s.workers;
    try {
        std::thread([state = m_state] { workLoop(state); }).detach();
    } catch (const std::system_error&) {
        --s.workers;
        return false;
    }
    return true;
}

void WorkerPool::workLoop(const std::shared_ptr<State>& state)
{
    t_poolWorker = true;
    runAsBatchThread();
    State& s = *state;
    std::unique_lock lock(s.mutex);
    for (;;) {
        if (s.workers > s.maxWorkers && s.queue.empty()) {
            --s.workers; // one started beyond the bound
            return;
        }
        while (!s.stopping && s.queue.empty()) {
            ++s.idle;
            s.wake.wait(lock);
            --s.idle;
            if (s.waking > 0)
                --s.waking; // any wake ends one on its way
        }
        if (s.queue.empty()) {
            --s.workers;
            return;
        }
        Task task = std::move(s.queue.front());
        s.queue.pop_front();
        // Jobs that no wake on its way will take, for idle workers not yet woken.
        const int wakes =
            std::min({kFanOut, static_cast<int>(s.queue.size()) - s.waking, s.idle - s.waking});
        if (wakes > 0)
            s.waking += wakes;
        lock.unlock();
        for (int i = 0; i < wakes; ++i)
            s.wake.notify_one();
        try {
            task();
        } catch (...) {
            // Nothing crosses into the pool; the job simply posts no result.
        }
        task = nullptr; // its captures go before the next wait
        lock.lock();
    }
}
