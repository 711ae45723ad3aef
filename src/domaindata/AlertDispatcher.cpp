/*
 * Turns unsent domain alerts into a window notice, an e-mail and a form post to the user's web
 * script, each switched on by its own value in the alert settings. DispatchAlerts decides whether
 * the alerts are due, takes them as one text and hands it to sendEmail and postBody, which return
 * quietly when a setting they need is empty. E-mails pass through the shared e-mail array, and
 * failures to start them end in a notice and a change-log entry. PostToWebScript builds the HTTP
 * request itself and leaves it with the global request array.
 */
#include "domaindata/AlertDispatcher.h"

#include "domaindata/AlertChannels.h"
#include "domaindata/CEventAlertArray.h"
#include "domaindata/DomainChangeLog.h"
#include "foundation/CEmailArray.h"
#include "foundation/CHttpGet.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/DateHelpers.h"
#include "foundation/HiddenText.h"
#include "foundation/HttpRequestTag.h"
#include "foundation/HttpSettings.h"
#include "platform/Clock.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "platform/Windows1252Codec.h"
#include "platform/WorkerMessage.h"

namespace {

const QString kSection = QStringLiteral("Alert Settings");

QString text(const char* keyName, const QString& defaultValue = QString())
{
    return GetProfileString(kSection, QLatin1String(keyName), defaultValue);
}

// A missing key reads as 0, so a channel stays off until the user turns it on.
bool enabled(const char* keyName)
{
    return GetProfileInt(kSection, QLatin1String(keyName), 0) != 0;
}

/// The leading digits as a number; 0 when there are none.
int leadingNumber(const QString& value)
{
    const QString trimmed = value.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    // The limit of ten characters includes a sign. "587 tls" gives 587, while "9999999999" does
    // not fit an int, so the conversion fails and the result is 0.
    while (end < trimmed.size() && trimmed[end].isDigit() && end < 10)
        ++end;
    bool ok = false;
    const int n = trimmed.left(end).toInt(&ok);
    return ok ? n : 0;
}

/// The alert lines without double quotes, trimmed.
QString withoutQuotes(const QString& body)
{
    QString out = body;
    out.remove(u'"');
    return out.trimmed();
}

// Encodes bytes, not characters, so the caller picks the character set first. A space becomes %20,
// not a plus sign.
QString formEncode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        // Where char is signed, a byte such as 0xE9 would be negative and the shift below would
        // index outside the hex table.
        const auto b = static_cast<unsigned char>(c);
        const bool keep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                          (b >= '0' && b <= '9') || b == '-' || b == '_' || b == '.' || b == '*';
        if (keep) {
            out += QLatin1Char(static_cast<char>(b));
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += QLatin1Char('%');
            // The high half comes first: 0xE9 gives E, then 9, so "%E9".
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0xF]);
        }
    }
    return out;
}

// The choice shows in the encoded form: "é" is the one byte E9 in Windows-1252 but C3 A9 in UTF-8.
QByteArray bytesOf(const QString& text, bool utf8)
{
    return utf8 ? text.toUtf8() : Windows1252Codec::encode(text);
}

} // namespace

AlertDispatcher::AlertDispatcher(CEventAlertArray& alerts, CEmailArray& emails,
                                 AlertChannels& channels)
    : m_alerts(alerts), m_emails(emails), m_channels(channels)
{
}

void AlertDispatcher::DispatchAlerts(bool force)
{
    // Comes before the age test, so the notice can appear while the alerts are still too young to
    // be sent. It does not take them from the array.
    if (enabled("Tray Popup") && m_alerts.GetUnsentCount() > 0 && m_channels.hasMainWindow()) {
        m_channels.showNotification(QStringLiteral("Domain Name Alerts"),
                                    QStringLiteral("There are new domain name alerts"), 5);
    }
    // Alerts wait until the oldest is ten minutes old, so that several go out together: at 9
    // minutes nothing is sent, at 10 all are. Force skips the wait, but not the test for an empty
    // array.
    if (m_alerts.GetUnsentCount() == 0 || (!force && m_alerts.GetMinutesSinceOldestUnsent() < 10))
        return;
    // Taken once for both channels, so they carry the same lines. This happens even if both turn
    // out to be switched off.
    const QString body = m_alerts.TakeUnsentAlerts();
    sendEmail(body);
    postBody(body);
}

