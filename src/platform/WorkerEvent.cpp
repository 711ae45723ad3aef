/*
 * Carries a worker's result under an event type of its own.
 */
#include "platform/WorkerEvent.h"

WorkerEvent::WorkerEvent(int message, long long code, std::unique_ptr<WorkerResult> payload)
    : QEvent(eventType()), m_message(message), m_code(code), m_payload(std::move(payload))
{
}

WorkerEvent::~WorkerEvent() = default;

QEvent::Type WorkerEvent::eventType()
{
    // Registered once, so the sender and the receiver compare the same number.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
