#pragma once

#include "platform/WorkerResult.h"

#include <atomic>
#include <memory>
#include <shared_mutex>

class WorkerHub;

/// The one way for a worker thread to reach the user-interface thread. A
/// worker keeps a shared pointer to the mailbox; posting never blocks. Once
/// the hub closes the mailbox at shut-down, posts are dropped and their
/// payloads freed at once, and results already on their way are discarded.
class WorkerMailbox final
{
public:
    explicit WorkerMailbox(WorkerHub* hub);
    WorkerMailbox(const WorkerMailbox&) = delete;
    WorkerMailbox& operator=(const WorkerMailbox&) = delete;

    /// Queues the result for the hub; false (and the payload freed) when the
    /// mailbox is closed.
    bool post(int message, long long code, std::unique_ptr<WorkerResult> payload);
    void close();
    bool isClosed() const;

private:
    /// Posts share it, so workers finishing at once do not queue behind one
    /// another; closing takes it alone.
    std::shared_mutex m_mutex;
    WorkerHub* m_hub;
    /// Written under the mutex; read without it by the hub for every result.
    std::atomic<bool> m_closed{false};
};
