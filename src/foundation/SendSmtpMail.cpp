/*
 * Hands one message to a `CSmtp` session and turns its exceptions into a bool and a status text.
 * Helpers first bring each text into a form fit for mail: server, login, password and addresses
 * become Windows-1252 bytes, while subject, names and body stay plain when ASCII and are encoded
 * otherwise. The session is fully configured before Deliver, and it lives inside the try block, so
 * it is destroyed before the handler writes the status.
 */
#include "foundation/SendSmtpMail.h"

#include "foundation/CSmtp.h"
#include "foundation/ECSmtp.h"
#include "foundation/SmtpMime.h"
#include "platform/Windows1252Codec.h"

namespace {

const char kMailerName[] = "Zuvev Erodedu Radozuri";

QByteArray narrow(const QString& text)
{
    return Windows1252Codec::encode(text);
}

/// A header phrase: as it is when ASCII, else encoded words.
QByteArray headerText(const QString& text)
{
    return SmtpMime::isAscii(text) ? text.toLatin1() : SmtpMime::encodedWords(text);
}

/// A display name in front of "<address>"; encoded words need a blank
/// before the bracket to stay words (RFC 2047 section 5).
QByteArray displayName(const QString& name)
{
    return SmtpMime::isAscii(name) ? name.toLatin1() : SmtpMime::encodedWords(name) + ' ';
}

void setBody(CSmtp& smtp, const QString& message)
{
    if (SmtpMime::isAscii(message)) {
        smtp.AddBodyLine(message.toLatin1());
        return;
    }
    // Both headers must match the bytes added below: the text becomes UTF-8 first, then its line
    // ends are set, and quoted-printable comes last because it encodes those final bytes.
    smtp.setCharSet(QByteArrayLiteral("UTF-8"));
    smtp.setTransferEncoding(QByteArrayLiteral("quoted-printable"));
    smtp.AddBodyLine(SmtpMime::quotedPrintable(SmtpMime::crlfLines(message.toUtf8())));
}

} // namespace

bool SendSmtpMail(const QString& message, QString& status, const QString& subject,
                  const QString& senderName, const QString& senderAddress,
                  const QString& recipientName, const QString& recipientAddress,
                  const QString& server, const QString& login, const QString& password,
                  const QString& security, int port)
{
    try {
        // Checked before the cast to quint16, which would wrap: 65561 would silently become port
        // 25. Thrown inside the try so that it reaches `status` like a delivery error.
        if (port < 0 || port > 65535) {
            throw ECSmtp(SmtpError::ConnectFailed);
        }
        CSmtp smtp;
        smtp.setSecurity(SmtpSecurityFromText(security));
        smtp.setPort(static_cast<quint16>(port));
        smtp.setServer(narrow(server));
        smtp.setAuthenticate(true);
        smtp.setLogin(narrow(login));
        smtp.setPassword(narrow(password));
        smtp.setSenderName(headerText(senderName));
        smtp.setSenderAddress(narrow(senderAddress));
        smtp.setReplyTo(narrow(senderAddress));
        smtp.setSubject(headerText(subject));
        smtp.AddTo(narrow(recipientAddress), displayName(recipientName));
        smtp.setPriority(3);
        smtp.setMailer(QByteArray(kMailerName));
        setBody(smtp, message);
        smtp.Deliver();
        // Part of the try block, so an error while closing gives false even though Deliver has
        // already returned.
        smtp.CloseConnection();
        return true;
    } catch (const ECSmtp& e) {
        status = QString::fromLatin1(SmtpErrorText(e.code()));
        return false;
    }
}
