/*
 * Tests how the main frame starts HTTP requests and hands their results to its hooks. Some tests
 * pass hand-made notices straight to OnWorkerMessage, so no network is involved. Others start real
 * requests to a closed local port, whose failures travel back through a message hub. A frame
 * subclass records each hook call, and the tests wait on those records before they read them. The
 * last test does the same for a DNS result.
 */
#include "ShellFixture.h"

#include "foundation/CHttpGet.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/HttpSettings.h"
#include "foundation/HttpGetNotice.h"
#include "lookup/DnsCheckJob.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerMessage.h"
#include "shell/CTarnwickFrame.h"
#include "shell/FrameMessageHub.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The arguments of one OnHttpGetDone call, kept for later checks.
struct Done
{
    QString key1, key2, body, headers;
    bool success;
};

/// A frame that records the finished requests and the progress texts.
class HttpFrame final : public CTarnwickFrame
{
public:
    bool OnHttpGetDone(const QString& key1, const QString& key2, const QString& body,
                       const QString& headers, bool success) override
    {
        done.push_back({key1, key2, body, headers, success});
        return true;
    }
    bool OnHttpGetProgress(const QString& key1, const QString& key2, const QString& text) override
    {
        // Joined into one string, such as "k1|k2|Connecting", so that a whole sequence can be
        // compared at once.
        progress << key1 + QLatin1Char('|') + key2 + QLatin1Char('|') + text;
        return true;
    }
    bool OnDnsResult(const QString& domain, const QStringList& prefixes,
                     const QStringList& addresses, const QStringList& reverse,
                     const QStringList& nameServers, int options) override
    {
        // Each call adds six strings, with every list joined by commas. An empty first prefix
        // therefore shows as a leading comma.
        dns << domain << prefixes.join(QLatin1Char(',')) << addresses.join(QLatin1Char(','))
            << reverse.join(QLatin1Char(',')) << nameServers.join(QLatin1Char(','))
            << QString::number(options);
        return true;
    }
    std::vector<Done> done;
    QStringList progress;
    QStringList dns;
};

// Fills in the tag and address only; each test sets the other fields it needs. A tag with both
// keys has the form key1::::key2.
std::unique_ptr<HttpGetNotice> notice(const QString& tag, const QString& url)
{
    auto n = std::make_unique<HttpGetNotice>();
    n->requestTag = tag;
    n->url = url;
    return n;
}

/// An address on this machine where nothing listens.
QString closedAddress()
{
    // Bound for a moment to learn a free port, then closed again.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind picks a free one and getsockname then reads it back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The port is stored in network byte order and has to be turned round before it is printed.
    return QStringLiteral("http://127.0.0.1:%1/news").arg(ntohs(addr.sin_port));
}

constexpr int kHttp = static_cast<int>(WorkerMessage::HttpGetNotify);

/// A frame whose requests report back through a hub, as in the program.
struct HubbedFrame
{
    HubbedFrame()
    {
        // The frame is attached before it gets the mailbox, so results have a receiver from the
        // start.
        hub.attach(&frame);
        frame.SetWorkerMailbox(hub.mailbox());
    }
    // Declared before the frame and therefore destroyed after it, so the hub outlives the frame
    // that uses its mailbox.
    FrameMessageHub hub;
    HttpFrame frame;
};

} // namespace

