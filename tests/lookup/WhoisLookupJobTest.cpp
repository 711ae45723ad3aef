/*
 * Runs whole lookups against small servers on loopback addresses, from StartWhoisLookup to the
 * result that arrives through the WorkerHub. A test sets up the server table and the company
 * settings, starts a lookup, waits for its result and mostly ends it with FinishWhoisLookup. Code
 * 10 comes with a reply and code 11 with an empty one. The second fixture adds an HTTPS server
 * that stands in for the root zone site, where a lookup finds the whois server of a TLD that the
 * table does not know.
 */
#include "LookupEngineDoubles.h"
#include "RdapTestServer.h"
#include "WhoisTestServer.h"

#include "lookup/CWhoisLookup.h"
#include "lookup/CWhoisLookupArray.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/WhoisLookupJob.h"
#include "lookup/WhoisServerTable.h"
#include "platform/ProfileStore.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Delivered
{
    long long code;
    std::unique_ptr<CWhoisLookupResult> result;
};

/// Collects the whois results that reach the user-interface thread.
class WhoisJobFixture : public ::testing::Test
{
protected:
    // The handler must be in place before a lookup starts. It takes the result over from the hub
    // and keeps it in delivered, where waitForResult() finds it.
    void SetUp() override
    {
        hub.setHandler(int(WorkerMessage::WhoisResult),
                       [this](long long code, std::unique_ptr<WorkerResult> payload) {
                           delivered.push_back(
                               {code, std::unique_ptr<CWhoisLookupResult>(
                                          dynamic_cast<CWhoisLookupResult*>(payload.release()))});
                       });
    }

    bool start(const QString& domain, const QString& server,
               const WhoisLookupEnvironment& environment = {})
    {
        return StartWhoisLookup(running, domain, server, hub.mailbox(), false, false, false,
                                environment);
    }

    // Hands out the results one by one in order of arrival. The first call waits until delivered
    // holds more than 0 entries, returns entry 0 and sets handled to 1; the next waits for a
    // second entry. The reference points into the vector, so it must not be used after another
    // result has arrived. After a time-out it returns an entry without a result, which the
    // ASSERT_TRUE of the caller catches.
    const Delivered& waitForResult()
    {
        const size_t before = handled;
        EXPECT_TRUE(WaitForEvents([&] { return delivered.size() > before; }));
        static const Delivered none{0, nullptr};
        if (delivered.size() <= before)
            return none;
        handled = before + 1;
        return delivered[before];
    }

    // The section is the server name as the lookup uses it, which may also be the placeholder
    // "unknown".
    static void setServer(const QString& server, const char* key, int value)
    {
        CurrentCompanyStore()->writeInt(server, QString::fromLatin1(key), value);
    }

    // Destroyed in reverse order, so running goes first, while the hub whose mailbox its lookups
    // were given still exists.
    TempProfile profile;
    WorkerHub hub;
    std::vector<Delivered> delivered;
    size_t handled = 0;
    CWhoisLookupArray running;
};

using WhoisLookupJob = WhoisJobFixture;

} // namespace

TEST_F(WhoisLookupJob, AGivenServerIsAskedOnPort43WithThePlainQuery)
{
    const QString address = QStringLiteral("127.0.0.91");
    WhoisTestServer server(address, 43, WhoisTestServer::reply("Domain: a.com\n"));
    if (!server.isListening())
        GTEST_SKIP() << "port 43 cannot be bound here";
    // Both settings are there to be ignored. A lookup with a server named by the caller goes to
    // port 43 and sends just the name; using them would lead to port 4343 or send "-T dn a.com".
    setServer(address, "Port", 4343);
    CurrentCompanyStore()->writeString(address, QStringLiteral("Command Line"),
                                       QStringLiteral("-T dn {D}"));
    ASSERT_TRUE(start(QStringLiteral("a.com"), address));
    const Delivered& d = waitForResult();
    ASSERT_TRUE(d.result);
    EXPECT_EQ(d.code, 10);
    EXPECT_EQ(d.result->values.reply, QStringLiteral("Domain: a.com\n"));
    EXPECT_EQ(server.queries(), std::vector<QByteArray>{QByteArray("a.com\r\n")});
    EXPECT_TRUE(running.FinishWhoisLookup(d.result->job, d.result->values.server));
}

