/*
 * Sends whole mails through SendSmtpMail to SmtpPeer, a local server with several named listeners,
 * and checks either the message that arrived or the status text of the failure. Each test fills a
 * Mail, passes it to send() and, on success, takes the result with received(). The fixture changes
 * the timeout scale and SSL_CERT_FILE, which hold for the whole process, so TearDown puts both
 * back.
 */
#include "SmtpPeer.h"

#include "foundation/CSmtp.h"
#include "foundation/SendSmtpMail.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

/// One mail through SendSmtpMail; the fields default to a plain alert.
struct Mail
{
    // Chooses the peer's port by name; it is not part of the mail.
    QString listener = QStringLiteral("plain");
    // Both the host to connect to and, on encrypted listeners, the identity the certificate must
    // match.
    QString server = QStringLiteral("127.0.0.1");
    QString security = QStringLiteral("None");
    // Empty is fine for a listener without AUTH; one that offers it makes an empty login an error.
    QString login;
    QString password;
    QString subject = QStringLiteral("Expiry alert");
    QString senderName = QStringLiteral("Kestrava");
    QString senderAddress = QStringLiteral("alerts@example.test");
    QString recipientName = QStringLiteral("Owner");
    QString recipientAddress = QStringLiteral("owner@example.test");
    QString message = QStringLiteral("example.com expires soon");
};

// GoogleTest builds a new fixture for each test, so each one has its own peer and no messages left
// from another.
class SmtpClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running against a peer that never
        // started.
        const QString error = m_peer.start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Must be read before the variable is overwritten below. qgetenv gives a null array for an
        // unset variable and an empty one for a variable set to nothing.
        m_certFileBefore = qgetenv("SSL_CERT_FILE");
        qputenv("SSL_CERT_FILE", QFile::encodeName(m_peer.caFile()));
        // Bounds a hang to seconds; the peers answer at once.
        CSmtp::SetTimeoutScale(0.05);
    }
    void TearDown() override
    {
        CSmtp::SetTimeoutScale(1.0);
        // Null means the variable did not exist, so it is removed again, not left behind as an
        // empty path.
        if (m_certFileBefore.isNull()) {
            qunsetenv("SSL_CERT_FILE");
        } else {
            qputenv("SSL_CERT_FILE", m_certFileBefore);
        }
    }

    /// Sends the mail; the status text, empty on success.
    std::string send(const Mail& m)
    {
        QString status;
        const bool sent = SendSmtpMail(m.message, status, m.subject, m.senderName, m.senderAddress,
                                       m.recipientName, m.recipientAddress, m.server, m.login,
                                       m.password, m.security, m_peer.port(m.listener));
        // The return value and the status text must agree. This check is not fatal, so the text
        // still reaches the caller's own comparison.
        EXPECT_EQ(sent, status.isEmpty()) << status.toStdString();
        return status.toStdString();
    }

    SmtpPeer::Message received()
    {
        // If no message comes in time, the failure is recorded and an empty message returned, so
        // callers can go on without testing the optional.
        std::optional<SmtpPeer::Message> message = m_peer.nextMessage(20000);
        EXPECT_TRUE(message.has_value());
        return message.value_or(SmtpPeer::Message());
    }

    SmtpPeer m_peer;
    QByteArray m_certFileBefore;
};

