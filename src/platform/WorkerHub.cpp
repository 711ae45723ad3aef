/*
 * Takes worker events off the event queue and passes their payloads to the handlers, with the
 * mailbox's state deciding whether delivery is still allowed.
 */
#include "platform/WorkerHub.h"

#include "platform/WorkerEvent.h"
#include "platform/WorkerMailbox.h"

WorkerHub::WorkerHub(QObject* parent)
    : QObject(parent), m_mailbox(std::make_shared<WorkerMailbox>(this))
{
}

WorkerHub::~WorkerHub()
{
    m_mailbox->close();
}

void WorkerHub::setHandler(int message, Handler handler)
{
    m_handlers.insert(message, std::move(handler));
}

void WorkerHub::close()
{
    m_mailbox->close();
}

bool WorkerHub::event(QEvent* e)
{
    if (e->type() != WorkerEvent::eventType())
        return QObject::event(e);
    auto* we = static_cast<WorkerEvent*>(e);
    std::unique_ptr<WorkerResult> payload = we->takePayload();
    // The payload is already taken, so a result met after the close is freed on return and no
    // handler runs.
    if (m_mailbox->isClosed())
        return true;
    const auto it = m_handlers.constFind(we->message());
    if (it != m_handlers.constEnd() && *it)
        (*it)(we->code(), std::move(payload));
    return true;
}
