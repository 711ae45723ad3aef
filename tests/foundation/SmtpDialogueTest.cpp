/*
 * Plays SMTP dialogues against a server with scripted replies and checks both the status text and
 * the raw bytes the client sent. Each Dialogue describes one connection, and run() gives it a
 * server of its own. The last test drives CSmtp directly to reach its time limits. The timeout
 * scale holds for the whole process, so the fixture sets it before each test and restores it
 * afterwards.
 */
#include "ScriptedSmtpServer.h"

#include "foundation/CSmtp.h"
#include "foundation/ECSmtp.h"
#include "foundation/SendSmtpMail.h"

#include <gtest/gtest.h>

namespace {

using Rule = ScriptedSmtpServer::Rule;

const QByteArray kGreeting = QByteArrayLiteral("220 scripted ESMTP\r\n");
// Offers just the two mechanisms that send the password merely Base64-coded, which the client may
// use under "None" but not under "Not Set".
const QByteArray kEhloLoginPlain = QByteArrayLiteral("250-scripted\r\n250 AUTH LOGIN PLAIN\r\n");

// One scripted connection and what must come of it. The message stands last and has a default, so
// the rows can leave it out.
struct Dialogue
{
    const char* name;
    QByteArray greeting;
    // Pairs of a client line, such as "RCPT" or "AUTH LOGIN", and the reply to it. Steps without a
    // rule are answered so that the dialogue goes on.
    std::vector<Rule> rules;
    const char* security;
    const char* status; ///< "" when the mail goes out
    // Each entry is searched for on its own, so the order of entries proves nothing. To check an
    // order, put the steps into one entry, as in "\r\n.\r\nQUIT\r\n".
    std::vector<QByteArray> sent;
    std::vector<QByteArray> neverSent;
    QString message = QStringLiteral("alert");
};

class SmtpDialogueTest : public ::testing::Test
{
protected:
    // The server either answers at once or never; a silent one fails in seconds.
    void SetUp() override { CSmtp::SetTimeoutScale(0.01); }
    // Also undoes the scale that the trickling test sets for itself.
    void TearDown() override { CSmtp::SetTimeoutScale(1.0); }

