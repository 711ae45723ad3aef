#pragma once

#include "platform/WorkerResult.h"

#include <QEvent>

#include <memory>

/// A worker's result on its way to the user-interface thread: the message
/// id, a small code (the classic first parameter) and the owned payload.
/// Deleting an undelivered event frees its payload.
class WorkerEvent final : public QEvent
{
public:
    WorkerEvent(int message, long long code, std::unique_ptr<WorkerResult> payload);
    ~WorkerEvent() override;

    static QEvent::Type eventType();

    int message() const { return m_message; }
    long long code() const { return m_code; }
    std::unique_ptr<WorkerResult> takePayload() { return std::move(m_payload); }

private:
    int m_message;
    long long m_code;
    std::unique_ptr<WorkerResult> m_payload;
};
