/*
 * Tests zone transfers over TCP against a server in the same process, whose answer is a function
 * given by each test. DumpZoneRecords() turns a transfer into a stamped listing, compared with a
 * stored text; ZoneTransfer is driven directly to check the error for each kind of broken reply.
 * The last test runs the listing as a background job, whose result comes back through a mailbox to
 * a handler that frees the job. ScopedUiFakes stands in for the clock, so the stamp is known
 * beforehand.
 */
#include "AxfrTestServer.h"
#include "DnsmasqServer.h"

#include "foundation/DateHelpers.h"
#include "lookup/DnsCheckJob.h"
#include "lookup/NetworkJobLists.h"
#include "lookup/ZoneDump.h"
#include "lookup/ZoneTransfer.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"
#include "support/TestFakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

using namespace TestDnsWire;

const QString kZoneDumpServer = QStringLiteral("127.0.0.1");

// A transfer begins and ends with the zone's SOA record (type 6), so this one function supplies
// both ends and they are the same byte for byte.
QByteArray zoneSoa()
{
    return record(
        "zone.example", 6,
        soa("ns1.zone.example", "hostmaster.zone.example", 2026061501, 7200, 900, 1209600, 300));
}

/// The zone in two messages, as a server may split a transfer.
void sendZone(const QByteArray& query, const AxfrTestServer::Send& send, const std::atomic<bool>&)
{
    // The opening SOA comes first, then an NS (2), an A (1) and an MX (15) record. No SOA closes
    // this message, so the client has to read on.
    send(response(query, 0,
                  {zoneSoa(), record("zone.example", 2, name("ns1.zone.example")),
                   record("ns1.zone.example", 1, a("192.0.2.53")),
                   record("zone.example", 15, mx(10, "mail.zone.example"))}));
    // The SOA after the CNAME (5) and TXT (16) records ends the transfer.
    send(response(query, 0,
                  {record("www.zone.example", 5, name("zone.example")),
                   record("zone.example", 16, txt("v=spf1 -all")), zoneSoa()}));
}

// Uses the local time of the fake clock, so the fakes must exist before the listing is made.
QString stampLine(const ScopedUiFakes& fakes)
{
    return QStringLiteral("\n\t[") + FormatDateTime(fakes.clock.local) + QStringLiteral("]\n");
}