TEST_F(WhoisLookupJob, AutoTakesTheServerPortAndTemplateOfTheTld)
{
    const QString address = QStringLiteral("127.0.0.92");
    // Port 0 lets the system choose a free port, which is then stored as the port of this server.
    WhoisTestServer server(address, 0, WhoisTestServer::reply("found\n"));
    ASSERT_TRUE(server.isListening());
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zza"), address);
    setServer(address, "Port", server.port());
    CurrentCompanyStore()->writeString(address, QStringLiteral("Command Line"),
                                       QStringLiteral("domain {D}"));
    ASSERT_TRUE(start(QStringLiteral("x.zza"), QStringLiteral("AUTO")));
    // The list already holds the resolved address and not the word AUTO, before any result has
    // come in.
    EXPECT_EQ(running.serverAt(0), address);
    const Delivered& d = waitForResult();
    ASSERT_TRUE(d.result);
    EXPECT_EQ(d.code, 10);
    EXPECT_EQ(d.result->values.port, server.port());
    EXPECT_EQ(server.queries(), std::vector<QByteArray>{QByteArray("domain x.zza\r\n")});
}

TEST_F(WhoisLookupJob, AFailedQueryReports11WithAnEmptyReply)
{
    const QString address = QStringLiteral("127.0.0.93");
    // The connection is reset without a byte sent, so the query fails after the connection was
    // made.
    WhoisTestServer server(address, 0, WhoisTestServer::replyThenReset(QByteArray()));
    ASSERT_TRUE(server.isListening());
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zzb"), address);
    setServer(address, "Port", server.port());
    // An empty server name works like AUTO: the server is taken from the table by the TLD.
    ASSERT_TRUE(start(QStringLiteral("x.zzb"), QString()));
    const Delivered& d = waitForResult();
    ASSERT_TRUE(d.result);
    EXPECT_EQ(d.code, 11);
    EXPECT_TRUE(d.result->values.reply.isEmpty());
}

class RootZoneDiscovery : public WhoisJobFixture
{
protected:
    // One HTTPS server serves the whole suite. A failure to start is only noted here, and SetUp()
    // then fails each test with the reason. SSL_CERT_FILE makes the TLS library accept the
    // certificate of the test server, so it has to be set before the first page is fetched.
    static void SetUpTestSuite()
    {
        s_server = new RdapTestServer;
        QString error;
        if (!s_server->start(&error))
            s_error = error;
        else
            qputenv("SSL_CERT_FILE", s_server->caFile().toLocal8Bit());
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
        qunsetenv("SSL_CERT_FILE");
    }
    void SetUp() override
    {
        if (!s_error.isEmpty())
            GTEST_FAIL() << s_error.toStdString();
        WhoisJobFixture::SetUp();
        // The base address ends in "/rdap"; dropping these 5 characters leaves the root of the
        // site.
        environment.rootZoneSite = s_server->base().chopped(int(qstrlen("/rdap")));
        environment.rootZoneTimeoutMs = 20000;
    }

    WhoisLookupEnvironment environment;
    static RdapTestServer* s_server;
    static QString s_error;
};

RdapTestServer* RootZoneDiscovery::s_server = nullptr;
QString RootZoneDiscovery::s_error;

