#pragma once

#include "platform/WorkerResult.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

class WorkerMailbox;

/// Receives worker results on the user-interface thread and hands each to
/// the handler registered for its message id. A result without a handler is
/// dropped (and freed). Destroying the hub closes its mailbox.
class WorkerHub final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkerHub)

public:
    using Handler = std::function<void(long long code, std::unique_ptr<WorkerResult> payload)>;

    explicit WorkerHub(QObject* parent = nullptr);
    ~WorkerHub() override;

    std::shared_ptr<WorkerMailbox> mailbox() const { return m_mailbox; }
    void setHandler(int message, Handler handler);
    /// Closes the mailbox: nothing is delivered from now on.
    void close();

protected:
    bool event(QEvent* e) override;

private:
    std::shared_ptr<WorkerMailbox> m_mailbox;
    QHash<int, Handler> m_handlers;
};
