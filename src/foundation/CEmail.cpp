/*
 * Holds one mail and carries out its sending. The body can grow while the job waits; send() then
 * joins header, body and footer, hands them to SendSmtpMail and ends by setting one of two atomic
 * flags. Other threads learn the outcome through those flags, which also guard the status text.
 */
#include "foundation/CEmail.h"

#include "foundation/ECSmtp.h"
#include "foundation/SendSmtpMail.h"

CEmail::CEmail(const QString& subject, const QString& fromName, const QString& fromAddress,
               const QString& toName, const QString& toAddress, const QString& furtherRecipients,
               const QString& body, const QString& server, const QString& headerMessage,
               const QString& footerMessage, const QString& login, const QString& password,
               const QString& security, int port)
    : m_fromAddress(fromAddress), m_toAddress(toAddress), m_furtherRecipients(furtherRecipients),
      m_subject(subject), m_server(server), m_body(body), m_headerMessage(headerMessage),
      m_footerMessage(footerMessage), m_fromName(fromName), m_toName(toName), m_port(port),
      m_security(security), m_login(login), m_password(password)
{
}

void CEmail::AppendText(const QString& text)
{
    m_body += text;
}

bool CEmail::sameMailAs(const CEmail& other) const
{
    // The bodies are left out because the caller appends one to the other when this returns true.
    return m_subject == other.m_subject && m_fromAddress == other.m_fromAddress &&
           m_toAddress == other.m_toAddress && m_furtherRecipients == other.m_furtherRecipients &&
           m_server == other.m_server && m_headerMessage == other.m_headerMessage &&
           m_footerMessage == other.m_footerMessage && m_port == other.m_port &&
           m_security == other.m_security;
}

QString CEmail::composeMessage() const
{
    QString message = m_headerMessage;
    // The line break belongs to the header, so an empty header adds no blank line at the top.
    // Header H, body B and footer F give H, B and F on three lines, with no break after F.
    if (!m_headerMessage.isEmpty()) {
        message += QLatin1String("\r\n");
    }
    message += m_body;
    if (!m_footerMessage.isEmpty()) {
        message += QLatin1String("\r\n");
    }
    message += m_footerMessage;
    return message;
}

void CEmail::send()
{
    QString recipient = m_toAddress;
    if (!m_furtherRecipients.isEmpty()) {
        // Further recipients follow the main address after a semicolon, all in one string.
        recipient += QLatin1Char(';') + m_furtherRecipients;
    }
    bool sent = false;
    try {
        // SendSmtpMail receives m_status to fill in, so the text is written before either flag is
        // set and a reader that has seen isFailed() can read it without a lock.
        sent = SendSmtpMail(composeMessage(), m_status, m_subject, m_fromName, m_fromAddress,
                            m_toName, recipient, m_server, m_login, m_password, m_security, m_port);
    } catch (...) {
        // Nothing may leave a worker thread; memory is the one thing left.
        m_status = QString::fromLatin1(SmtpErrorText(static_cast<int>(SmtpError::LackOfMemory)));
    }
    // The flag is the worker's last touch of the job; the release store
    // publishes the status text before it.
    (sent ? m_done : m_failed).store(true, std::memory_order_release);
}
