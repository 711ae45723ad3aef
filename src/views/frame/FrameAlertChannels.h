#pragma once

#include "domaindata/AlertChannels.h"

#include <memory>

class CTarnwickFrame;
class WorkerMailbox;

/// Delivers the document's alerts through the main window: its notice, the
/// post to the user's web script (answered through the window's mailbox) and
/// the secret store's SMTP password.
class FrameAlertChannels final : public AlertChannels
{
public:
    FrameAlertChannels(CTarnwickFrame& frame, std::shared_ptr<WorkerMailbox> mailbox);

    bool hasMainWindow() const override { return true; }
    void showNotification(const QString& heading, const QString& text, int minimumMinutes) override;
    void postToWebScript(const QString& url, const QString& data) override;
    QString smtpPassword() const override;

private:
    CTarnwickFrame& m_frame;
    std::shared_ptr<WorkerMailbox> m_mailbox;
};
