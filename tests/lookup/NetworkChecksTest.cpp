/*
 * Checks the TXT, MX and TTL lookups against a dnsmasq server on loopback that the whole suite
 * shares. Most tests call a query function directly and compare its result. One starts the checks
 * as background jobs instead: each posts its result to the hub's mailbox, a handler takes it and
 * frees the job, and pumpUntil() runs the event loop until the job lists are empty. The last test
 * needs no server and reads the TTL options from the settings.
 */
#include "DnsmasqServer.h"

#include "lookup/DnsCheckJob.h"
#include "lookup/DnsRecords.h"
#include "lookup/MxCheck.h"
#include "lookup/NetworkJobLists.h"
#include "lookup/TtlCheck.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"
#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the event loop in steps of up to 50 ms for about 20 seconds at most. The condition is asked
// once more at the end, so one met during the last step still counts.
bool pumpUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

class NetworkChecksOnDnsmasq : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Started once for the suite. The tests only read from it, so they can share its records
        // and run in any order.
        s_server = new DnsmasqServer({
            // dnsmasq answers with the last configured exchanger first.
            QStringLiteral("--mx-host=mail.zone.test,nowhere.zone.test,20"),
            QStringLiteral("--mx-host=mail.zone.test,localhost,10"),
            QStringLiteral("--host-record=plain.zone.test,192.0.2.10"),
            QStringLiteral("--auth-ttl=4321"),
            QStringLiteral("--cname=alias.zone.test,plain.zone.test"),
            QStringLiteral("--txt-record=txt.zone.test,64500 | 192.0.2.0/24,second"),
        });
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so a server that did not
        // start is reported with its own error text.
        ASSERT_TRUE(s_server->isReady()) << s_server->errorText().toStdString();
    }
    static DnsRecordTarget target() { return {QStringLiteral("127.0.0.1"), s_server->port()}; }

    static DnsmasqServer* s_server;
};

DnsmasqServer* NetworkChecksOnDnsmasq::s_server = nullptr;

TEST_F(NetworkChecksOnDnsmasq, ReadsTxtStringsInOrder)
{
    std::vector<DnsRecord> records;
    ASSERT_EQ(
        QueryDnsRecords(QStringLiteral("txt.zone.test"), DnsRecordType::kTxt, records, target()),
        0);
    ASSERT_EQ(records.size(), 1u);
    // The comma in the server option separates two strings of one record; the spaces and the bar
    // inside the first string must come through unchanged.
    EXPECT_EQ(records[0].texts,
              QStringList({QStringLiteral("64500 | 192.0.2.0/24"), QStringLiteral("second")}));
}

TEST_F(NetworkChecksOnDnsmasq, MxCheckListsExchangersPreferencesAndAddresses)
{
    const struct
    {
        QString domain;
        QString text;
    } cases[] = {
        {QStringLiteral("mail.zone.test"),
         QStringLiteral("mail.zone.test\nlocalhost,nowhere.zone.test,\n10,20,\n127.0.0.1,-,")},
        {QStringLiteral("plain.zone.test"), QStringLiteral("plain.zone.test\n-\n-\n-")},
        {QStringLiteral("absent.zone.test"), QStringLiteral("absent.zone.test\n-\n-\n-")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain.toStdString());
        EXPECT_EQ(MxCheckThread(c.domain, target()), c.text);
    }
}

TEST_F(NetworkChecksOnDnsmasq, TtlIsTheFirstAddressRecordsOrMinusOne)
{
    const struct
    {
        QString domain;
        int ttl;
    } cases[] = {
        {QStringLiteral("plain.zone.test"), 4321},
        {QStringLiteral("alias.zone.test"), -1}, // the answer begins with the CNAME
        {QStringLiteral("absent.zone.test"), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain.toStdString());
        EXPECT_EQ(QueryAddressTtl(c.domain, target()), c.ttl);
    }
}

TEST_F(NetworkChecksOnDnsmasq, StartedChecksReportThroughTheMailboxAndLeaveTheirLists)
{
    // The handlers below hold references to these locals, so the results must be handled before
    // the test returns.
    NetworkJobLists lists;
    WorkerHub hub;
    QString mxText;
    const MxCheckJob* mxJob = nullptr;
    int ttl = 0;
    const DnsCheckJob* ttlJob = nullptr;
    hub.setHandler(int(WorkerMessage::MxResult),
                   [&](long long code, std::unique_ptr<WorkerResult> payload) {
                       EXPECT_EQ(code, kMxCheckResultCode);
                       auto* result = dynamic_cast<MxCheckResult*>(payload.get());
                       // A failure here leaves only the handler, not the test. The job then stays
                       // listed and pumpUntil() runs into its deadline.
                       ASSERT_NE(result, nullptr);
                       mxText = result->text;
                       // Kept only for the null check at the end, as the job is freed on the next
                       // line.
                       mxJob = result->job;
                       EXPECT_TRUE(lists.FreeNetworkJob(result->job));
                   });
    hub.setHandler(int(WorkerMessage::TtlResult),
                   [&](long long code, std::unique_ptr<WorkerResult> payload) {
                       EXPECT_EQ(code, kTtlCheckResultCode);
                       auto* result = dynamic_cast<DnsCheckResult*>(payload.get());
                       ASSERT_NE(result, nullptr);
                       EXPECT_EQ(result->values.options, kTtlBypassCache);
                       ttl = result->values.ttl;
                       ttlJob = result->job;
                       EXPECT_TRUE(lists.FreeNetworkJob(result->job));
                   });

    ASSERT_TRUE(StartMxCheck(QStringLiteral("plain.zone.test"), hub.mailbox(), lists, target()));
    ASSERT_TRUE(StartTtlCheck(QStringLiteral("plain.zone.test"), kTtlBypassCache, hub.mailbox(),
                              lists, target()));
    // Both jobs still count as running here, even if their work is done, because only the handlers
    // free them and those run inside pumpUntil().
    EXPECT_EQ(lists.count(NetworkJobList::MxChecks), 1);
    EXPECT_EQ(lists.count(NetworkJobList::TtlChecks), 1);
    ASSERT_TRUE(pumpUntil([&] { return !lists.IsAnyNetworkJobRunning(); }));
    EXPECT_NE(mxJob, nullptr);
    EXPECT_NE(ttlJob, nullptr);
    EXPECT_EQ(mxText, QStringLiteral("plain.zone.test\n-\n-\n-"));
    EXPECT_EQ(ttl, 4321);
}

// Each setting adds its own bit, 8 or 1048576, so both together give 1048584 and turning one off
// leaves the other.
TEST(TtlCheckOptions, AddTheCacheAndResetFlagsOfTheSettings)
{
    TempProfile profile;
    const QString settings = QStringLiteral("Settings");
    EXPECT_EQ(TtlCheckOptionsFromSettings(), 0);
    WriteProfileInt(settings, QStringLiteral("Bypass Cache for TTL Lookup"), 1);
    EXPECT_EQ(TtlCheckOptionsFromSettings(), 8);
    WriteProfileInt(settings, QStringLiteral("Do not reset TTL values"), 1);
    EXPECT_EQ(TtlCheckOptionsFromSettings(), 8 + 1048576);
    WriteProfileInt(settings, QStringLiteral("Bypass Cache for TTL Lookup"), 0);
    EXPECT_EQ(TtlCheckOptionsFromSettings(), 1048576);
}

} // namespace
