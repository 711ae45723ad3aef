#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

/// The run of one network job on a worker of the shared `WorkerPool`.
///
/// The body gets a cancel flag and must keep to its own copies of its inputs
/// (and a mailbox to post its result), never to the job record or anything
/// else the user-interface thread may free. That is what lets the owner
/// stop waiting for a slow body: destruction cancels and lets a running
/// body run out on its own; a body cancelled before a worker took it up
/// does not run.
class JobThread final
{
public:
    using Body = std::function<void(const std::atomic<bool>& cancel)>;

    explicit JobThread(Body body);
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    void requestCancel();
    bool isFinished() const;
    /// Waits until the body has returned or `wait` has passed; true when it
    /// has returned.
    bool waitFinished(std::chrono::milliseconds wait);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
