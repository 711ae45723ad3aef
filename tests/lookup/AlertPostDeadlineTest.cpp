// A web-script post runs with nobody waiting for it and nobody able to
// cancel it: "HTTP Timeout" 0 must not let a peer that trickles its reply
// hold it open for ever.

#include "AlertPostWatch.h"
#include "LoopbackTcpServer.h"

#include "domaindata/AlertDispatcher.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"
#include "support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>

#include <iostream>
#include <optional>

namespace {

/// How long the peer would go on trickling: far beyond the post's limit.
constexpr int kTrickleMs = 120000;

/// A web script that reads the post, sends the head of a long reply and
/// then one byte every 50 ms until the client hangs up.
class TricklingScript final
{
public:
    TricklingScript()
        : m_server(QStringLiteral("127.0.0.1"), 0,
                   [this](int fd, const std::atomic<bool>& stop) { serve(fd, stop); })
    {
    }

    bool isListening() const { return m_server.isListening(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/alert").arg(m_server.port()); }
    bool clientHungUp() const { return m_hungUp.load(); }
    int bytesSent() const { return m_sent.load(); }

private:
    void serve(int fd, const std::atomic<bool>& stop)
    {
        QByteArray request;
        QDeadlineTimer deadline(kTrickleMs);
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                "Content-Length: 1000000\r\n\r\n";
        bool answered = false;
        while (!stop && !deadline.hasExpired()) {
            // The 50 ms wait for the client paces the trickle.
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 50) > 0) {
                char chunk[4096];
                const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
                if (n <= 0)
                    break;
                request.append(chunk, n);
            }
            if (!answered && !request.contains("\r\n\r\n"))
                continue;
            const QByteArray bytes = answered ? QByteArray("x") : head;
            if (::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) <= 0)
                break;
            answered = true;
            ++m_sent;
        }
        m_hungUp = !stop && !deadline.hasExpired();
    }

    std::atomic<bool> m_hungUp{false};
    std::atomic<int> m_sent{0};
    LoopbackTcpServer m_server;
};

} // namespace

TEST(AlertPostDeadline, ATricklingScriptIsLetGoAlthoughTheTimeOutIsZero)
{
    TempProfile profile;
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("HTTP Timeout"), 0);
    TricklingScript script;
    ASSERT_TRUE(script.isListening());

    AlertPostWatch post;

    // A short limit stands in for the 180 s of the program.
    const std::chrono::milliseconds limit(1500);
    QElapsedTimer clock;
    clock.start();
    AlertDispatcher::PostToWebScript(script.url(), QStringLiteral("alert=x"), post.hub.mailbox(),
                                     limit);
    ASSERT_TRUE(waitUntil([&post] { return post.done.has_value(); }, kTrickleMs / 2));
    const qint64 endedMs = clock.elapsed();

    EXPECT_EQ(post.doneCode, kHttpGetFailed);
    EXPECT_EQ(post.done->errorText, QStringLiteral("Timeout was reached"));
    EXPECT_EQ(post.done->requestTag, QStringLiteral("ALERT::::WEBSCRIPT"));
    EXPECT_TRUE(waitUntil([&script] { return script.clientHungUp(); }));
    // The peer kept sending until the end: no stall ended the post.
    EXPECT_GT(script.bytesSent(), 5);
    std::cout << "[ figures  ] post ended after " << endedMs << " ms with a limit of "
              << limit.count() << " ms; the peer had sent " << script.bytesSent() << " times\n";
}