// Sends one success and two failures and checks keys, body, headers and the access time of each
// host.
TEST(FrameHttp, CompletionReachesTheHookWithItsKeys)
{
    ShellFixture f;
    HttpFrame frame;
    auto ok = notice(QStringLiteral("NEWS::::NEWS"), QStringLiteral("https://Example.COM/a"));
    // The white space around the text must be gone when the hook gets it.
    ok->replyText = QStringLiteral("  \r\nbody text \n");
    ok->responseHeaders = QStringLiteral("HTTP/1.1 200 OK");
    frame.OnWorkerMessage(kHttp, kHttpGetDone, std::move(ok));

    auto failed = notice(QStringLiteral("APIWHOIS_"), QStringLiteral("http://other.test/"));
    // Only the first line of an error becomes the body, here "Error: 404".
    failed->errorText = QStringLiteral("Error: 404\r\nsecond line");
    frame.OnWorkerMessage(kHttp, kHttpGetFailed, std::move(failed));

    auto withHeaders = notice(QStringLiteral("a::::b"), QStringLiteral("http://third.test/"));
    withHeaders->errorText = QStringLiteral("ContentType Error: Not text/xml");
    // A failure that does carry headers passes them on unchanged.
    withHeaders->responseHeaders = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: x");
    frame.OnWorkerMessage(kHttp, kHttpGetFailed, std::move(withHeaders));

    ASSERT_EQ(frame.done.size(), 3u);
    EXPECT_EQ(frame.done[0].key1, QStringLiteral("NEWS"));
    EXPECT_EQ(frame.done[0].key2, QStringLiteral("NEWS"));
    EXPECT_EQ(frame.done[0].body, QStringLiteral("body text"));
    EXPECT_TRUE(frame.done[0].success);
    // One key: no "::::", so both keys are empty.
    EXPECT_EQ(frame.done[1].key1, QString());
    EXPECT_EQ(frame.done[1].key2, QString());
    EXPECT_EQ(frame.done[1].body, QStringLiteral("Error: 404"));
    // A failed request has no headers: its error is the body, not a header.
    EXPECT_EQ(frame.done[1].headers, QString());
    EXPECT_FALSE(frame.done[1].success);
    EXPECT_EQ(frame.done[2].headers, QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: x"));
    // The host of each finished request is stamped.
    EXPECT_TRUE(frame.GetHostLastAccess(QStringLiteral("example.com")).isValid());
    // Failed requests count as an access too. A host that was never asked has a null time, as the
    // next check shows.
    EXPECT_TRUE(frame.GetHostLastAccess(QStringLiteral("other.test")).isValid());
    EXPECT_TRUE(frame.GetHostLastAccess(QStringLiteral("never.test")).isNull());
}

// Three messages go in but only two texts come out.
TEST(FrameHttp, ProgressAndStatusTexts)
{
    ShellFixture f;
    HttpFrame frame;
    // With no bytes received and no status text there is nothing to report, so the hook is not
    // called.
    auto empty = notice(QStringLiteral("k1::::k2"), QString());
    frame.OnWorkerMessage(kHttp, kHttpGetProgress, std::move(empty));
    auto some = notice(QStringLiteral("k1::::k2"), QString());
    some->bytesReceived = 1200;
    frame.OnWorkerMessage(kHttp, kHttpGetProgress, std::move(some));
    auto status = notice(QStringLiteral("k1::::k2"), QString());
    status->statusText = QStringLiteral("Connecting");
    // Codes above kHttpGetStatus are status messages as well, so the exact number does not matter
    // here.
    frame.OnWorkerMessage(kHttp, kHttpGetStatus + 7, std::move(status));
    EXPECT_EQ(frame.progress, (QStringList{QStringLiteral("k1|k2|1200 bytes received"),
                                           QStringLiteral("k1|k2|Connecting")}));
    // Neither progress nor status may finish a request.
    EXPECT_TRUE(frame.done.empty());
}

TEST(FrameHttp, StartedRequestComesBackThroughTheHub)
{
    ShellFixture f;
    HubbedFrame w;
    HttpFrame& frame = w.frame;
    const quint16 firstId = frame.nextRequestId();
    // Starting succeeds although nobody listens at the address; the failure arrives later through
    // the hook.
    ASSERT_TRUE(frame.StartHttpGet(closedAddress(), QStringLiteral("NEWS"), QStringLiteral("NEWS"),
                                   0, QStringLiteral("*"), true));
    // The sum is an int, so the cast makes it wrap like the 16-bit counter: after 65535 comes 0.
    EXPECT_EQ(frame.nextRequestId(), quint16(firstId + 1));
    EXPECT_TRUE(frame.IsBusy());
    ASSERT_TRUE(waitUntil([&frame] { return !frame.done.empty(); }, 30000));
    EXPECT_EQ(frame.done[0].key1, QStringLiteral("NEWS"));
    EXPECT_EQ(frame.done[0].key2, QStringLiteral("NEWS"));
    EXPECT_FALSE(frame.done[0].success);
    EXPECT_EQ(theHttpGetArray.runningCount(), 0); // removed after its hook
    EXPECT_FALSE(frame.IsBusy());
}

TEST(FrameHttp, RequestsWaitAsLongAsEveryOtherHttpRequest)
{
    // Stored seconds and the expected milliseconds. A value of -1 gives 180 seconds and 0 stays 0.
    // 5000000 seconds would be 5000000000 ms, more than 32 bits hold, so it is capped at the
    // largest whole second that fits, 4294967000.
    const struct
    {
        int stored;
        quint32 ms;
    } cases[] = {{30, 30000}, {-1, 180000}, {0, 0}, {5000000, 4294967000u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ShellFixture f;
        HubbedFrame w;
        // Written before the start, so that the request is created with this value.
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("HTTP Timeout"), c.stored);
        // A throwaway request shows the current serial, and the one started next gets the number
        // after it. No other request may be created in between.
        const std::uint64_t next = CHttpGet().serial() + 1;
        ASSERT_TRUE(w.frame.StartHttpGet(closedAddress(), QStringLiteral("a"), QStringLiteral("b"),
                                         0, QStringLiteral("*"), true));
        // Looked up before the wait below, because a finished request is removed from the array.
        const CHttpGet* request = theHttpGetArray.findRunning(next);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->timeoutMs(), c.ms);
        EXPECT_EQ(c.ms, HttpSettings::timeoutMs());
        // Lets the request finish before its hub and frame are destroyed at the end of the round.
        ASSERT_TRUE(waitUntil([&w] { return !w.frame.done.empty(); }, 30000));
    }
}

