/*
 * Exercises the ping test from the choice of an ICMP socket up to the list of running jobs. The
 * tests of the ping itself pass in a socket opener, so a refusal by the system can be played out
 * whatever rights the process has. Some call PingTestThread directly and read what Reports has
 * collected once it returns. The last one goes through StartPingTest and a WorkerHub, where the
 * results arrive only while the test processes events.
 */
#include "lookup/CNetworkTests.h"
#include "lookup/DnsResolver.h"
#include "lookup/IcmpEcho.h"
#include "lookup/NetworkJobLists.h"
#include "lookup/PingTest.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Stands for the address and the name of an echo that failed although the host resolved; a host
// that does not resolve leaves empty strings instead.
const QString kDash = QStringLiteral("-");

int refuseAll(int)
{
    // An opener reports failure as socket() does, with -1 and the cause in errno.
    errno = EPERM;
    return -1;
}

/// The system as an ordinary user without ping rights sees it: datagram
/// sockets refused, raw ones as the process may (root here).
int refuseDatagram(int socketType)
{
    if (socketType == SOCK_DGRAM) {
        errno = EACCES;
        return -1;
    }
    return ::socket(AF_INET, socketType | SOCK_CLOEXEC, IPPROTO_ICMP);
}

/// Stand-ins that only say which kind they allow.
int allowAnyAsUdp(int)
{
    // A UDP socket needs no special rights, so the choice between socket types can be tested as
    // any user; the type asked for is ignored.
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

// The refused datagram request forces the second attempt, with SOCK_RAW, which then succeeds.
int allowOnlyRawAsUdp(int socketType)
{
    return socketType == SOCK_RAW ? allowAnyAsUdp(socketType) : refuseAll(socketType);
}

// Asks through the same opener as the loopback test, so the answer holds for the socket that test
// will need.
bool rawSocketsAllowed()
{
    const int fd = refuseDatagram(SOCK_RAW);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Keeps a copy of the state at each report, so later changes to the test object do not alter
// earlier entries. The list is locked only while it is appended to; count() and the direct reads
// of it take no lock and belong after PingTestThread has returned.
struct Reports
{
    std::mutex mutex;
    std::vector<std::pair<long long, CNetworkTests>> list;

    // The returned function holds a pointer to this object, which therefore has to outlive the
    // ping run.
    PingReport reporter()
    {
        return [this](long long code, const CNetworkTests& state) {
            std::lock_guard lock(mutex);
            list.emplace_back(code, state);
        };
    }
    int count(long long code)
    {
        return int(std::count_if(list.begin(), list.end(),
                                 [code](const auto& r) { return r.first == code; }));
    }
};

TEST(IcmpEcho, LoadTakesTheDatagramSocketElseTheRawOneElseNone)
{
    const struct
    {
        const char* what;
        IcmpFunctions::SocketOpener opener;
        // The type expected in the table, 0 when no socket could be opened; the other three
        // expectations are derived from it.
        int socketType;
    } cases[] = {
        {"datagram allowed", allowAnyAsUdp, SOCK_DGRAM},
        {"only raw allowed", allowOnlyRawAsUdp, SOCK_RAW},
        {"nothing allowed", refuseAll, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IcmpFunctions table;
        EXPECT_EQ(LoadIcmpFunctions(table, c.opener), c.socketType != 0);
        EXPECT_EQ(table.socketType, c.socketType);
        EXPECT_EQ(table.isEmpty(), c.socketType == 0);
        EXPECT_EQ(table.failure.isEmpty(), c.socketType != 0);
    }
    // A table that was never loaded has no functions to call, which shows as ENOSYS in the reply.
    IcmpEchoReply reply;
    EXPECT_FALSE(SendIcmpEcho(QStringLiteral("127.0.0.1"), IcmpFunctions(), reply, 30));
    EXPECT_EQ(reply.status, ENOSYS);
}

TEST(PingTest, EchoesOfTheLoopbackAddressOverARawSocket)
{
    if (!rawSocketsAllowed())
        GTEST_SKIP() << "raw ICMP sockets need root or CAP_NET_RAW";
    // The name of the loopback address depends on the machine, so the expected one comes from the
    // same kind of lookup.
    QString localName;
    ReverseLookupIpv4(QStringLiteral("127.0.0.1"), localName);
    CNetworkTests test;
    test.host = QStringLiteral("127.0.0.1");
    Reports reports;
    PingTestThread(test, reports.reporter(), refuseDatagram);

    EXPECT_EQ(test.resolvedAddress, QStringLiteral("127.0.0.1"));
    // Stops the test here on a wrong size, as the loop below indexes all three slots.
    ASSERT_EQ(test.addresses.size(), 3);
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(test.addresses[i], QStringLiteral("127.0.0.1"));
        EXPECT_EQ(test.names[i], localName);
        EXPECT_GE(test.responseTimes[i], 0);
    }
    EXPECT_TRUE(test.unavailableReason.isEmpty());
    EXPECT_EQ(reports.count(kPingEchoCode), 3);
    ASSERT_EQ(reports.count(kPingDoneCode), 1);
    EXPECT_EQ(reports.list.back().first, kPingDoneCode);
}

TEST(PingTest, WithoutAnyIcmpSocketEachEchoFailsAndTheReasonIsGivenOnce)
{
    CNetworkTests test;
    test.host = QStringLiteral("127.0.0.1");
    Reports reports;
    PingTestThread(test, reports.reporter(), refuseAll);

    EXPECT_EQ(test.addresses, QStringList(3, kDash));
    EXPECT_EQ(test.names, QStringList(3, kDash));
    EXPECT_EQ(test.responseTimes, QList<qint32>(3, -1));
    EXPECT_FALSE(test.unavailableReason.isEmpty());
    // Three echo reports and the final one; only the final one carries the reason.
    ASSERT_EQ(reports.list.size(), 4u);
    for (const auto& [code, state] : reports.list)
        EXPECT_EQ(state.unavailableReason.isEmpty(), code == kPingEchoCode);
}

TEST(PingTest, AHostThatDoesNotResolveGivesOneFailedSlot)
{
    CNetworkTests test;
    // The top-level domain "invalid" is reserved and never resolves.
    test.host = QStringLiteral("no-such-host.invalid");
    Reports reports;
    PingTestThread(test, reports.reporter(), refuseAll);

    EXPECT_TRUE(test.resolvedAddress.isEmpty());
    EXPECT_EQ(test.addresses, QStringList{QString()});
    EXPECT_EQ(test.names, QStringList{QString()});
    EXPECT_EQ(test.responseTimes, QList<qint32>{-1});
    // No echo is tried without an address, so the final report is the only one.
    ASSERT_EQ(reports.list.size(), 1u);
    EXPECT_EQ(reports.list.front().first, kPingDoneCode);
}

TEST(PingTest, OnlyOneTestRunsAtATimeAndItReportsEachEcho)
{
    NetworkJobLists lists;
    WorkerHub hub;
    std::vector<long long> codes;
    const CNetworkTests* finished = nullptr;
    hub.setHandler(int(WorkerMessage::PingResult),
                   [&](long long code, std::unique_ptr<WorkerResult> payload) {
                       auto* result = dynamic_cast<PingTestResult*>(payload.get());
                       ASSERT_NE(result, nullptr);
                       EXPECT_EQ(result->values.host, QStringLiteral("127.0.0.1"));
                       codes.push_back(code);
                       // The job is given back only with the final message. From then on the
                       // pointer serves merely as a flag compared with null and must not be
                       // followed.
                       if (code == kPingDoneCode) {
                           finished = result->job;
                           EXPECT_TRUE(lists.FreeNetworkJob(result->job));
                       }
                   });
    ASSERT_TRUE(StartPingTest(QStringLiteral("127.0.0.1"), hub.mailbox(), lists, refuseAll));
    // The first job is still listed, since only the handler above frees it, so a second start is
    // refused even for another address.
    EXPECT_FALSE(StartPingTest(QStringLiteral("127.0.0.2"), hub.mailbox(), lists, refuseAll));
    EXPECT_EQ(lists.count(NetworkJobList::PingTests), 1);

    // Bounds the wait, so a lost final message fails the test instead of hanging it.
    QDeadlineTimer deadline(20000);
    while (!finished && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(codes,
              (std::vector<long long>{kPingEchoCode, kPingEchoCode, kPingEchoCode, kPingDoneCode}));
    EXPECT_EQ(lists.count(NetworkJobList::PingTests), 0);
    // The emptied list lets a new test start. With no mailbox the handler cannot free this job,
    // and shutDown still has to succeed within its 20 seconds.
    EXPECT_TRUE(StartPingTest(QStringLiteral("127.0.0.1"), nullptr, lists, refuseAll));
    EXPECT_TRUE(lists.shutDown(std::chrono::milliseconds(20000)));
}

} // namespace
