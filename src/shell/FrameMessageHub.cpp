/*
 * Registers one handler per routed message when it is built; each handler looks up the attached
 * frame only on delivery, so attaching another frame redirects later results without registering
 * again.
 */
#include "shell/FrameMessageHub.h"

#include "platform/WorkerMessage.h"
#include "shell/CTarnwickFrame.h"

namespace {

// A worker message missing from this list gets no handler here.
constexpr WorkerMessage kRouted[] = {
    WorkerMessage::HttpGetNotify,  WorkerMessage::WhoisResult, WorkerMessage::PingResult,
    WorkerMessage::PingHostResult, WorkerMessage::MxResult,    WorkerMessage::TtlResult,
    WorkerMessage::DnsResult,      WorkerMessage::ZoneResult,
};

} // namespace

FrameMessageHub::FrameMessageHub()
{
    for (WorkerMessage message : kRouted) {
        const int id = static_cast<int>(message);
        m_hub.setHandler(id, [this, id](long long code, std::unique_ptr<WorkerResult> payload) {
            if (m_frame)
                m_frame->OnWorkerMessage(id, code, std::move(payload));
            // otherwise the payload is freed on return
        });
    }
}

FrameMessageHub::~FrameMessageHub()
{
    // The handlers read m_frame, which is destroyed before m_hub, so the hub is closed while both
    // still exist.
    m_hub.close();
}

std::shared_ptr<WorkerMailbox> FrameMessageHub::mailbox() const
{
    return m_hub.mailbox();
}

void FrameMessageHub::attach(CTarnwickFrame* frame)
{
    m_frame = frame;
}

void FrameMessageHub::close()
{
    m_hub.close();
}