void AlertDispatcher::sendEmail(const QString& body)
{
    const QString toEmail = text("To Email");
    const QString server = text("SMTP Server");
    if (!enabled("By Email") || toEmail.isEmpty() || server.isEmpty() || body.isEmpty())
        return;
    QString fromEmail = text("From Email");
    // Without a sender address the mail goes out under the recipient's own.
    if (fromEmail.isEmpty())
        fromEmail = toEmail;
    QString subject = text("Subject");
    if (subject.isEmpty())
        subject = GetProductTitle() + QStringLiteral(" Alert");
    // The password comes from the channels' secret store, unlike the other values, which are read
    // from the profile. The port is 25 when unset, and 0 when its text does not start with a
    // number.
    m_emails.AddEmail(subject, text("From Name"), fromEmail, text("To Name"), toEmail, QString(),
                      withoutQuotes(body), server, text("Header Message"), text("Footer Message"),
                      text("SMTP Login"), m_channels.smtpPassword(),
                      text("SMTP Security", QStringLiteral("SSL")),
                      leadingNumber(text("SMTP Port", QStringLiteral("25"))));
    StartPendingEmails();
}

void AlertDispatcher::StartPendingEmails()
{
    QString failures;
    m_emails.StartPending(failures);
    // The failures arrive as one text with a line per reason. Skipping empty parts means that an
    // empty text reports nothing.
    for (const QString& reason : failures.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        ReportDeliveryFailure(m_channels, QStringLiteral("E-mail"), reason);
}

void AlertDispatcher::ReportDeliveryFailure(AlertChannels& channels, const QString& channel,
                                            const QString& reason)
{
    const QString why = reason.trimmed().isEmpty() ? QStringLiteral("unknown error") : reason.trimmed();
    // A minimum of 0 minutes lets this notice through even right after another one, such as the
    // one for new alerts.
    channels.showNotification(QStringLiteral("Alert Delivery Failed"), channel + QStringLiteral(": ") + why,
                              0);
    DomainChangeLog::AppendToChangeLog(QStringLiteral("Alert Delivery Failed (") + channel +
                                       QStringLiteral(") at ") +
                                       FormatDateTime(UiServices::clock().now()) +
                                       QStringLiteral(": ") + why + QStringLiteral("\r\n\r\n"));
}

void AlertDispatcher::postBody(const QString& body)
{
    const QString url = text("Script URL");
    const QString variable = text("Script Post Variable");
    if (!enabled("Web Script") || url.isEmpty() || variable.isEmpty() || body.isEmpty())
        return;
    m_channels.postToWebScript(url,
                               FormBody(variable, withoutQuotes(body), enabled("Post as UTF-8")));
}

// Name and value are encoded separately, so the equals sign between them is the only bare one:
// "msg" and "a=b" give "msg=a%3Db".
QString AlertDispatcher::FormBody(const QString& variable, const QString& text, bool utf8)
{
    return formEncode(bytesOf(variable, utf8)) + QLatin1Char('=') + formEncode(bytesOf(text, utf8));
}

void AlertDispatcher::PostToWebScript(const QString& url, const QString& data,
                                      std::shared_ptr<WorkerMailbox> notify,
                                      std::chrono::milliseconds unattendedLimit)
{
    const quint32 timeoutMs = HttpSettings::timeoutMs();
    auto request = std::make_unique<CHttpGet>();
    // A timeout of 0 sets no bound for the request, so the caller's limit applies instead; any
    // other value is used as it is.
    if (timeoutMs == 0)
        request->setOverallLimit(unattendedLimit);
    request->SetRequestTag(QStringLiteral("ALERT::::WEBSCRIPT"));
    request->SetPostData(data);
    request->setMessageId(static_cast<int>(WorkerMessage::HttpGetNotify));
    request->StartRequest(url, timeoutMs, std::move(notify));
    // The array takes over ownership. Without this the request would be destroyed on return, while
    // it may still be running.
    theHttpGetArray.add(std::move(request));
}
