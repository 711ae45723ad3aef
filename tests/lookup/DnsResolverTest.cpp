/*
 * Checks the DNS functions of lookup/DnsResolver.h against peers on the loopback address and
 * against the system's own resolver. The fixture's tests share one dnsmasq process; before each
 * test the fixture checks that it answers and puts its port into the options the queries use. The
 * other tests use a silent in-process peer, a port with no listener, or no test server. A query
 * reports 0 or an errno value and fills two lists, so the tests check the code and the lists
 * separately.
 */
#include "DnsmasqServer.h"
#include "FakeDnsServer.h"

#include "lookup/DnsResolver.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/socket.h>

namespace {

class DnsResolverOnDnsmasq : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The records are fixed for the whole suite, so the tests only read from the server. The
        // last host record is stored in its ASCII form, so a query for the name with "ü" has to
        // reach the server in that spelling to find 192.0.2.44.
        s_dnsResolverServer = new DnsmasqServer({
            QStringLiteral("--host-record=h.zone.test,192.0.2.20"),
            QStringLiteral("--host-record=multi.zone.test,192.0.2.31"),
            QStringLiteral("--host-record=multi.zone.test,192.0.2.32"),
            QStringLiteral("--cname=alias.zone.test,h.zone.test"),
            QStringLiteral("--host-record=xn--bcher-kva.zone.test,192.0.2.44"),
        });
    }
    static void TearDownTestSuite()
    {
        delete s_dnsResolverServer;
        s_dnsResolverServer = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test queries a server
        // that never came up.
        ASSERT_TRUE(s_dnsResolverServer->isReady())
            << s_dnsResolverServer->errorText().toStdString();
        m_options.port = s_dnsResolverServer->port();
    }

    int query(const QString& name, QStringList& addresses, QStringList& nameServers)
    {
        return QueryDnsServer(name, QStringLiteral("127.0.0.1"), addresses, nameServers, m_options);
    }

    static DnsmasqServer* s_dnsResolverServer;
    DnsQueryOptions m_options;
};

DnsmasqServer* DnsResolverOnDnsmasq::s_dnsResolverServer = nullptr;

TEST_F(DnsResolverOnDnsmasq, AnswersAddressCnameAndMissingNames)
{
    // The upper-case name must find the same record as the lower-case one, and the alias must give
    // the address of its target, not the target's name.
    const struct
    {
        QString name;
        QStringList addresses;
    } cases[] = {
        {QStringLiteral("h.zone.test"), {QStringLiteral("192.0.2.20")}},
        {QStringLiteral("H.Zone.TEST"), {QStringLiteral("192.0.2.20")}},
        {QStringLiteral("alias.zone.test"), {QStringLiteral("192.0.2.20")}},
        {QStringLiteral("missing.zone.test"), {}},
        {QStringLiteral("b\u00fccher.zone.test"), {QStringLiteral("192.0.2.44")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Fresh lists for each case, so that an address left from the case before cannot satisfy
        // the comparison.
        QStringList addresses;
        QStringList nameServers;
        // The missing name is expected to give 0 as well: the code says that the exchange worked,
        // and only the empty address list says that the name has no address.
        EXPECT_EQ(query(c.name, addresses, nameServers), 0);
        EXPECT_EQ(addresses, c.addresses);
        // An authoritative answer names the zone's server in its authority
        // section; a missing name has the zone's SOA there instead.
        EXPECT_EQ(nameServers, c.addresses.isEmpty()
                                   ? QStringList()
                                   : QStringList{QStringLiteral("ns1.example.test")});
        // ResolveIpv4 reduces the same answer to one text, the first address or "-" when there is
        // none.
        EXPECT_EQ(ResolveIpv4(c.name, QStringLiteral("127.0.0.1"), m_options),
                  c.addresses.isEmpty() ? QStringLiteral("-") : c.addresses.first());
    }
}

TEST_F(DnsResolverOnDnsmasq, ReturnsEveryAddressOfAName)
{
    QStringList addresses;
    QStringList nameServers;
    ASSERT_EQ(query(QStringLiteral("multi.zone.test"), addresses, nameServers), 0);
    // The order of address records in a reply carries no meaning, so the list is sorted before it
    // is compared.
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{QStringLiteral("192.0.2.31"), QStringLiteral("192.0.2.32")}));
}

