/*
 * Tests the DNS check of a domain and its host prefixes, the lists that hold running network jobs,
 * and the choice of the DNS server. A started check is entered in the job lists, does its work in
 * the background and posts its result through the hub's mailbox; the handler runs when the test
 * processes events, and the job stays listed until it is freed or the lists are shut down. Most
 * checks ask a dnsmasq server shared by the suite, while the cancel test uses a fake server that
 * stays silent.
 */
#include "DnsmasqServer.h"
#include "FakeDnsServer.h"

#include "lookup/DnsCheck.h"
#include "lookup/DnsCheckJob.h"
#include "lookup/DnsResolver.h"
#include "lookup/JobThread.h"
#include "lookup/NetworkJobLists.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"
#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

// Placeholder the check puts where an address or a reverse name was not found, so that the result
// lists keep one entry per host.
const QString kDnsCheckDash = QStringLiteral("-");

// Posted results reach their handler through the event loop of the calling thread, so waiting has
// to process events instead of sleeping. The condition is evaluated once more after the loop, so
// it must be repeatable; 20 seconds bound a test that fails.
bool pumpUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

class DnsCheckOnDnsmasq : public ::testing::Test
{
protected:
    // The records leave bare.zone.test itself without an address and give one to its www host,
    // while both.zone.test and its www host have different addresses. The cases below depend on
    // this.
    static void SetUpTestSuite()
    {
        s_dnsCheckServer =
            new DnsmasqServer({QStringLiteral("--host-record=www.bare.zone.test,127.0.0.1"),
                               QStringLiteral("--host-record=both.zone.test,127.0.0.1"),
                               QStringLiteral("--host-record=www.both.zone.test,192.0.2.7")});
    }
    static void TearDownTestSuite()
    {
        delete s_dnsCheckServer;
        s_dnsCheckServer = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests do not query a
        // server that never came up.
        ASSERT_TRUE(s_dnsCheckServer->isReady()) << s_dnsCheckServer->errorText().toStdString();
    }

    DnsCheckJob job(const QString& domain, const QStringList& prefixes) const
    {
        DnsCheckJob j;
        j.domain = domain;
        j.dnsServer = QStringLiteral("127.0.0.1");
        j.dnsPort = s_dnsCheckServer->port();
        // The empty first prefix stands for the domain itself. One prefix "www" therefore gives
        // two entries in the result lists: the domain at index 0 and the www host at index 1.
        j.hostPrefixes = QStringList{QString()} + prefixes;
        return j;
    }

    static DnsmasqServer* s_dnsCheckServer;
};

DnsmasqServer* DnsCheckOnDnsmasq::s_dnsCheckServer = nullptr;