TEST_F(RootZoneDiscovery, TheServerNamedOnThePageIsStoredAndAskedAtOnce)
{
    const QString address = QStringLiteral("127.0.0.94");
    WhoisTestServer server(address, 0, WhoisTestServer::reply("zzq record\n"));
    ASSERT_TRUE(server.isListening());
    auto table = WhoisServerTable::current();
    // Makes sure that the table has no server for this TLD, as otherwise no page would be fetched.
    ASSERT_EQ(table->GetWhoisServerForDomain(QStringLiteral("x.zzq")), QStringLiteral("unknown"));
    // The port of the placeholder is the one the lookup was prepared with.
    setServer(QStringLiteral("unknown"), "Port", server.port());

    ASSERT_TRUE(start(QStringLiteral("x.zzq"), QStringLiteral("auto"), environment));
    const Delivered& d = waitForResult();
    ASSERT_TRUE(d.result);
    EXPECT_EQ(d.code, 10);
    EXPECT_EQ(d.result->values.server, address);
    EXPECT_EQ(d.result->values.reply, QStringLiteral("zzq record\n"));
    // Asks for another domain of the same TLD, to show that the server was stored for the TLD and
    // not for x.zzq alone.
    EXPECT_EQ(table->GetWhoisServerForDomain(QStringLiteral("y.zzq")), address);

    // The stamp goes to the server that answered.
    EXPECT_TRUE(running.FinishWhoisLookup(d.result->job, d.result->values.server));
    EXPECT_TRUE(running.throttle().GetHostLastAccess(address).has_value());
}

TEST_F(RootZoneDiscovery, APageCutByTheTimeOutStillNamesTheServer)
{
    const QString address = QStringLiteral("127.0.0.96");
    WhoisTestServer server(address, 0, WhoisTestServer::reply("zzt record\n"));
    ASSERT_TRUE(server.isListening());
    setServer(QStringLiteral("unknown"), "Port", server.port());
    // Replaces the 20000 ms of SetUp(), so that the wait for the page ends early. The server name
    // must then come from the part that has arrived.
    environment.rootZoneTimeoutMs = 1500;

    ASSERT_TRUE(start(QStringLiteral("x.zzt"), QStringLiteral("auto"), environment));
    const Delivered& d = waitForResult();
    ASSERT_TRUE(d.result);
    EXPECT_EQ(d.code, 10);
    EXPECT_EQ(d.result->values.server, address);
    EXPECT_EQ(d.result->values.reply, QStringLiteral("zzt record\n"));
    running.FinishWhoisLookup(d.result->job, d.result->values.server);
}

TEST_F(RootZoneDiscovery, NoHostOnThePageStoresNothingAndNoPageAsksNobody)
{
    // Listens on the port stored for the placeholder, so a query sent by mistake would be recorded
    // here.
    WhoisTestServer unknown(QStringLiteral("127.0.0.95"), 0,
                            WhoisTestServer::reply("should not be asked\n"));
    ASSERT_TRUE(unknown.isListening());
    setServer(QStringLiteral("unknown"), "Port", unknown.port());
    // All three lookups run under the same placeholder name, and an interval above zero could hold
    // back the second and the third.
    setServer(QStringLiteral("unknown"), "Interval (secs)", 0);
    auto table = WhoisServerTable::current();
    struct Case
    {
        const char* domain;
        const char* tld;
    };
    // zzr's page names a text with a command in it; zzs has no page.
    for (const Case& c : {Case{"x.zzr", "zzr"}, Case{"x.zzs", "zzs"}, Case{"nodot", ""}}) {
        SCOPED_TRACE(c.domain);
        ASSERT_TRUE(start(QString::fromLatin1(c.domain), QString(), environment));
        const Delivered& d = waitForResult();
        ASSERT_TRUE(d.result);
        EXPECT_EQ(d.code, 11);
        EXPECT_TRUE(d.result->values.reply.isEmpty());
        // "nodot" has no TLD to look for, so only the other two cases check that nothing was added
        // to the table.
        if (*c.tld) {
            EXPECT_EQ(table->FindTldIndex(QString::fromLatin1(c.tld)), -1);
        }
        // Ends the lookup before the next round starts one for the same placeholder.
        running.FinishWhoisLookup(d.result->job);
    }
    EXPECT_TRUE(unknown.queries().empty());
}
