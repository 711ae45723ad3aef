#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

class SmtpConnection;

/// How the connection to the mail server is secured.
enum class SmtpSecurity
{
    None = 0,   ///< plain; credentials may travel in clear
    Tls = 1,    ///< STARTTLS after the first EHLO (RFC 3207)
    Ssl = 2,    ///< TLS from the first byte
    NotSet = 3, ///< plain, but LOGIN and PLAIN credentials are never sent in clear
};

/// "None", "TLS" (also "STARTTLS") and "SSL" without regard to case; any
/// other text, "Not Set" included, is `SmtpSecurity::NotSet`.
SmtpSecurity SmtpSecurityFromText(QStringView text);

/// The steps of the SMTP dialogue; each has its own time-outs, expected reply
/// and error number.
enum class SmtpStep
{
    Greeting,
    Ehlo,
    AuthPlain,
    AuthLogin,
    AuthCramMd5,
    AuthDigestMd5,
    DigestResponse,
    LoginUser,
    Credentials,
    MailFrom,
    RcptTo,
    Data,
    DataBlock,
    EndOfData,
    Quit,
    StartTls,
};

/// True when an EHLO reply names the keyword (RFC 5321 section 4.1.1.1):
/// preceded by a blank, "-" or "=" and followed by a blank, "=" or CR LF,
/// compared without regard to case.
bool ReplyHasKeyword(QByteArrayView reply, QByteArrayView keyword);

/// The SMTP client (RFC 5321): one object delivers one message on the calling
/// thread and throws `ECSmtp` on any failure. Texts are bytes as they go on
/// the wire.
class CSmtp final
{
public:
    /// Reads the local host name; throws 107 when it cannot.
    CSmtp();
    /// Sends QUIT when still connected; never throws.
    ~CSmtp();
    CSmtp(const CSmtp&) = delete;
    CSmtp& operator=(const CSmtp&) = delete;

    void setSecurity(SmtpSecurity security) { m_security = security; }
    /// 0 means the port of the "mail" service, else 25.
    void setPort(quint16 port) { m_port = port; }
    void setServer(const QByteArray& server) { m_server = server; }
    void setAuthenticate(bool on) { m_authenticate = on; }
    void setLogin(const QByteArray& login) { m_login = login; }
    void setPassword(const QByteArray& password) { m_password = password; }
    void setSenderName(const QByteArray& name) { m_senderName = name; }
    void setSenderAddress(const QByteArray& address) { m_senderAddress = address; }
    void setReplyTo(const QByteArray& address) { m_replyTo = address; }
    void setSubject(const QByteArray& subject) { m_subject = subject; }
    /// "US-ASCII" unless set.
    void setCharSet(const QByteArray& charSet) { m_charSet = charSet; }
    /// "7bit" unless set; the body lines must already be in that form.
    void setTransferEncoding(const QByteArray& encoding) { m_transferEncoding = encoding; }
    void setMailer(const QByteArray& mailer) { m_mailer = mailer; }
    /// 2 high, 3 normal, 4 low.
    void setPriority(int priority) { m_priority = priority; }

    /// Throws 209 when the address is empty.
    void AddTo(const QByteArray& address, const QByteArray& name);
    void AddBodyLine(const QByteArray& text);
    /// Connects when needed and sends the message; on failure the connection
    /// is closed and the error thrown.
    void Deliver();
    /// QUIT when connected, then closes the socket.
    void CloseConnection();

    /// The last complete reply of the server.
    QByteArray lastReply() const { return m_lastReply; }

    /// Scales every protocol time-out; for tests only, which cannot wait
    /// minutes for a silent server.
    static void SetTimeoutScale(double scale);

private:
    void OpenConnection();
    void Authenticate();
    void SendEhlo();
    void SendQuit();
    void StartTlsExchange();
    void TlsHandshake();
    void WriteCommand(SmtpStep step, QByteArrayView bytes);
    /// The time to a step's deadline or the session's, whichever is first;
    /// throws 402 when it has passed.
    std::chrono::milliseconds timeLeft(std::chrono::steady_clock::time_point stepDeadline) const;
    void AwaitReply(SmtpStep step);
    QByteArray BuildHeader() const;
    void WriteBody();
    void forgetConnectionAfter(int code);

    QByteArray m_localHost;
    QByteArray m_senderAddress;
    QByteArray m_senderName;
    QByteArray m_subject;
    QByteArray m_charSet;
    QByteArray m_transferEncoding;
    QByteArray m_mailer;
    QByteArray m_replyTo;
    QByteArray m_login;
    QByteArray m_password;
    QByteArray m_server;
    quint16 m_port = 0;
    bool m_authenticate = true;
    int m_priority = 3;
    QByteArray m_lastReply;
    bool m_connected = false;
    std::vector<std::pair<QByteArray, QByteArray>> m_to; // (name, address)
    std::vector<QByteArray> m_lines;
    SmtpSecurity m_security = SmtpSecurity::None;
    std::unique_ptr<SmtpConnection> m_connection;
    std::chrono::steady_clock::time_point m_sessionDeadline =
        std::chrono::steady_clock::time_point::max();
};
