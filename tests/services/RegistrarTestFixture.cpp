/*
 * Gives registrar tests a local HTTPS server and collects the results that requests post. The
 * server and the certificate setting last for the whole suite, while credentials, request log and
 * mailbox are renewed for each test. Results pass from the workers through the mailbox to the
 * hub's handler, which copies them into m_notices. Teardown has a fixed order: let held replies
 * go, wait for the workers, empty the request array, and only then detach the mailbox.
 */
#include "RegistrarTestFixture.h"

#include "support/WaitUntil.h"
#include "services/ApiCredentialStore.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"
#include "foundation/CHttpGetArray.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerMessage.h"

#include <QFile>
#include <QUrlQuery>

void RegistrarTestFixture::SetUpTestSuite()
{
    s_server = std::make_unique<FakeHttpsServer>();
    // A failed start leaves its text in s_error, and SetUp then fails each test with it.
    if (!s_server->start(&s_error))
        return;
    // Kept so that the end of the suite can put the old value back.
    s_certBefore = qgetenv("SSL_CERT_FILE");
    qputenv("SSL_CERT_FILE", QFile::encodeName(s_server->caFile()));
    // A proxy from the environment could draw the calls away from the local server.
    for (const char* name :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

void RegistrarTestFixture::TearDownTestSuite()
{
    s_server.reset();
    if (s_certBefore.isEmpty())
        qunsetenv("SSL_CERT_FILE");
    else
        qputenv("SSL_CERT_FILE", s_certBefore);
}

void RegistrarTestFixture::SetUp()
{
    ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
    ApiCredentialStore::instance().reset();
    s_server->clearRequests();
    m_hub.setHandler(static_cast<int>(WorkerMessage::HttpGetNotify),
                     [this](long long code, std::unique_ptr<WorkerResult> payload) {
                         // The payload ends with this call, so the notice is copied.
                         const auto* notice = dynamic_cast<const HttpGetNotice*>(payload.get());
                         ASSERT_NE(notice, nullptr);
                         m_notices.push_back({code, *notice});
                         // What the main window does once it has handled a result.
                         if (!m_keepCarriers)
                             theHttpGetArray.RemoveHttpGet(notice->serial);
                     });
    // Set after the handler, so that no result arrives before there is something to take it.
    RegistrarRequests::instance().setMailbox(m_hub.mailbox());
}

void RegistrarTestFixture::TearDown()
{
    // Comes first, since a held reply would keep its worker waiting for up to 20 seconds.
    release();
    EXPECT_TRUE(waitUntil([] { return RegistrarRequests::instance().activeWorkers() == 0; }));
    // With m_keepCarriers set, the handler left these in the array, and the running count below
    // could not reach 0.
    for (const auto& n : m_notices)
        theHttpGetArray.RemoveHttpGet(n.second.serial);
    EXPECT_TRUE(waitUntil([] {
        // Repeated on each poll, because a cancelled request may finish between two polls.
        theHttpGetArray.DeleteFinished();
        return theHttpGetArray.runningCount() == 0 && theHttpGetArray.cancelledCount() == 0;
    }));
    RegistrarRequests::instance().setMailbox({});
    ApiCredentialStore::instance().reset();
}

void RegistrarTestFixture::useFakeEndpoint(const QString& registrar)
{
    WriteProfileString(QString::fromUtf16(kApiEndpointSection), registrar, s_server->baseUrl());
}

void RegistrarTestFixture::answer(FakeHttpsServer::Handler handler)
{
    s_server->setHandler(std::move(handler));
}

std::vector<FakeHttpsServer::Request> RegistrarTestFixture::requests()
{
    return s_server->requests();
}

QList<QByteArray> RegistrarTestFixture::targets()
{
    QList<QByteArray> out;
    for (const auto& r : s_server->requests())
        out.append(r.target());
    return out;
}

void RegistrarTestFixture::holdReplies()
{
    s_server->setHandler([this](const FakeHttpsServer::Request&) {
        std::unique_lock lock(m_holdMutex);
        // Ends on release or after 20 seconds; the reply is the same either way. Nothing sets
        // m_released back, so a test can hold replies only once.
        m_held.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
        return FakeHttpsServer::Reply{200, "[]"};
    });
}

void RegistrarTestFixture::release()
{
    std::lock_guard lock(m_holdMutex);
    // Changed under the mutex, so a waiter cannot miss it between its check and its sleep.
    m_released = true;
    m_held.notify_all();
}

QString RegistrarTestFixture::queryValue(const FakeHttpsServer::Request& request, const char* name)
{
    const QByteArray target = request.target();
    // Without a question mark indexOf gives -1, and the whole target is parsed as a query.
    const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
    return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}
