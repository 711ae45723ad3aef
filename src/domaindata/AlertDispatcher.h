#pragma once

#include "foundation/HttpSettings.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

class AlertChannels;
class CEmailArray;
class CEventAlertArray;
class WorkerMailbox;

/// Delivers the pending alerts of the open project: a notice of the main
/// window, an e-mail through the e-mail jobs and a form POST to the user's
/// web script, as "Alert Settings" enable them (read at every call).
///
/// Delivery is due when the oldest unsent alert is 10 minutes old or the
/// call is forced; the unsent alerts are then taken (and count as sent)
/// whether or not a channel is enabled. A send that fails later is told to
/// the user with its reason.
class AlertDispatcher final
{
public:
    AlertDispatcher(CEventAlertArray& alerts, CEmailArray& emails, AlertChannels& channels);

    void DispatchAlerts(bool force);
    /// Starts the waiting e-mail jobs and tells the user of every job that
    /// failed since the last call.
    void StartPendingEmails();

    /// Tells the user that an alert could not be delivered by `channel`
    /// ("E-mail", "Web script"): a notice of the main window and a line in
    /// the change log, both with the reason.
    static void ReportDeliveryFailure(AlertChannels& channels, const QString& channel,
                                      const QString& reason);

    /// The POST body "variable=text": both percent-encoded as a form
    /// (blanks as "%20"), the text's bytes in UTF-8 or in the ANSI code page.
    static QString FormBody(const QString& variable, const QString& text, bool utf8);

    /// How long a post may take when "HTTP Timeout" is 0 ("no time-out"):
    /// nobody waits for it or can cancel it, so it always has an end.
    static constexpr std::chrono::milliseconds kUnattendedPostLimit{
        std::chrono::seconds(HttpSettings::kDefaultTimeoutSecs)};

    /// Starts the POST as the alert's own request (tag ALERT::::WEBSCRIPT),
    /// lists it with the running HTTP requests; completion goes to `notify`.
    /// With "HTTP Timeout" 0 the post ends after `unattendedLimit`.
    static void PostToWebScript(const QString& url, const QString& data,
                                std::shared_ptr<WorkerMailbox> notify,
                                std::chrono::milliseconds unattendedLimit = kUnattendedPostLimit);

private:
    void sendEmail(const QString& body);
    void postBody(const QString& body);

    CEventAlertArray& m_alerts;
    CEmailArray& m_emails;
    AlertChannels& m_channels;
};
