/*
 * Tests the whois lookup for IP addresses with all its servers on the loopback. A dnsmasq holds
 * the TXT records for origin and AS name, and small whois servers on separate 127.0.0.x addresses
 * play the registries. Most tests fill a lookup, run IpWhoisThreadProc on it in the test's own
 * thread and read the code, server and reply from the same object. The last test goes through
 * StartIpWhoisLookup instead and receives the result as a message, which needs the event loop to
 * run.
 */
#include "DnsmasqServer.h"
#include "WhoisTestServer.h"

#include "lookup/CompanyProfileStore.h"
#include "lookup/IpWhois.h"
#include "lookup/JobThread.h"
#include "platform/ProfileStore.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"
#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

const QString kIpWhoisRegistry = QStringLiteral("127.0.0.61");
const QString kRegional = QStringLiteral("127.0.0.62");
const QString kSeparator = QStringLiteral("\n--\n");

// A file that cannot be opened gives an empty array, not a test failure of its own.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/lookup-net/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Reads a "ReferralServer:" line the way the registry's replies are read:
/// the scheme dropped, a port after ":".
QString readReferral(const QString& reply, const QString&, int& port, QString&)
{
    const qsizetype at = reply.indexOf(QStringLiteral("ReferralServer:"));
    if (at < 0)
        return QString();
    QString line = reply.mid(at + 15).section(u'\n', 0, 0).trimmed();
    line.remove(QStringLiteral("rwhois://"));
    line.remove(QStringLiteral("whois://"));
    if (line.contains(u':')) {
        port = line.section(u':', 1).toInt();
        line = line.section(u':', 0, 0);
    }
    return line;
}

class IpWhoisOnLoopback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dns = new DnsmasqServer({
            QStringLiteral("--txt-record=1.2.0.192.origin.zone.test,64500 64501 | 192.0.2.0/24 "
                           "| ZZ | test | 2000-01-01"),
            QStringLiteral("--txt-record=AS64500.asn.zone.test,64500 | ZZ | test | 2000-01-01 | "
                           " EXAMPLE-NET Example Network "),
        });
    }
    static void TearDownTestSuite()
    {
        delete s_dns;
        s_dns = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_dns->isReady()) << s_dns->errorText().toStdString(); }

    // Built anew for each call, because the port of the DNS server is known only once the suite
    // has started it.
    static IpWhoisEnvironment environment()
    {
        IpWhoisEnvironment e;
        e.defaultServer = kIpWhoisRegistry;
        e.originZone = QStringLiteral("origin.zone.test");
        e.asZone = QStringLiteral("asn.zone.test");
        e.dns = {QStringLiteral("127.0.0.1"), s_dns->port()};
        e.referral = readReferral;
        e.receiveTimeoutMs = 5000;
        return e;
    }
    static IpWhoisLookup lookup(const QString& address, const QString& server, int port,
                                bool automatic)
    {
        IpWhoisLookup l;
        l.domain = address;
        l.server = server;
        l.port = port;
        l.automaticServer = automatic;
        return l;
    }

    TempProfile m_profile;
    static DnsmasqServer* s_dns;
};

DnsmasqServer* IpWhoisOnLoopback::s_dns = nullptr;

const QString kHeader = QStringLiteral("192.0.2.1\n64500 64501 | 192.0.2.0/24 | ZZ | test | "
                                       "2000-01-01\nAS: AS64500\nAS Name: EXAMPLE-NET Example "
                                       "Network\n");