/// The header without its Date line, which carries the time of sending.
QByteArray withoutDate(const QByteArray& data)
{
    // Without the multiline option "^" matches only at the start of the text, so Date has to be
    // the first header line. Day and time parts may have one digit, as in "5 Mar 2001 9:07:03".
    static const QRegularExpression date(
        QStringLiteral("^Date: \\d{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                       "\\d{4} \\d{1,2}:\\d{1,2}:\\d{1,2}\r\n"));
    // Latin-1 gives one character per byte, so the matched length can be used below as a byte
    // offset into the data.
    const QString text = QString::fromLatin1(data);
    const QRegularExpressionMatch m = date.match(text);
    EXPECT_TRUE(m.hasMatch()) << data.left(60).toStdString();
    return m.hasMatch() ? data.mid(m.capturedLength()) : data;
}

TEST_F(SmtpClientTest, DeliversTheMessageAsWritten)
{
    Mail mail;
    // The plain listener offers no AUTH, so the login is never used.
    mail.login = QStringLiteral("user");
    mail.password = QStringLiteral("secret");
    // Mixes the three line endings "\n", "\r\n" and "\r", which all arrive as "\r\n". The lone dot
    // must not end the message early, and the lines starting with dots must arrive with neither
    // more nor fewer of them.
    mail.message = QStringLiteral("Line one\n.\n..two\r\n.three\rend");
    ASSERT_EQ(send(mail), "");

    const SmtpPeer::Message m = received();
    EXPECT_EQ(m.mailFrom, QStringLiteral("alerts@example.test"));
    EXPECT_EQ(m.rcptTos, QStringList{QStringLiteral("owner@example.test")});
    EXPECT_EQ(m.mechanism, QString());
    // The text is followed by two line ends, so "end" is closed and one blank line comes after it.
    EXPECT_EQ(withoutDate(m.data), QByteArray("From: Kestrava <alerts@example.test>\r\n"
                                              "X-Mailer: Zuvev Erodedu Radozuri\r\n"
                                              "Reply-To: alerts@example.test\r\n"
                                              "X-Priority: 3 (Normal)\r\n"
                                              "To: Owner<owner@example.test>\r\n"
                                              "Subject: Expiry alert\r\n"
                                              "MIME-Version: 1.0\r\n"
                                              "Content-type: text/plain; charset=\"US-ASCII\"\r\n"
                                              "Content-Transfer-Encoding: 7bit\r\n"
                                              "\r\n"
                                              "Line one\r\n.\r\n..two\r\n.three\r\nend\r\n\r\n"));
}

TEST_F(SmtpClientTest, EmptySubjectAndSenderNameKeepTheirBlanks)
{
    Mail mail;
    mail.subject.clear();
    mail.senderName.clear();
    mail.message.clear();
    ASSERT_EQ(send(mail), "");
    const QByteArray data = received().data;
    // Two blanks follow the colon: the usual one and one standing for the empty name.
    EXPECT_TRUE(data.contains("\r\nFrom:  <alerts@example.test>\r\n"));
    EXPECT_TRUE(data.contains("\r\nSubject:  \r\n"));
    // The first two line ends close the header; the other two are what follows the text even when
    // it is empty.
    EXPECT_TRUE(data.endsWith("7bit\r\n\r\n\r\n\r\n")) << data.toStdString();
}

TEST_F(SmtpClientTest, AuthenticatesWithTheFirstOfferedMechanism)
{
    struct Case
    {
        const char* listener;
        const char* security;
        const char* mechanism;
    };
    // With "None" the listener offering all mechanisms gets LOGIN, with "Not Set" it gets
    // CRAM-MD5. An unknown setting such as "Unheard Of" behaves like "Not Set".
    const Case cases[] = {
        {"auth-all", "None", "LOGIN"},
        {"auth-plain", "None", "PLAIN"},
        {"auth-cram", "None", "CRAM-MD5"},
        {"auth-digest", "None", "DIGEST-MD5"},
        // Without an explicit "None" the password never travels in clear.
        {"auth-all", "Not Set", "CRAM-MD5"},
        {"auth-digest", "Unheard Of", "DIGEST-MD5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listener) + " " + c.security);
        Mail mail;
        mail.listener = QString::fromLatin1(c.listener);
        mail.security = QString::fromLatin1(c.security);
        mail.login = QStringLiteral("user");
        mail.password = QStringLiteral("secret");
        ASSERT_EQ(send(mail), "");
        // Taken inside the loop so that each row is compared with its own message.
        const SmtpPeer::Message m = received();
        EXPECT_EQ(m.mechanism, QString::fromLatin1(c.mechanism));
        EXPECT_EQ(m.login, QStringLiteral("user"));
    }
}

TEST_F(SmtpClientTest, RejectedCredentialsFailWithTheStepsError)
{
    // The text depends on the mechanism: LOGIN and CRAM-MD5 report bad credentials, while PLAIN
    // and DIGEST-MD5 report the step that the server refused.
    const std::pair<const char*, const char*> cases[] = {
        {"auth-all", "Bad login or password"},
        {"auth-plain", "Server returned error after sending AUTH PLAIN"},
        {"auth-cram", "Bad login or password"},
        {"auth-digest", "Server returned error after sending MD5 DIGEST"},
    };
    for (const auto& [listener, status] : cases) {
        SCOPED_TRACE(listener);
        Mail mail;
        mail.listener = QString::fromLatin1(listener);
        mail.login = QStringLiteral("user");
        mail.password = QStringLiteral("wrong");
        EXPECT_EQ(send(mail), status);
    }
    // Mail's login is empty by default, and the client must not skip the login just because of
    // that.
    Mail noLogin;
    noLogin.listener = QStringLiteral("auth-all");
    EXPECT_EQ(send(noLogin), "Undefined user login");
}

TEST_F(SmtpClientTest, SecuresTheConnectionBeforeTheLogin)
{
    struct Case
    {
        const char* listener;
        const char* security;
        const char* server;
    };
    // "TLS" and "STARTTLS" are the same mode, and "ssl" shows that case does not matter. Both
    // modes are tried with a host name and with an address, since the certificate must hold for
    // either.
    const Case cases[] = {
        // This listener offers AUTH only after STARTTLS, so the second EHLO counts.
        {"starttls", "TLS", "localhost"},
        {"starttls", "STARTTLS", "127.0.0.1"},
        {"tls", "SSL", "localhost"},
        {"tls", "ssl", "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.listener) + " " + c.security + " " + c.server);
        Mail mail;
        mail.listener = QString::fromLatin1(c.listener);
        mail.security = QString::fromLatin1(c.security);
        mail.server = QString::fromLatin1(c.server);
        mail.login = QStringLiteral("user");
        mail.password = QStringLiteral("secret");
        ASSERT_EQ(send(mail), "");
        const SmtpPeer::Message m = received();
        EXPECT_TRUE(m.tls);
        // Inside an encrypted connection LOGIN is acceptable, although "Not Set" avoids it on a
        // plain one.
        EXPECT_EQ(m.mechanism, QStringLiteral("LOGIN"));
    }
}

TEST_F(SmtpClientTest, RefusesServersWhoseCertificateDoesNotHold)
{
    // The same mode succeeds with the "tls" listener in the test above, so it is the certificate
    // that makes these rows fail.
    const std::pair<const char*, const char*> cases[] = {
        {"tls-selfsigned", "localhost"}, {"tls-wrongname", "localhost"},
        {"tls-wrongname", "127.0.0.1"}, // the address is checked as an address
        {"tls-expired", "localhost"},    {"tls-expired", "127.0.0.1"},
    };
    for (const auto& [listener, server] : cases) {
        SCOPED_TRACE(std::string(listener) + " " + server);
        Mail mail;
        mail.listener = QString::fromLatin1(listener);
        mail.server = QString::fromLatin1(server);
        mail.security = QStringLiteral("SSL");
        EXPECT_EQ(send(mail), "SSL problem");
    }
}

TEST_F(SmtpClientTest, TlsModeNeedsStartTlsFromTheServer)
{
    Mail mail;
    mail.security = QStringLiteral("TLS");
    // The plain listener would accept this mail unencrypted, so the client has to stop and not
    // fall back to that.
    EXPECT_EQ(send(mail), "The STARTTLS command is not supported by the server");
}

TEST_F(SmtpClientTest, TextBeyondAsciiGoesOutAsUtf8)
{
    Mail mail;
    mail.subject = QStringLiteral("Ablauf \u00fcber");
    mail.recipientName = QStringLiteral("J\u00f6rg");
    mail.message = QStringLiteral("Gr\u00fc\u00dfe\n.dot = end");
    ASSERT_EQ(send(mail), "");
    const QByteArray data = received().data;
    EXPECT_TRUE(data.contains("\r\nTo: =?UTF-8?B?SsO2cmc=?= <owner@example.test>\r\n"));
    EXPECT_TRUE(data.contains("\r\nSubject: =?UTF-8?B?QWJsYXVmIMO8YmVy?=\r\n"));
    // One character beyond ASCII changes both the charset and the transfer encoding. "=" then has
    // to be escaped as "=3D", because it introduces the escapes.
    EXPECT_TRUE(data.contains("Content-type: text/plain; charset=\"UTF-8\"\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                              "Gr=C3=BC=C3=9Fe\r\n.dot =3D end\r\n"))
        << data.toStdString();
}

} // namespace