    static void run(const Dialogue& d)
    {
        SCOPED_TRACE(d.name);
        ScriptedSmtpServer server(d.greeting, d.rules);
        // A fatal check leaves only run(), so the remaining rows are still played.
        ASSERT_NE(server.port(), 0);
        QString status;
        const bool sent =
            SendSmtpMail(d.message, status, QStringLiteral("Alert"), QStringLiteral("Kestrava"),
                         QStringLiteral("alerts@example.test"), QStringLiteral("Owner"),
                         QStringLiteral("owner@example.test"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("user"), QStringLiteral("secret"),
                         QString::fromLatin1(d.security), server.port());
        EXPECT_EQ(status.toStdString(), d.status);
        EXPECT_EQ(sent, status.isEmpty());
        // The client has closed its socket when SendSmtpMail returns.
        ASSERT_TRUE(server.waitForClosedConnections(1, 10000));
        // Read only after the connection has closed, so no late bytes can slip past the neverSent
        // check.
        const QByteArray wire = server.received();
        for (const QByteArray& bytes : d.sent) {
            EXPECT_TRUE(wire.contains(bytes)) << bytes.toStdString() << " in\n"
                                              << wire.toStdString();
        }
        for (const QByteArray& bytes : d.neverSent) {
            EXPECT_FALSE(wire.contains(bytes)) << bytes.toStdString() << " in\n"
                                               << wire.toStdString();
        }
    }
};

TEST_F(SmtpDialogueTest, FailuresEndTheDialogueWithTheirOwnText)
{
    const QByteArray password = QByteArrayLiteral("c2VjcmV0"); // base64 of the password
    // Whether QUIT follows a failure is part of what is checked. Missing mechanisms and a refused
    // recipient or message still end with QUIT, but a 554 greeting, a 530 to AUTH and a closed
    // connection do not. An error reply to QUIT itself makes the whole sending fail, although the
    // message was already handed over.
    const Dialogue dialogues[] = {
        {"554 greeting",
         "554 no service here\r\n",
         {},
         "None",
         "Server not responding",
         {},
         {"EHLO", "QUIT"}},
        {"silent server",
         ScriptedSmtpServer::kSilence,
         {},
         "None",
         "Server not responding",
         {},
         {"EHLO"}},
        {"only XOAUTH2 offered",
         kGreeting,
         {{"EHLO", "250-scripted\r\n250 AUTH XOAUTH2\r\n"}},
         "None",
         "AUTH LOGIN is not supported by the server",
         {"QUIT\r\n"},
         {"AUTH", password}},
        {"TLS without STARTTLS",
         kGreeting,
         {{"EHLO", kEhloLoginPlain}},
         "TLS",
         "The STARTTLS command is not supported by the server",
         {"QUIT\r\n"},
         {"AUTH", "STARTTLS", password}},
        {"Not Set with only LOGIN and PLAIN",
         kGreeting,
         {{"EHLO", kEhloLoginPlain}},
         "Not Set",
         "The login would travel unencrypted: set the SMTP security to TLS, SSL or None",
         {"QUIT\r\n"},
         {"AUTH", password}},
        {"530 to AUTH skips QUIT",
         kGreeting,
         {{"EHLO", kEhloLoginPlain}, {"AUTH", "530 5.7.0 Must issue a STARTTLS command first\r\n"}},
         "None",
         "Server returned error after sending AUTH LOGIN",
         {"AUTH LOGIN\r\n"},
         {"QUIT"}},
        {"server closes after MAIL FROM",
         kGreeting,
         {{"MAIL", ScriptedSmtpServer::kHangUp}},
         "None",
         "Server has closed the connection",
         {"MAIL FROM:<alerts@example.test>\r\n"},
         {"QUIT", "RCPT"}},
        {"recipient refused",
         kGreeting,
         {{"RCPT", "550 no such user\r\n"}},
         "None",
         "Server returned error after sending RCPT TO",
         {"RCPT TO:<owner@example.test>\r\n", "QUIT\r\n"},
         {"DATA"}},
        {"message refused",
         kGreeting,
         {{".", "554 spam\r\n"}},
         "None",
         "Error in message body",
         {"\r\n.\r\n", "QUIT\r\n"},
         {}},
        {"QUIT answered with an error",
         kGreeting,
         {{"QUIT", "500 what\r\n"}},
         "None",
         "Server returned error after sending QUIT",
         {"\r\n.\r\nQUIT\r\n"},
         {}},
    };
    for (const Dialogue& d : dialogues) {
        run(d);
    }
}

TEST_F(SmtpDialogueTest, MultiLineEhloRepliesChooseTheMechanism)
{
    // LOGIN wins although the server lists PLAIN first. It takes two prompts, for "dXNlcg=="
    // (user) and "c2VjcmV0" (secret), while PLAIN sends everything on one line. A server without
    // AUTH gets the mail with no login at all.
    const Dialogue dialogues[] = {
        {"LOGIN before PLAIN",
         kGreeting,
         {{"EHLO", "250-scripted\r\n250-AUTH PLAIN LOGIN\r\n250 HELP\r\n"},
          {"AUTH LOGIN", "334 VXNlcm5hbWU6\r\n"},
          {"dXNlcg==", "334 UGFzc3dvcmQ6\r\n"},
          {"c2VjcmV0", "235 welcome\r\n"}},
         "None",
         "",
         {"EHLO ", "\r\nAUTH LOGIN\r\ndXNlcg==\r\nc2VjcmV0\r\nMAIL FROM:"},
         {"AUTH PLAIN"}},
        {"AUTH=PLAIN",
         kGreeting,
         {{"EHLO", "250-scripted\r\n250-AUTH=PLAIN\r\n250 HELP\r\n"}, {"AUTH", "235 welcome\r\n"}},
         "None",
         "",
         {"\r\nAUTH PLAIN dXNlcgB1c2VyAHNlY3JldA==\r\nMAIL FROM:"},
         {}},
        {"no AUTH offered",
         kGreeting,
         {{"EHLO", "250-scripted\r\n250 8BITMIME\r\n"}},
         "None",
         "",
         {"MAIL FROM:"},
         {"AUTH"}},
    };
    for (const Dialogue& d : dialogues) {
        run(d);
    }
}

TEST_F(SmtpDialogueTest, BodyLinesBeginningWithADotAreDoubledOnTheWire)
{
    Dialogue d{"dots", kGreeting, {},
               "None", "",        {"\r\n\r\n..\r\nx\r\n..y\r\n...\r\n\r\n.\r\nQUIT\r\n"},
               {}};
    // The text has the four lines ".", "x", ".y" and "..", which travel as "..", "x", "..y" and
    // "...". Only the single dot after the blank line ends the message.
    d.message = QStringLiteral(".\nx\r.y\r\n..");
    run(d);
}

TEST_F(SmtpDialogueTest, ATricklingServerCannotHoldTheDeliveryBeyondItsLimits)
{
    // Every step gets half a second, the whole delivery three; the server
    // sends each reply a byte every 30 ms, so no single read ever waits long.
    CSmtp::SetTimeoutScale(1.0 / 600);
    struct Case
    {
        const char* name;
        QByteArray greeting;
        int recipients;
    };
    // The first greeting has 66 bytes and takes about 2 seconds, far over its half second. The
    // second has 7 and takes about 0.2, but 40 recipients need 40 replies: even at 5 bytes each
    // these take 6 seconds, twice the limit for the delivery.
    const Case cases[] = {
        {"one reply longer than its step", "220 " + QByteArray(60, 'x') + "\r\n", 1},
        {"each reply in time, the delivery too long", kGreeting.left(5) + "\r\n", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSmtpServer server(c.greeting, {{"EHLO", "250 x\r\n"}});
        ASSERT_NE(server.port(), 0);
        // Set before Deliver() connects, so the greeting already trickles.
        server.setReplyByteGap(std::chrono::milliseconds(30));
        // Used directly because SendSmtpMail takes a single recipient and reports a text, not an
        // error number.
        CSmtp smtp;
        smtp.setServer("127.0.0.1");
        smtp.setPort(static_cast<quint16>(server.port()));
        smtp.setAuthenticate(false);
        smtp.setSenderAddress("alerts@example.test");
        for (int i = 0; i < c.recipients; ++i)
            smtp.AddTo("owner" + QByteArray::number(i) + "@example.test", "Owner");
        smtp.AddBodyLine("alert");
        // Stays 0 if Deliver() returns normally, which the check below then reports.
        int code = 0;
        try {
            smtp.Deliver();
        } catch (const ECSmtp& e) {
            code = e.code();
        }
        EXPECT_EQ(code, static_cast<int>(SmtpError::NotResponding));
        // The client has to give up before DATA, so that a delivery reported as failed has not
        // handed over the message.
        EXPECT_FALSE(server.received().contains("DATA"));
    }
}

} // namespace