TEST_F(IpWhoisOnLoopback, HeaderOfOriginAndAsNameThenTheRegistryReply)
{
    WhoisTestServer registry(kIpWhoisRegistry, 0, WhoisTestServer::reply("record\n"));
    ASSERT_TRUE(registry.isListening());
    // The port is read back from the running registry, and the second server takes the same number
    // on its own address. The cases then differ by server address and not by port.
    const int port = registry.port();
    // Another registry on the same port, asked with its own (empty) template.
    WhoisTestServer other(QStringLiteral("127.0.0.63"), registry.port(),
                          WhoisTestServer::reply("record\n"));
    ASSERT_TRUE(other.isListening());
    // The "n " before the address goes only to the environment's default server; the other one
    // gets the bare address. An address without an origin record keeps just its own line as the
    // header, and "localhost" appears in both query and header as 127.0.0.1.
    const struct
    {
        const char* what;
        QString address;
        WhoisTestServer* server;
        QString serverText;
        QByteArray query;
        QString reply;
    } cases[] = {
        {"the default server gets the \"n\" template", QStringLiteral("192.0.2.1"), &registry,
         kIpWhoisRegistry, "n 192.0.2.1\r\n", kHeader + kSeparator + QStringLiteral("record\n")},
        {"another server the lookup's own", QStringLiteral("192.0.2.1"), &other,
         QStringLiteral("127.0.0.63"), "192.0.2.1\r\n",
         kHeader + kSeparator + QStringLiteral("record\n")},
        {"no origin record", QStringLiteral("198.51.100.7"), &registry, kIpWhoisRegistry,
         "n 198.51.100.7\r\n",
         QStringLiteral("198.51.100.7\n") + kSeparator + QStringLiteral("record\n")},
        {"a host name is looked up by its address", QStringLiteral("localhost"), &registry,
         kIpWhoisRegistry, "n 127.0.0.1\r\n",
         QStringLiteral("127.0.0.1\n") + kSeparator + QStringLiteral("record\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The servers live through all cases and collect their queries, so each case checks that
        // exactly one was added and looks at the last.
        const std::size_t before = c.server->queries().size();
        IpWhoisLookup l = lookup(c.address, c.serverText, port, false);
        IpWhoisThreadProc(l, environment());
        EXPECT_EQ(l.resultCode, 10);
        EXPECT_EQ(l.reply, c.reply);
        ASSERT_EQ(c.server->queries().size(), before + 1);
        EXPECT_EQ(c.server->queries().back(), c.query);
    }
}

TEST_F(IpWhoisOnLoopback, TextsThatAreNoAddressAndFailedQueries)
{
    WhoisTestServer registry(kIpWhoisRegistry, 0, WhoisTestServer::reply("record\n"));
    ASSERT_TRUE(registry.isListening());
    const struct
    {
        QString address;
        int port;
        long long code;
        QString reply;
    } cases[] = {
        {QStringLiteral("999.1.1.1"), registry.port(), 10, QStringLiteral("Invalid IP Address")},
        {QStringLiteral("no-such-host.invalid"), registry.port(), 10,
         QStringLiteral("Invalid IP Address")},
        {QStringLiteral("192.0.2.1"), FreeLoopbackPort(SOCK_STREAM), 11, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        IpWhoisLookup l = lookup(c.address, kIpWhoisRegistry, c.port, true);
        IpWhoisThreadProc(l, environment());
        EXPECT_EQ(l.resultCode, c.code);
        EXPECT_EQ(l.reply, c.reply);
    }
    // The invalid texts have to be turned away before the registry is asked; the third case used a
    // port with no listener.
    EXPECT_TRUE(registry.queries().empty());
}

TEST_F(IpWhoisOnLoopback, AutomaticServerFollowsAWhoisReferralOnPort43)
{
    WhoisTestServer registry(kIpWhoisRegistry, 0,
                             WhoisTestServer::reply(fixture("ip-registry-referral.txt")));
    // The referral is followed only on port 43, so this server cannot take a free port. Binding a
    // port that low usually needs privileges, hence the skip below.
    WhoisTestServer regional(kRegional, 43,
                             WhoisTestServer::reply(fixture("regional-registry.txt")));
    ASSERT_TRUE(registry.isListening());
    if (!regional.isListening())
        GTEST_SKIP() << "port 43 on the loopback needs root";

    IpWhoisLookup l = lookup(QStringLiteral("192.0.2.1"), kIpWhoisRegistry, registry.port(), true);
    IpWhoisThreadProc(l, environment());
    EXPECT_EQ(l.resultCode, 10);
    // Following the referral changes the server stored in the lookup, and the second reply
    // replaces the first one instead of being added to it.
    EXPECT_EQ(l.server, kRegional);
    EXPECT_EQ(l.reply, kHeader + kSeparator + QString::fromUtf8(fixture("regional-registry.txt")));
    ASSERT_EQ(regional.queries().size(), 1u);
    // The regional server is not the default one, so it gets the address without "n ".
    EXPECT_EQ(regional.queries().front(), QByteArray("192.0.2.1\r\n"));
}

TEST_F(IpWhoisOnLoopback, ReferralsNotFollowed)
{
    // Listens during both cases, so that a referral followed to this port would show up as a
    // query.
    WhoisTestServer rwhois(kRegional, 4321, WhoisTestServer::reply("rwhois record\n"));
    ASSERT_TRUE(rwhois.isListening());
    // The first case is stopped by the referral itself, the second by the caller's choice of
    // server: it uses the same reply that is followed in the automatic test above.
    const struct
    {
        const char* what;
        const char* reply;
        bool automatic;
    } cases[] = {
        {"an rwhois referral to another port", "ip-registry-rwhois.txt", true},
        {"a server chosen by the caller", "ip-registry-referral.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray first = fixture(c.reply);
        // A new registry per case, since its reply is fixed when it is created.
        WhoisTestServer registry(kIpWhoisRegistry, 0, WhoisTestServer::reply(first));
        ASSERT_TRUE(registry.isListening());
        IpWhoisLookup l =
            lookup(QStringLiteral("192.0.2.1"), kIpWhoisRegistry, registry.port(), c.automatic);
        IpWhoisThreadProc(l, environment());
        EXPECT_EQ(l.resultCode, 10);
        // The server and reply checks cover the second case, whose referral does not lead to the
        // port watched by the other server.
        EXPECT_EQ(l.server, kIpWhoisRegistry);
        EXPECT_EQ(l.reply, kHeader + kSeparator + QString::fromUtf8(first));
    }
    EXPECT_TRUE(rwhois.queries().empty());
}

TEST(IpWhoisReferral, FollowsOnlyPlainWhoisReferralsToHostsOnPort43)
{
    const QString arin = QStringLiteral("whois.registry.test");
    // Each case varies the target or the reply against a current server on port 43. The scheme
    // counts by itself: an rwhois line is refused even when the port was read as 43. If the reply
    // has a ReferralServer line, the target must be the host it names, so a.test in the line rules
    // out b.test. Without such a line a target is accepted if it is a proper host name or an
    // address in range, which refuses "a.test;b" and 999.1.1.1.
    const struct
    {
        const char* what;
        QString reply;
        QString next;
        int port;
        bool followable;
    } cases[] = {
        {"same server, network handle", QString(), arin, 43, true},
        {"same server, another port", QString(), arin, 4321, false},
        {"whois referral", QStringLiteral("ReferralServer: whois://whois.rir.test\n"),
         QStringLiteral("whois.rir.test"), 43, true},
        {"whois referral naming port 43",
         QStringLiteral("ReferralServer: whois://whois.rir.test:43\n"),
         QStringLiteral("whois.rir.test"), 43, true},
        {"rwhois referral", QStringLiteral("ReferralServer: rwhois://rwhois.isp.test:4321\n"),
         QStringLiteral("rwhois.isp.test"), 4321, false},
        {"rwhois referral read as port 43",
         QStringLiteral("ReferralServer: rwhois://rwhois.isp.test:4321\n"),
         QStringLiteral("rwhois.isp.test"), 43, false},
        {"line names another host", QStringLiteral("ReferralServer: whois://a.test\n"),
         QStringLiteral("b.test"), 43, false},
        {"regional registry from the allocation",
         QStringLiteral("NetType: Allocated to RIPE NCC\n"), QStringLiteral("whois.ripe.test"), 43,
         true},
        {"not a host name", QString(), QStringLiteral("a.test;b"), 43, false},
        {"address out of range", QString(), QStringLiteral("999.1.1.1"), 43, false},
        {"dotted address", QString(), QStringLiteral("192.0.2.43"), 43, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsFollowableIpReferral(c.reply, arin, 43, c.next, c.port), c.followable);
    }
}

/// The frame's running list as far as the starter needs it.
class FakeRunningList final : public IpWhoisRunningList
{
public:
    // Gives the index of the first lookup for the domain, ignoring case, or -1 when there is none.
    int FindLookupByDomain(const QString& domain) const override
    {
        for (std::size_t i = 0; i < lookups.size(); ++i)
            if (lookups[i]->domain.compare(domain, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
    bool CanStartWhoisLookup(const QString&, const QString& server) const override
    {
        // Recorded before the answer, so that a refused start also shows which server was chosen.
        // The list is mutable because the interface makes this method const.
        asked.push_back(server);
        return admit;
    }
    void append(std::unique_ptr<IpWhoisLookup> lookup, std::unique_ptr<JobThread> thread) override
    {
        lookups.push_back(std::move(lookup));
        threads.push_back(std::move(thread));
    }

    bool admit = true;
    mutable QStringList asked;
    std::vector<std::unique_ptr<IpWhoisLookup>> lookups;
    // Declared after the lookups, so the threads are destroyed first, while the lookups they were
    // started for still exist.
    std::vector<std::unique_ptr<JobThread>> threads;
};

TEST_F(IpWhoisOnLoopback, StartChoosesTheServerAndReportsTheResult)
{
    WhoisTestServer registry(kIpWhoisRegistry, 0, WhoisTestServer::reply("record\n"));
    ASSERT_TRUE(registry.isListening());
    // The starter is given no port, so it has to find the registry's port in the settings stored
    // under the server's address.
    CurrentCompanyStore()->writeInt(kIpWhoisRegistry, QStringLiteral("Port"), registry.port());

    FakeRunningList running;
    WorkerHub hub;
    std::unique_ptr<IpWhoisResult> result;
    long long code = 0;
    // Set before the first start, so that no result can arrive while there is no handler for it.
    hub.setHandler(int(WorkerMessage::WhoisResult),
                   [&](long long c, std::unique_ptr<WorkerResult> payload) {
                       code = c;
                       result.reset(dynamic_cast<IpWhoisResult*>(payload.release()));
                   });

    running.admit = false;
    EXPECT_FALSE(StartIpWhoisLookup(running, QStringLiteral("192.0.2.1"), QStringLiteral("AUTO"),
                                    hub.mailbox(), environment()));
    // "AUTO" has been replaced by the default server before the list is asked, so the limit
    // applies to the real server.
    EXPECT_EQ(running.asked, QStringList{kIpWhoisRegistry});
    running.admit = true;
    ASSERT_TRUE(StartIpWhoisLookup(running, QStringLiteral("192.0.2.1"), QString(), hub.mailbox(),
                                   environment()));
    // Exactly one entry also shows that the refused start before it added nothing.
    ASSERT_EQ(running.lookups.size(), 1u);
    EXPECT_TRUE(running.lookups[0]->automaticServer);
    // The starter fills in the port from the settings. The start after this one names a different
    // server and is still refused, so it is the address alone that counts as running.
    EXPECT_EQ(running.lookups[0]->port, registry.port());
    // The same address never runs twice.
    EXPECT_FALSE(StartIpWhoisLookup(running, QStringLiteral("192.0.2.1"), kRegional, hub.mailbox(),
                                    environment()));

    QDeadlineTimer deadline(20000);
    // The handler is called from this thread's event loop, so the loop has to be run until the
    // result is there. The deadline keeps a lost message from hanging the test.
    while (!result && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(code, 10);
    // The message points back to the lookup it belongs to, which lets the receiver find the entry
    // in its running list; the values themselves travel in the result.
    EXPECT_EQ(result->job, running.lookups[0].get());
    EXPECT_EQ(result->values.server, kIpWhoisRegistry);
    EXPECT_EQ(result->values.reply, kHeader + kSeparator + QStringLiteral("record\n"));
}

} // namespace
