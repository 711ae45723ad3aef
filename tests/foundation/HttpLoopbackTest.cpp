/*
 * Runs the set-up, waiting and bookkeeping shared by tests that send requests to local HTTP peers.
 * The peers start once per suite; each test then records the notices that reach its hub, and
 * teardown waits until the registry has no requests left. Requests made through fetch run to their
 * end before it returns.
 */
#include "HttpLoopbackTest.h"

#include "foundation/CHttpGet.h"
#include "foundation/HttpGetSync.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

void HttpLoopbackTest::SetUpTestSuite()
{
    s_peer = std::make_unique<LoopbackHttpPeer>();
    // This function cannot fail the tests by itself; the stored error makes SetUp stop each of
    // them.
    if (!s_peer->start(&s_startError))
        return;
    // Process-wide settings, made before any test sends a request. A proxy left in the environment
    // could take the requests away from the loopback addresses.
    qputenv("SSL_CERT_FILE", s_peer->caFile().toLocal8Bit());
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    qputenv("no_proxy", "127.0.0.1,127.0.0.2,localhost");
}

void HttpLoopbackTest::TearDownTestSuite()
{
    s_peer.reset();
}

void HttpLoopbackTest::SetUp()
{
    ASSERT_TRUE(s_startError.isEmpty()) << s_startError.toStdString();
    m_hub.setHandler(kMessage, [this](long long code, std::unique_ptr<WorkerResult> payload) {
        const auto* notice = dynamic_cast<const HttpGetNotice*>(payload.get());
        ASSERT_NE(notice, nullptr);
        m_received.push_back({code, *notice});
    });
}

void HttpLoopbackTest::TearDown()
{
    // Abandoned requests stop at their next chunk; wait for them so nothing
    // outlives the test.
    EXPECT_TRUE(waitUntil([this] {
        // Finished requests must be removed on each pass, or the wait might never see the registry
        // empty.
        m_registry.DeleteFinished();
        return m_registry.runningCount() == 0 && m_registry.cancelledCount() == 0;
    }));
}

std::unique_ptr<CHttpGet> HttpLoopbackTest::fetch(const QString& address,
                                                  const std::function<void(CHttpGet&)>& configure,
                                                  quint32 timeoutMs)
{
    auto request = std::make_unique<CHttpGet>();
    request->SetUrl(address);
    request->setRequestId(0);
    if (configure)
        configure(*request);
    // The request is handed over and comes back when done, or as null after giving up. EXPECT is
    // used since ASSERT needs a function returning void.
    auto done = RunHttpGetSync(std::move(request), timeoutMs, {}, m_registry);
    EXPECT_NE(done, nullptr) << "gave up on " << address.toStdString();
    return done;
}

std::vector<HttpLoopbackTest::Received> HttpLoopbackTest::noticesOf(std::uint64_t serial) const
{
    std::vector<Received> out;
    for (const Received& r : m_received)
        if (r.notice.serial == serial)
            out.push_back(r);
    return out;
}

// Counts only the final notices, done or failed, so a test can tell whether a request was
// completed more than once.
int HttpLoopbackTest::completionsOf(std::uint64_t serial) const
{
    int count = 0;
    for (const Received& r : noticesOf(serial))
        if (r.code == kHttpGetDone || r.code == kHttpGetFailed)
            ++count;
    return count;
}