QString golden()
{
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/lookup-net/zone-listing.txt"));
    // A file that cannot be read gives an empty text, and the comparison then fails because the
    // real listing has records.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ZoneDump, ListsTheTransferredRecordsAndStampsTheListing)
{
    ScopedUiFakes fakes;
    AxfrTestServer server(sendZone);
    ASSERT_TRUE(server.isListening());
    QString out;
    ZoneDumpOptions options;
    options.port = server.port();
    // The name is given in mixed case, while the question checked below carries it in lower case.
    EXPECT_TRUE(DumpZoneRecords(QStringLiteral("Zone.Example"), kZoneDumpServer, out, options));
    EXPECT_EQ(out, golden() + stampLine(fakes));

    // One AXFR question for the zone, asked over TCP.
    ASSERT_EQ(server.queries().size(), 1u);
    const QByteArray query = server.queries().front();
    // After the name come type 252 (AXFR) and class 1 (IN), two bytes each. The length of 4 is
    // passed because the first byte is a zero, which would otherwise end the string at once.
    EXPECT_TRUE(query.endsWith(name("zone.example") + QByteArray("\x00\xfc\x00\x01", 4)));
}

// Response code 5 means refused. The old content of the output is replaced, not added to, and the
// stamp is written for a failed transfer too.
TEST(ZoneDump, RefusedTransferGivesTheErrorLineAndTheStampOnly)
{
    ScopedUiFakes fakes;
    AxfrTestServer server([](const QByteArray& query, const AxfrTestServer::Send& send,
                             const std::atomic<bool>&) { send(response(query, 5, {})); });
    ASSERT_TRUE(server.isListening());
    QString out = QStringLiteral("earlier text");
    ZoneDumpOptions options;
    options.port = server.port();
    EXPECT_FALSE(DumpZoneRecords(QStringLiteral("zone.example"), kZoneDumpServer, out, options));
    EXPECT_EQ(out, QStringLiteral("\tServer: 127.0.0.1\n\tERROR: DNS operation refused.\n") +
                       stampLine(fakes));
}

// Each case gets a server of its own and breaks one rule, so the expected error names that rule
// and no other.
TEST(ZoneTransfer, FailsOnRepliesThatBreakTheTransfer)
{
    // At 2000 records a message, fifty messages bring the count to the limit of 100000. Each
    // record takes about 30 bytes, so that is some 3 MB and the size cap is not met first.
    const std::vector<QByteArray> manyAddresses(2000, record("h.zone.example", 1, a("192.0.2.1")));
    QByteArray bigText;
    for (int i = 0; i < 250; ++i)
        bigText += txt(QByteArray(255, 'x'));
    // 250 strings of 255 bytes, each with its length byte, make 64000 bytes, just within the 65535
    // a record can hold. About 132 such records pass 8388608 bytes, far below the record limit, so
    // here the size cap is the one met.
    const QByteArray bigRecord = record("t.zone.example", 16, bigText);
    const struct
    {
        const char* what;
        AxfrTestServer::Answer answer;
        QString error;
    } cases[] = {
        {"ends before the closing SOA",
         [](const QByteArray& q, const AxfrTestServer::Send& send, const std::atomic<bool>&) {
             // Only the opening SOA is sent, so the connection ends with the transfer still open.
             send(response(q, 0, {zoneSoa(), record("a.zone.example", 1, a("192.0.2.1"))}));
         },
         QStringLiteral("The server ended the zone transfer before its end.")},
        {"answers another query",
         [](const QByteArray& q, const AxfrTestServer::Send& send, const std::atomic<bool>&) {
             QByteArray other = q;
             // A DNS message begins with its ID, so a changed first byte gives a reply to some
             // other question. The two SOA records would otherwise form a complete, empty
             // transfer.
             other[0] = static_cast<char>(other[0] ^ 0x55);
             send(response(other, 0, {zoneSoa(), zoneSoa()}));
         },
         QStringLiteral("The server sent a reply that is not an answer.")},
        {"does not begin with the SOA",
         [](const QByteArray& q, const AxfrTestServer::Send& send, const std::atomic<bool>&) {
             send(response(q, 0, {record("a.zone.example", 1, a("192.0.2.1")), zoneSoa()}));
         },
         QStringLiteral("The zone transfer does not begin with its SOA record.")},
        {"never ends",
         [&manyAddresses](const QByteArray& q, const AxfrTestServer::Send& send,
                          const std::atomic<bool>& stop) {
             send(response(q, 0, {zoneSoa()}));
             // Up to 200 messages are on offer, well past the limit. The stop flag lets the server
             // end the loop early once the client has given up.
             for (int i = 0; i < 200 && !stop.load(); ++i)
                 send(response(q, 0, manyAddresses));
         },
         QStringLiteral("The zone transfer has more than 100000 records.")},
        {"grows past the size cap",
         [&bigRecord](const QByteArray& q, const AxfrTestServer::Send& send,
                      const std::atomic<bool>& stop) {
             send(response(q, 0, {zoneSoa()}));
             for (int i = 0; i < 200 && !stop.load(); ++i)
                 send(response(q, 0, {bigRecord}));
         },
         QStringLiteral("The zone transfer is larger than 8388608 bytes.")},
        {"name error",
         [](const QByteArray& q, const AxfrTestServer::Send& send, const std::atomic<bool>&) {
             // Response code 3 says that the name does not exist.
             send(response(q, 3, {}));
         },
         QStringLiteral("DNS name does not exist.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AxfrTestServer server(c.answer);
        ASSERT_TRUE(server.isListening());
        ZoneTransfer transfer(kZoneDumpServer, server.port());
        std::vector<DnsRecord> records;
        QString error;
        EXPECT_FALSE(transfer.run(QStringLiteral("zone.example"), records, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ZoneTransfer, ReportsAServerThatDoesNotListen)
{
    // A free port with no listener behind it, so the connection itself fails; the wording of the
    // error is left open.
    ZoneTransfer transfer(kZoneDumpServer, FreeLoopbackPort(SOCK_STREAM));
    std::vector<DnsRecord> records;
    QString error;
    EXPECT_FALSE(transfer.run(QStringLiteral("zone.example"), records, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ZoneDump, StartedListingReportsThroughTheMailboxAndLeavesItsList)
{
    ScopedUiFakes fakes;
    AxfrTestServer server(sendZone);
    ASSERT_TRUE(server.isListening());
    NetworkJobLists lists;
    WorkerHub hub;
    QString text;
    // Set before the job starts, so that its result finds a handler.
    hub.setHandler(int(WorkerMessage::ZoneResult),
                   [&](long long code, std::unique_ptr<WorkerResult> payload) {
                       EXPECT_EQ(code, kZoneDumpResultCode);
                       auto* result = dynamic_cast<DnsCheckResult*>(payload.get());
                       // Leaves only the handler, not the test. The job would then stay listed,
                       // and the loop below would run to its deadline.
                       ASSERT_NE(result, nullptr);
                       EXPECT_EQ(result->values.serverText, kZoneDumpServer);
                       text = result->values.recordText;
                       EXPECT_TRUE(lists.FreeNetworkJob(result->job));
                   });
    ASSERT_TRUE(StartZoneDump(QStringLiteral("zone.example"), kZoneDumpServer, hub.mailbox(), lists,
                              server.port()));
    // The job counts as running until the handler frees it, and no events are processed before the
    // loop below.
    EXPECT_EQ(lists.count(NetworkJobList::ZoneDumps), 1);
    QDeadlineTimer deadline(20000);
    // The handler needs this thread's events, so the loop processes them while it waits; the
    // deadline keeps a lost result from hanging the test.
    while (lists.IsAnyNetworkJobRunning() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(lists.IsAnyNetworkJobRunning());
    EXPECT_EQ(text, golden() + stampLine(fakes));
}

} // namespace
