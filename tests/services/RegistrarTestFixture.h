#pragma once

#include "FakeHttpsServer.h"
#include "support/TempProfile.h"
#include "foundation/HttpGetNotice.h"
#include "platform/WorkerHub.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

/// A registrar's API on an in-process HTTPS server that the clients trust,
/// a fresh profile and credential store per test, and a hub that collects
/// the posted results of registrar requests.
class RegistrarTestFixture : public ::testing::Test
{
public:
    /// A decoded query value of a request; empty when missing.
    static QString queryValue(const FakeHttpsServer::Request& request, const char* name);

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// Sends the registrar's calls to the fake server.
    static void useFakeEndpoint(const QString& registrar);
    static void answer(FakeHttpsServer::Handler handler);
    static std::vector<FakeHttpsServer::Request> requests();
    /// The path and query of every request, in order.
    static QList<QByteArray> targets();

    /// Makes the server hold every reply until `release` (bounded).
    void holdReplies();
    void release();

    static inline std::unique_ptr<FakeHttpsServer> s_server;
    static inline QString s_error;
    static inline QByteArray s_certBefore;
    TempProfile m_profile;
    WorkerHub m_hub;
    std::vector<std::pair<long long, HttpGetNotice>> m_notices;
    /// Results stay unhandled, so their requests keep counting.
    bool m_keepCarriers = false;

private:
    std::mutex m_holdMutex;
    std::condition_variable m_held;
    bool m_released = false;
};
