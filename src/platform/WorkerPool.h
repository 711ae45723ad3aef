#pragma once

#include <functional>
#include <memory>

/// The worker threads that run the network jobs (whois, RDAP, DNS, HTTP).
///
/// Threads are started on demand up to a fixed bound and then kept, so
/// handing a job over costs a queue push instead of a thread start. A job
/// waits in the queue only while every worker is busy. Jobs must keep to
/// their own copies of their inputs, as the owner may stop waiting for
/// them; a job still running when the program ends is simply cut off.
class WorkerPool final
{
public:
    using Task = std::function<void()>;

    /// At most this many worker threads run at once.
    static constexpr int kMaxWorkers = 64;

    /// The pool of the program, made on first use.
    static WorkerPool& shared();

    explicit WorkerPool(int maxWorkers = kMaxWorkers);
    /// Idle workers end; busy ones end after their job.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Queues the task; false when no worker could be started for it (the
    /// task is then dropped without running).
    bool post(Task task);
    /// Worker threads started so far.
    int workerCount() const;

private:
    struct State;
    /// Starts one more worker; the pool's mutex is held. False when the
    /// system refused the thread.
    bool startWorker();
    static void workLoop(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
};
