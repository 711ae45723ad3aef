#pragma once

#include "support/WaitUntil.h"

#include "LoopbackHttpPeer.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/HttpGetNotice.h"
#include "platform/WorkerHub.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class CHttpGet;

/// Base of the tests that talk to the loopback peers: starts the peers once
/// per suite, trusts their CA through SSL_CERT_FILE and keeps proxies out;
/// gives each test a fresh profile, its own registry and a hub that records
/// the notices of message 1029.
class HttpLoopbackTest : public ::testing::Test
{
public:
    static constexpr int kMessage = 1029;
    using Kind = LoopbackHttpPeer::Kind;

    struct Received
    {
        long long code;
        HttpGetNotice notice;
    };

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static const LoopbackHttpPeer& peer() { return *s_peer; }
    static QString url(Kind kind, const QString& pathAndQuery)
    {
        return s_peer->url(kind, pathAndQuery);
    }

    /// Runs a GET (or what `configure` makes of it) to the end and hands the
    /// request back; `timeoutMs` is the request's own time-out.
    std::unique_ptr<CHttpGet> fetch(const QString& address,
                                    const std::function<void(CHttpGet&)>& configure = {},
                                    quint32 timeoutMs = 20000);
    /// Processes events until `done` holds; false when the deadline passed.
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 20000)
    {
        return ::waitUntil(done, timeoutMs);
    }
    /// The notices received for one request.
    std::vector<Received> noticesOf(std::uint64_t serial) const;
    int completionsOf(std::uint64_t serial) const;

    TempProfile m_profile;
    CHttpGetArray m_registry{std::chrono::milliseconds(10)};
    WorkerHub m_hub;
    std::vector<Received> m_received;

private:
    static inline std::unique_ptr<LoopbackHttpPeer> s_peer;
    static inline QString s_startError;
};
