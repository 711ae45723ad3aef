/*
 * Passes each alert call on to the part that does the work: the frame for notices, AlertDispatcher
 * for web script posts, the credential store for the password. The frame is held by reference and
 * must outlive this object, while the mailbox is shared.
 */
#include "views/frame/FrameAlertChannels.h"

#include "domaindata/AlertDispatcher.h"
#include "services/ApiCredentialStore.h"
#include "shell/CTarnwickFrame.h"

FrameAlertChannels::FrameAlertChannels(CTarnwickFrame& frame,
                                       std::shared_ptr<WorkerMailbox> mailbox)
    : m_frame(frame), m_mailbox(std::move(mailbox))
{
}

void FrameAlertChannels::showNotification(const QString& heading, const QString& text,
                                          int minimumMinutes)
{
    m_frame.ShowNotification(heading, text, minimumMinutes);
}

void FrameAlertChannels::postToWebScript(const QString& url, const QString& data)
{
    AlertDispatcher::PostToWebScript(url, data, m_mailbox);
}

// Read from the store on each call and not kept here, so a changed password counts from the next
// call on.
QString FrameAlertChannels::smtpPassword() const
{
    return ApiCredentialStore::instance().value(QStringLiteral("Alert Settings"),
                                                QStringLiteral("SMTP Password"));
}
