#pragma once

#include "platform/WorkerHub.h"

#include <QPointer>

#include <memory>

class CTarnwickFrame;
class WorkerMailbox;

/// The application-lifetime receiver of worker results. Workers post into
/// its mailbox from any thread; on the user-interface thread each result
/// goes to the frame that is attached now. A result that arrives when no
/// frame is attached (or after the frame is gone) only frees its payload.
class FrameMessageHub final
{
public:
    FrameMessageHub();
    ~FrameMessageHub();
    FrameMessageHub(const FrameMessageHub&) = delete;
    FrameMessageHub& operator=(const FrameMessageHub&) = delete;

    std::shared_ptr<WorkerMailbox> mailbox() const;
    void attach(CTarnwickFrame* frame);
    /// Closes the mailbox: later posts are dropped and freed at once.
    void close();

private:
    WorkerHub m_hub;
    QPointer<CTarnwickFrame> m_frame;
};
