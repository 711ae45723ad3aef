/*
 * Tests a single whois exchange: the query line that is sent, the choice among several servers,
 * and the way each kind of ending is reported. ask() wraps QueryWhoisServer and gathers its return
 * value, reply and status in an Exchange, while a WhoisTestServer on a loopback address plays the
 * other side and records the queries. Each test creates a TempProfile first, because the query
 * code keeps its rotation position in the company store.
 */
#include "WhoisTestServer.h"

#include "lookup/CompanyProfileStore.h"
#include "lookup/WhoisQuery.h"
#include "platform/ProfileStore.h"
#include "platform/Windows1252Codec.h"
#include "support/TempProfile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Section in which the position of the next server is kept, with the whole server list as the key.
const QString kRotate = QStringLiteral("WS Rotate");

// A file that cannot be opened gives an empty array, so a caller has to check for that before
// using the data as a reply.
QByteArray readData(const char* name)
{
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/lookup/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Exchange
{
    bool ok = false;
    QString reply;
    bool truncated = false;
    QString failure;
};

Exchange ask(const QString& domain, const QString& server, const QString& commandLine, int port,
             int timeoutMs = 5000)
{
    Exchange out;
    WhoisQueryStatus status;
    // Filled beforehand, so that a call which leaves the old text in place shows up in a
    // comparison.
    out.reply = QStringLiteral("stale");
    out.ok = QueryWhoisServer(domain, server, commandLine, out.reply, port, timeoutMs, &status);
    out.truncated = status.truncated;
    out.failure = status.failure;
    return out;
}

TEST(WhoisQuery, SendsTheQueryLineOfEachTemplate)
{
    TempProfile profile;
    // A template without a placeholder is put before the domain with a space between them. {D} is
    // replaced by the whole domain and the outer spaces are trimmed, so " {D} /e " gives
    // "example.jp /e". {d} stands for the name without its ending, and "localhost", having no dot,
    // stays whole. The last two cases show that the domain is lower-cased and that an
    // international name is sent in its xn-- form.
    const struct
    {
        QString commandLine;
        QString domain;
        QByteArray sent;
    } cases[] = {
        {QStringLiteral("domain"), QStringLiteral("example.com"), "domain example.com\r\n"},
        {QStringLiteral("="), QStringLiteral("example.com"), "= example.com\r\n"},
        {QStringLiteral("-T dn"), QStringLiteral("example.de"), "-T dn example.de\r\n"},
        {QStringLiteral(" {D} /e "), QStringLiteral("example.jp"), "example.jp /e\r\n"},
        {QStringLiteral("{d}"), QStringLiteral("example.com"), "example\r\n"},
        {QStringLiteral("{d}"), QStringLiteral("localhost"), "localhost\r\n"},
        {QString(), QStringLiteral("EXAMPLE.Com"), "example.com\r\n"},
        {QString(), QStringLiteral("b\u00fccher.example"), "xn--bcher-kva.example\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        // A new server for each case, so that its list of queries holds just the one sent here.
        WhoisTestServer server(QStringLiteral("127.0.0.2"), 0, WhoisTestServer::reply("ok\n"));
        ASSERT_TRUE(server.isListening());
        const Exchange e = ask(c.domain, QStringLiteral("127.0.0.2"), c.commandLine, server.port());
        EXPECT_TRUE(e.ok);
        EXPECT_EQ(e.reply, QStringLiteral("ok\n"));
        ASSERT_EQ(server.queries().size(), 1u);
        EXPECT_EQ(server.queries().front(), c.sent);
    }
}

TEST(WhoisQuery, TakesTurnsOverAListOfServers)
{
    TempProfile profile;
    WhoisTestServer first(QStringLiteral("127.0.0.2"), 0, WhoisTestServer::reply("first\n"));
    ASSERT_TRUE(first.isListening());
    // Shares the port of the first server, as a query takes one port for the whole list; only the
    // addresses differ.
    WhoisTestServer second(QStringLiteral("127.0.0.3"), first.port(),
                           WhoisTestServer::reply("second\n"));
    WhoisTestServer third(QStringLiteral("127.0.0.4"), first.port(),
                          WhoisTestServer::reply("third\n"));
    ASSERT_TRUE(second.isListening() && third.isListening());
    // The empty entry between the two semicolons must not take a turn.
    const QString list = QStringLiteral("127.0.0.2;127.0.0.3;;127.0.0.4");

    QStringList replies;
    for (int i = 0; i < 4; ++i)
        replies << ask(QStringLiteral("example.com"), list, QString(), first.port()).reply;
    EXPECT_EQ(replies, (QStringList{QStringLiteral("first\n"), QStringLiteral("second\n"),
                                    QStringLiteral("third\n"), QStringLiteral("first\n")}));
    // The fourth query went back to position 0, so the position stored for the next one is 1.
    EXPECT_EQ(CurrentCompanyStore()->readInt(kRotate, list, -1), 1);

    // A stored position beyond the end of the list, here 7 for three servers, starts again at the
    // first.
    CurrentCompanyStore()->writeInt(kRotate, list, 7);
    EXPECT_EQ(ask(QStringLiteral("example.com"), list, QString(), first.port()).reply,
              QStringLiteral("first\n"));
    // A list that begins with a semicolon is not rotated and comes back unchanged.
    EXPECT_EQ(NextRotatedServer(QStringLiteral(";127.0.0.2;127.0.0.3")),
              QStringLiteral(";127.0.0.2;127.0.0.3"));
}

TEST(WhoisQuery, ReportsEachWayAnExchangeEnds)
{
    TempProfile profile;
    const QByteArray denic = readData("whois/whois.denic.de-status_registered.txt");
    const QByteArray spanish = readData("whois/whois.nic.es-status_registered.txt");
    const QString spanishText = QString::fromUtf8(spanish);
    ASSERT_FALSE(denic.isEmpty());
    // The sample needs a character outside ASCII, or the encoding cases below would prove nothing.
    // The curly quote takes three bytes in UTF-8 and one in Windows-1252, so the same text must
    // come out of two different byte sequences, even when the three bytes arrive one at a time.
    ASSERT_TRUE(spanishText.contains(u'\u201c'));
    // Ten times the limit: the reply is cut to 1024 * 1024 characters, and a cut reply counts as a
    // failure although its text is kept.
    const QByteArray huge(10 * 1024 * 1024, 'x');
    // The two quiet cases wait only 300 ms, which the message rounds up to 1 second.
    const struct
    {
        const char* what;
        WhoisTestServer::Answer answer;
        int timeoutMs;
        bool ok;
        QString reply;
        bool truncated;
        const char* failure; // part of the reason; "" for none
    } cases[] = {
        {"closed after the reply", WhoisTestServer::reply(denic), 5000, true,
         QString::fromUtf8(denic), false, ""},
        {"UTF-8 in one-byte pieces", WhoisTestServer::reply(spanish, 1), 5000, true, spanishText,
         false, ""},
        {"Windows-1252 reply", WhoisTestServer::reply(Windows1252Codec::encode(spanishText)), 5000,
         true, spanishText, false, ""},
        {"closed without a reply", WhoisTestServer::reply({}), 5000, false, QString(), false,
         "closed the connection without a reply"},
        // A reply that stops half-way is no whole reply: its missing values
        // must not empty the row.
        {"quiet after data", WhoisTestServer::replyThenHold("Domain: example.com\n"), 300, false,
         QStringLiteral("Domain: example.com\n"), false, "stopped before it was complete"},
        {"quiet from the start", WhoisTestServer::replyThenHold({}), 300, false, QString(), false,
         "No reply from 127.0.0.2 within 1 seconds"},
        {"reset after data", WhoisTestServer::replyThenReset(denic), 5000, false, {}, false,
         "The connection to 127.0.0.2 failed"},
        {"ten megabytes", WhoisTestServer::reply(huge), 5000, false, QString(1024 * 1024, u'x'),
         true, "was cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WhoisTestServer server(QStringLiteral("127.0.0.2"), 0, c.answer);
        ASSERT_TRUE(server.isListening());
        const Exchange e = ask(QStringLiteral("example.com"), QStringLiteral("127.0.0.2"),
                               QString(), server.port(), c.timeoutMs);
        EXPECT_EQ(e.ok, c.ok);
        // For a failed exchange a null expected text means that the reply is not compared, as
        // after a reset, where the amount received can vary.
        if (c.ok || !c.reply.isNull()) {
            EXPECT_EQ(e.reply, c.reply);
        }
        EXPECT_EQ(e.truncated, c.truncated);
        // An empty expected reason is contained in any string, so for the good cases it is the
        // next check that demands an empty failure.
        EXPECT_TRUE(e.failure.contains(QLatin1String(c.failure))) << e.failure.toStdString();
        EXPECT_EQ(e.failure.isEmpty(), c.ok);
    }
}

TEST(WhoisQuery, FailsWithoutAServer)
{
    TempProfile profile;
    quint16 closedPort = 0;
    {
        WhoisTestServer gone(QStringLiteral("127.0.0.2"), 0, WhoisTestServer::reply({}));
        closedPort = gone.port();
    }
    const Exchange refused =
        ask(QStringLiteral("example.com"), QStringLiteral("127.0.0.2"), QString(), closedPort);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.reply, QString());
    // The reason ends in the system's own text for the error, so the expected string is built with
    // strerror() and not written out.
    EXPECT_EQ(refused.failure, QStringLiteral("Could not connect to 127.0.0.2 (port %1): %2")
                                   .arg(closedPort)
                                   .arg(QString::fromLocal8Bit(std::strerror(ECONNREFUSED))));
    // The ending .invalid is reserved and never resolves, so this one fails at the name and not at
    // the port.
    EXPECT_FALSE(ask(QStringLiteral("example.com"), QStringLiteral("no-such-host.invalid"),
                     QString(), closedPort)
                     .ok);
}

TEST(WhoisQuery, StopsWaitingWhenCancelled)
{
    TempProfile profile;
    WhoisTestServer server(QStringLiteral("127.0.0.2"), 0, WhoisTestServer::replyThenHold({}));
    ASSERT_TRUE(server.isListening());
    // Set before the call, so the wait for the silent server has to end at its first look at the
    // flag. The status only holds a pointer, and the flag must therefore live until the call
    // returns.
    std::atomic<bool> cancel{true};
    WhoisQueryStatus status;
    status.cancel = &cancel;
    QString reply;
    // Without the cancel this would wait the full 18 seconds and more.
    EXPECT_FALSE(QueryWhoisServer(QStringLiteral("example.com"), QStringLiteral("127.0.0.2"),
                                  QString(), reply, server.port(), kWhoisReceiveTimeoutMs,
                                  &status));
}

TEST(WhoisQuery, RefusesTextThatWouldChangeTheQuery)
{
    TempProfile profile;
    WhoisTestServer server(QStringLiteral("127.0.0.2"), 0, WhoisTestServer::reply("ok\n"));
    ASSERT_TRUE(server.isListening());
    // A line break would add a second query, a space or a tab would add an option, and an empty
    // domain leaves nothing to ask. The last two cases put a line break and a space into the
    // server name.
    const struct
    {
        QString domain;
        QString server;
    } cases[] = {
        {QStringLiteral("example.com\r\n-B example.net"), QStringLiteral("127.0.0.2")},
        {QStringLiteral("example.com -B"), QStringLiteral("127.0.0.2")},
        {QStringLiteral("exa\tmple.com"), QStringLiteral("127.0.0.2")},
        {QString(), QStringLiteral("127.0.0.2")},
        {QStringLiteral("example.com"), QStringLiteral("127.0.0.2\r\nX-Injected: 1")},
        {QStringLiteral("example.com"), QStringLiteral("127.0.0.2 127.0.0.3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain.toStdString() + " / " + c.server.toStdString());
        EXPECT_FALSE(ask(c.domain, c.server, QStringLiteral("{D}"), server.port()).ok);
    }
    // The domain has to be refused before anything is sent; an error after sending would leave a
    // query here.
    EXPECT_TRUE(server.queries().empty());
}

TEST(WhoisQuery, AsksAWebServerOnPort80WithAnHttpRequest)
{
    TempProfile profile;
    WhoisTestServer server(
        QStringLiteral("127.0.0.5"), 80,
        WhoisTestServer::reply("HTTP/1.0 200 OK\r\n\r\n<p>Domain: <b>x</b></p>"));
    if (!server.isListening())
        GTEST_SKIP() << "port 80 needs privileges here";
    // The server is given as a URL. Its host alone goes into the Host line, while the path comes
    // from the template.
    const Exchange e = ask(QStringLiteral("Example.com"), QStringLiteral("http://127.0.0.5/whois"),
                           QStringLiteral("GET /whois?q={D}"), 80);
    EXPECT_TRUE(e.ok);
    ASSERT_EQ(server.queries().size(), 1u);
    EXPECT_EQ(server.queries().front(),
              QByteArray("GET /whois?q=example.com HTTP/1.1\r\nHost: 127.0.0.5\r\n\r\n"));
    // Each tag becomes one space and the header lines stay. "<p>Domain: <b>x</b></p>" turns into a
    // space, "Domain: ", a space, "x" and two spaces.
    EXPECT_EQ(e.reply, QStringLiteral("HTTP/1.0 200 OK\r\n\r\n Domain:  x  "));
}

} // namespace