TEST_F(DnsResolverOnDnsmasq, ListsTheNameServersOfAZone)
{
    // The list starts with an entry to show that found servers are appended. The result is the
    // length of the whole list, not the number added: "kept" plus ns1.example.test gives 2, and
    // the zone that adds nothing gives 2 again.
    QStringList list{QStringLiteral("kept")};
    EXPECT_EQ(
        ListNameServers(QStringLiteral("Zone.Test"), list, QStringLiteral("127.0.0.1"), m_options),
        2);
    EXPECT_EQ(list, (QStringList{QStringLiteral("kept"), QStringLiteral("ns1.example.test")}));
    EXPECT_EQ(ListNameServers(QStringLiteral("outside.example"), list, QStringLiteral("127.0.0.1"),
                              m_options),
              2);
}

TEST(DnsResolver, GivesUpOnASilentServerAtItsDeadline)
{
    // The peer takes the query and returns no datagram, so only the 300 ms limit can end the wait.
    // Receiving the query also ends the peer's thread, so its destructor does not sit out its own
    // longer wait.
    FakeDnsServer silent([](const QByteArray&) { return std::vector<FakeDnsServer::Datagram>{}; });
    DnsQueryOptions options;
    options.port = silent.port();
    options.timeoutMs = 300;
    QStringList addresses;
    QStringList nameServers;
    EXPECT_EQ(QueryDnsServer(QStringLiteral("a.test"), QStringLiteral("127.0.0.1"), addresses,
                             nameServers, options),
              ETIMEDOUT);
    // Where nobody listens at all, the kernel reports the refusal.
    options.port = FreeLoopbackPort(SOCK_DGRAM);
    // The refusal gives the same "-" as a name without an address; a caller that needs the reason
    // has to use QueryDnsServer.
    EXPECT_EQ(ResolveIpv4(QStringLiteral("a.test"), QStringLiteral("127.0.0.1"), options),
              QStringLiteral("-"));
}

TEST(DnsResolver, StopsWaitingWhenCancelled)
{
    // The flag is set before the call, so the query has to notice it without any event from the
    // network. The options hold only its address, so the flag must outlive the query.
    std::atomic<bool> cancel{true};
    DnsQueryOptions options;
    options.port = FreeLoopbackPort(SOCK_DGRAM);
    options.cancel = &cancel;
    QStringList addresses;
    QStringList nameServers;
    EXPECT_EQ(QueryDnsServer(QStringLiteral("a.test"), QStringLiteral("127.0.0.1"), addresses,
                             nameServers, options),
              ECANCELED);
}

TEST(DnsResolver, TellsDottedAddressTexts)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {
        {"10.0.0.1", true},
        {"1.2.3", false},
        {"999.1.1.1", true},
        {"1.2.3.4.", false},
        {"1234567890.1.1.1", false},
        {"1.2.3.a", false},
        {"1..2.3", true},
        {"...1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsIpv4Text(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(DnsResolver, ResolvesThroughTheSystem)
{
    // A failed lookup must leave the output as it was, which the preset text makes visible.
    QString address = QStringLiteral("unchanged");
    EXPECT_FALSE(ResolveWithSystem(QStringLiteral("no-such-host.invalid"), address));
    EXPECT_EQ(address, QStringLiteral("unchanged"));
    ASSERT_TRUE(ResolveWithSystem(QStringLiteral("LOCALHOST"), address));
    EXPECT_TRUE(address.startsWith(QStringLiteral("127."))) << address.toStdString();
    ASSERT_TRUE(ResolveWithSystem(QStringLiteral("127.000.000.9"), address));
    EXPECT_EQ(address, QStringLiteral("127.0.0.9"));
    EXPECT_EQ(ResolveIpv4(QStringLiteral("127.0.0.3"), QString()), QStringLiteral("127.0.0.3"));

    QString host;
    ASSERT_TRUE(ReverseLookupIpv4(QStringLiteral("127.0.0.1"), host));
    EXPECT_FALSE(host.isEmpty());
    EXPECT_FALSE(ReverseLookupIpv4(QStringLiteral("not an address"), host));
}

TEST(DnsResolver, ListsOnlyIpv4SystemNameServers)
{
    // Unlike ListNameServers, this call has to replace the list: a leftover "stale" would fail the
    // address check below. A machine with no IPv4 name server passes with a count of 0.
    QStringList list{QStringLiteral("stale")};
    const int count = GetSystemNameServers(list);
    EXPECT_EQ(count, list.size());
    for (const QString& server : list)
        EXPECT_TRUE(IsIpv4Text(server)) << server.toStdString();
}

} // namespace
