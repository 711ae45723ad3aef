#include "platform/WorkerMailbox.h"

#include "platform/WorkerEvent.h"
#include "platform/WorkerHub.h"

#include <QCoreApplication>

#include <mutex>

WorkerMailbox::WorkerMailbox(WorkerHub* hub) : m_hub(hub) {}

bool WorkerMailbox::post(int message, long long code, std::unique_ptr<WorkerResult> payload)
{
    std::shared_lock lock(m_mutex);
    if (m_closed.load(std::memory_order_relaxed) || !m_hub)
        return false; // payload freed on return
    // Posting under the lock: close() cannot slip in between the check and
    // the post and leave an event for a hub that is going away.
    QCoreApplication::postEvent(m_hub, new WorkerEvent(message, code, std::move(payload)));
    return true;
}

void WorkerMailbox::close()
{
    WorkerHub* hub = nullptr;
    {
        std::unique_lock lock(m_mutex);
        if (m_closed.load(std::memory_order_relaxed))
            return;
        m_closed.store(true, std::memory_order_release);
        hub = m_hub;
        m_hub = nullptr;
    }
    if (hub)
        QCoreApplication::removePostedEvents(hub, WorkerEvent::eventType());
}

bool WorkerMailbox::isClosed() const
{
    return m_closed.load(std::memory_order_acquire);
}