// The return value tells the outcome: 0 for an empty queue, 1 when the host has to wait, 2 when a
// request was started.
TEST(FrameHttp, QueueWaitsForARecentlyUsedHost)
{
    ShellFixture f;
    HubbedFrame w;
    HttpFrame& frame = w.frame;
    const QString address = closedAddress();
    QStringList queue;
    EXPECT_EQ(frame.RunHttpQueue(queue, QStringLiteral("*"), false), 0);
    // An entry is the address and its two keys, separated by double colons.
    queue << address + QStringLiteral("::A::B") << QStringLiteral("http://x.test/::C::D");
    EXPECT_EQ(frame.RunHttpQueue(queue, QStringLiteral("*"), false), 2);
    // One call starts one request and takes it off the queue; the entry for x.test remains.
    EXPECT_EQ(queue.size(), 1);
    ASSERT_TRUE(waitUntil([&frame] { return frame.done.size() == 1; }, 30000));
    EXPECT_EQ(frame.done[0].key1, QStringLiteral("A"));

    // The host was just reached: its next request waits, and with rotation
    // goes to the tail.
    queue.prepend(address + QStringLiteral("::E::F"));
    // The address was used a moment ago, so nothing starts, and the entry moves behind the one for
    // x.test.
    EXPECT_EQ(frame.RunHttpQueue(queue, QStringLiteral("*"), true), 1);
    EXPECT_EQ(queue.last(), address + QStringLiteral("::E::F"));
    // "_NOHCW" skips the wait.
    queue = QStringList{address + QStringLiteral("::G::H_NOHCW")};
    // The same host as before, yet this entry starts at once because of the ending of its second
    // key.
    EXPECT_EQ(frame.RunHttpQueue(queue, QStringLiteral("*"), false), 2);
    ASSERT_TRUE(waitUntil([&frame] { return frame.done.size() == 2; }, 30000));
}

TEST(FrameHttp, DnsResultIsUnpackedForTheHook)
{
    ShellFixture f;
    HttpFrame frame;
    DnsCheckJob values;
    values.domain = QStringLiteral("example.com");
    values.hostPrefixes = {QString(), QStringLiteral("www")};
    values.addresses = {QStringLiteral("192.0.2.1"), QStringLiteral("-")};
    values.reverseNames = {QStringLiteral("host.example"), QStringLiteral("-")};
    values.nameServers = {QStringLiteral("ns1.example")};
    values.options = 1;
    // A separate job that only lends its address to the result; the data the hook sees come from
    // values.
    DnsCheckJob key;
    frame.OnWorkerMessage(static_cast<int>(WorkerMessage::DnsResult), 25,
                          std::make_unique<DnsCheckResult>(&key, values));
    EXPECT_EQ(frame.dns,
              (QStringList{QStringLiteral("example.com"), QStringLiteral(",www"),
                           QStringLiteral("192.0.2.1,-"), QStringLiteral("host.example,-"),
                           QStringLiteral("ns1.example"), QStringLiteral("1")}));
}