TEST_F(DnsCheckOnDnsmasq, ResolvesTheDomainAndEachHostWithReverseNames)
{
    QString localName;
    ASSERT_TRUE(ReverseLookupIpv4(QStringLiteral("127.0.0.1"), localName));
    const struct
    {
        const char* what;
        QString domain;
        QStringList prefixes;
        QStringList addresses;
        QStringList reverseNames;
    } cases[] = {
        {"only www resolves",
         QStringLiteral("bare.zone.test"),
         {QStringLiteral("www")},
         {kDnsCheckDash, QStringLiteral("127.0.0.1")},
         {kDnsCheckDash, localName}},
        {"prefix with dot and spaces",
         QStringLiteral("bare.zone.test"),
         {QStringLiteral(" www.\t")},
         {kDnsCheckDash, QStringLiteral("127.0.0.1")},
         {kDnsCheckDash, localName}},
        {"address without reverse name",
         QStringLiteral("both.zone.test"),
         {QStringLiteral("www")},
         {QStringLiteral("127.0.0.1"), QStringLiteral("192.0.2.7")},
         {localName, kDnsCheckDash}},
        {"nothing resolves",
         QStringLiteral("gone.zone.test"),
         {QStringLiteral("www"), QStringLiteral("mail")},
         {kDnsCheckDash, kDnsCheckDash, kDnsCheckDash},
         {kDnsCheckDash, kDnsCheckDash, kDnsCheckDash}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DnsCheckJob j = job(c.domain, c.prefixes);
        // Called directly on the test's own thread, the check fills the job in place, and the
        // results can be read without lists, hub or event loop.
        DnsCheckThread(j);
        EXPECT_EQ(j.addresses, c.addresses);
        EXPECT_EQ(j.reverseNames, c.reverseNames);
        EXPECT_TRUE(j.nameServers.isEmpty());
    }
}

TEST_F(DnsCheckOnDnsmasq, PostsItsResultAndIsFreedByTheHandler)
{
    NetworkJobLists lists;
    WorkerHub hub;
    std::unique_ptr<DnsCheckResult> received;
    long long receivedCode = 0;
    hub.setHandler(int(WorkerMessage::DnsResult),
                   [&](long long code, std::unique_ptr<WorkerResult> r) {
                       receivedCode = code;
                       // Ownership passes from the base pointer to the typed one. A result of
                       // another type would leave it null, and the wait below would run out.
                       received.reset(dynamic_cast<DnsCheckResult*>(r.release()));
                   });

    ASSERT_TRUE(StartDnsCheck(QStringLiteral("bare.zone.test"), {QStringLiteral("www")},
                              QStringLiteral("127.0.0.1"), false, hub.mailbox(), lists,
                              s_dnsCheckServer->port()));
    // A job leaves the list when it is freed, not when its work ends, so these two checks hold
    // however fast the worker is.
    EXPECT_TRUE(lists.IsAnyNetworkJobRunning());
    EXPECT_EQ(lists.count(NetworkJobList::DnsChecks), 1);
    ASSERT_TRUE(pumpUntil([&] { return received != nullptr; }));

    EXPECT_EQ(receivedCode, kDnsCheckResultCode);
    EXPECT_EQ(received->values.domain, QStringLiteral("bare.zone.test"));
    EXPECT_EQ(received->values.hostPrefixes, (QStringList{QString(), QStringLiteral("www")}));
    EXPECT_EQ(received->values.addresses,
              (QStringList{kDnsCheckDash, QStringLiteral("127.0.0.1")}));
    EXPECT_TRUE(lists.contains(received->job));
    // The first call destroys the job. After that the pointer serves merely as a key to look up,
    // so a second call finds nothing and returns false, as does a null pointer.
    EXPECT_TRUE(lists.FreeNetworkJob(received->job));
    EXPECT_FALSE(lists.FreeNetworkJob(received->job));
    EXPECT_FALSE(lists.FreeNetworkJob(nullptr));
    EXPECT_FALSE(lists.IsAnyNetworkJobRunning());
}

TEST_F(DnsCheckOnDnsmasq, RefusesAStartOverTheLimitOfRunningChecks)
{
    NetworkJobLists lists;
    // Without a mailbox the jobs stay listed, as when no window took them.
    for (int i = 0; i < kMaxRunningDnsChecks; ++i)
        ASSERT_TRUE(StartDnsCheck(QStringLiteral("bare.zone.test"), {}, QStringLiteral("127.0.0.1"),
                                  false, nullptr, lists, s_dnsCheckServer->port()));
    // Finished jobs still count because nothing has freed them, which makes the refusal
    // independent of how quickly the earlier checks ended. The refused start must not add an entry
    // either, as the count after it shows.
    EXPECT_FALSE(StartDnsCheck(QStringLiteral("bare.zone.test"), {}, QStringLiteral("127.0.0.1"),
                               false, nullptr, lists, s_dnsCheckServer->port()));
    EXPECT_EQ(lists.count(NetworkJobList::DnsChecks), kMaxRunningDnsChecks);
    EXPECT_TRUE(lists.shutDown(std::chrono::seconds(10)));
    EXPECT_FALSE(lists.IsAnyNetworkJobRunning());
}

TEST(DnsCheck, ShutDownCancelsAWaitingCheckAndDeliversNothing)
{
    // An empty list of datagrams means no reply, so the check is still waiting when the shutdown
    // begins.
    FakeDnsServer silent([](const QByteArray&) { return std::vector<FakeDnsServer::Datagram>{}; });
    NetworkJobLists lists;
    WorkerHub hub;
    int delivered = 0;
    hub.setHandler(int(WorkerMessage::DnsResult),
                   [&](long long, std::unique_ptr<WorkerResult>) { ++delivered; });
    ASSERT_TRUE(StartDnsCheck(QStringLiteral("slow.test"), {QStringLiteral("www")},
                              QStringLiteral("127.0.0.1"), false, hub.mailbox(), lists,
                              silent.port()));

    // The 8-second wait for the reply ends at the cancel, before the join gives up.
    EXPECT_TRUE(lists.shutDown(std::chrono::seconds(5)));
    EXPECT_FALSE(lists.IsAnyNetworkJobRunning());
    // A result posted before the shutdown would be delivered by this call. Without it the count
    // would stay 0 even if something had been queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

TEST(NetworkJobLists, FreesOnlyJobsItHolds)
{
    NetworkJobLists lists;
    struct Record
    {
        QString text;
    };
    // The list takes ownership and hands back the plain pointer, which is the key for freeing the
    // job later.
    auto* listed = lists.add(NetworkJobList::MxChecks, std::make_unique<Record>(), nullptr);
    Record stranger;
    // This object lives on the stack and was never added, so its address must be looked up and
    // refused; deleting it would be undefined behaviour.
    EXPECT_FALSE(lists.FreeNetworkJob(&stranger));
    EXPECT_TRUE(lists.IsAnyNetworkJobRunning());
    EXPECT_TRUE(lists.FreeNetworkJob(listed));
    EXPECT_FALSE(lists.IsAnyNetworkJobRunning());
}

TEST(DnsCheck, ChoosesTheServerFromTheSettings)
{
    TempProfile profile;
    const QString settings = QStringLiteral("Settings");
    const QString key = QStringLiteral("External DNS IP (IPv4)");
    WriteProfileString(settings, key, QStringLiteral("192.0.2.53"));
    // An address is stored but the switch for using it is not set, so the address is ignored and
    // the empty string is returned.
    EXPECT_EQ(ChooseDnsCheckServer(), QString()); // the system resolver

    WriteProfileInt(settings, QStringLiteral("Use External DNS for IP Check"), 1);
    EXPECT_EQ(ChooseDnsCheckServer(), QStringLiteral("192.0.2.53"));

    // With the switch on and no address, the first system name server is taken, or the default
    // resolver if there is none. The expected value is worked out in the same way because it
    // differs between machines.
    WriteProfileString(settings, key, QString());
    QStringList system;
    const QString expected = GetSystemNameServers(system) > 0
                                 ? system.first()
                                 : QString::fromUtf16(kDnsCheckDefaultResolver);
    EXPECT_EQ(ChooseDnsCheckServer(), expected);
    EXPECT_EQ(GetProfileString(settings, key), expected); // kept for later checks
}

} // namespace
