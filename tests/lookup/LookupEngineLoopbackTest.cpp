/*
 * Runs a LookupEngine against whois servers listening on loopback addresses, so that queueing,
 * dispatch, worker threads and result delivery are tested together. Each test maps a made-up
 * top-level domain to its server's address and stores the server's port under that address before
 * the first tick can connect. Results travel through the hub's mailbox to the handler for
 * WhoisResult. Where lookups are to complete, that handler has to call FinishWhoisLookup, since a
 * lookup otherwise stays in the running list.
 */
#include "LookupEngineFixture.h"
#include "ParamTestName.h"
#include "WhoisTestServer.h"

#include "lookup/CWhoisLookup.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/WhoisServerTable.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

using LookupEngineOnLoopback = LookupEngineFixture;

// Each server gets two of the four domains. The first tick must get past b.zzm, whose server is
// taken by a.zzm, to start c.zzn; the second tick starts nothing; after ten seconds on the test
// clock the third starts b.zzm and d.zzn.
TEST_F(LookupEngineOnLoopback, TicksDispatchWhoisEntriesWithinEachServersLimits)
{
    struct Registry
    {
        const char* tld;
        const char* address;
    };
    const Registry registries[] = {{"zzm", "127.0.0.81"}, {"zzn", "127.0.0.82"}};
    std::vector<std::unique_ptr<WhoisTestServer>> servers;
    for (const Registry& r : registries) {
        const QString address = QString::fromLatin1(r.address);
        servers.push_back(
            std::make_unique<WhoisTestServer>(address, 0, [](int fd, const QByteArray& query) {
                // reply() returns a handler, which is called at once with this connection. The
                // query is trimmed because a whois query ends with a line break, which would
                // otherwise land inside the expected text.
                WhoisTestServer::reply("record of " + query.trimmed() + "\n")(fd, query);
            }));
        ASSERT_TRUE(servers.back()->isListening());
        WhoisServerTable::current()->SetWhoisServerForTld(QString::fromLatin1(r.tld), address);
        CurrentCompanyStore()->writeInt(address, QStringLiteral("Port"), servers.back()->port());
    }
    const QStringList domains = Names({"a.zzm", "b.zzm", "c.zzn", "d.zzn"});
    document.addDomains(domains);

    WorkerHub hub;
    LookupEngine::Setup setup;
    setup.mailbox = hub.mailbox();
    LookupEngine& e = makeEngine(std::move(setup));
    QHash<QString, QString> replies;
    hub.setHandler(int(WorkerMessage::WhoisResult),
                   [&](long long code, std::unique_ptr<WorkerResult> payload) {
                       const auto* result = dynamic_cast<CWhoisLookupResult*>(payload.get());
                       ASSERT_TRUE(result);
                       EXPECT_EQ(code, 10);
                       replies.insert(result->values.domain, result->values.reply);
                       // Takes the lookup off the running list. Without it the count would stay at
                       // 2 after the next tick and the server's one connection would stay in use.
                       e.runningLookups().FinishWhoisLookup(result->job, result->values.server);
                   });
    for (const QString& d : domains)
        ASSERT_TRUE(e.QueueWhoisLookup(d, QStringLiteral("auto"), false, false));

    // One connection per server: the first domain of each starts.
    e.OnTimerTick();
    EXPECT_EQ(e.runningLookups().count(), 2);
    EXPECT_EQ(e.queue().count(), 2);
    ASSERT_TRUE(WaitForEvents([&] { return replies.size() == 2; }));
    EXPECT_EQ(replies.value(QStringLiteral("a.zzm")), QStringLiteral("record of a.zzm\n"));
    EXPECT_EQ(replies.value(QStringLiteral("c.zzn")), QStringLiteral("record of c.zzn\n"));

    // Both servers now wait their 10 seconds.
    e.OnTimerTick();
    EXPECT_EQ(e.runningLookups().count(), 0);
    EXPECT_EQ(e.queue().count(), 2);
    // Moves the test clock instead of sleeping. Exactly 10 is enough, so the wait is over at the
    // limit itself, not after it.
    clock.advanceSeconds(10);
    e.OnTimerTick();
    EXPECT_TRUE(e.queue().isEmpty());
    ASSERT_TRUE(WaitForEvents([&] { return replies.size() == 4; }));
    EXPECT_EQ(replies.value(QStringLiteral("d.zzn")), QStringLiteral("record of d.zzn\n"));
    EXPECT_EQ(servers[0]->queries().size(), 2u);
    EXPECT_EQ(e.runningLookups().count(), 0);
}

// Three lookups share one server that does not finish with the first, then the engine is shut
// down. All three have to be gone from the list within ten seconds, the one being served as well
// as the two still waiting for the server.
TEST_F(LookupEngineOnLoopback, ClosingWithLookupsRunningFreesThemSafely)
{
    // The server keeps the connection open: the lookups are still asking
    // when the engine goes.
    WhoisTestServer server(QStringLiteral("127.0.0.83"), 0,
                           WhoisTestServer::replyThenHold(QByteArray()));
    ASSERT_TRUE(server.isListening());
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zzh"),
                                                      QStringLiteral("127.0.0.83"));
    CurrentCompanyStore()->writeInt(QStringLiteral("127.0.0.83"), QStringLiteral("Port"),
                                    server.port());
    // Room for all three at once, so that a single tick starts them; with the one connection of
    // the first test two would stay queued.
    CurrentCompanyStore()->writeInt(QStringLiteral("127.0.0.83"), QStringLiteral("Max Connections"),
                                    3);
    document.addDomains(Names({"a.zzh", "b.zzh", "c.zzh"}));
    WorkerHub hub;
    int delivered = 0;
    hub.setHandler(int(WorkerMessage::WhoisResult),
                   [&](long long, std::unique_ptr<WorkerResult>) { ++delivered; });
    LookupEngine::Setup setup;
    setup.mailbox = hub.mailbox();
    LookupEngine& e = makeEngine(std::move(setup));
    for (const QString& d : Names({"a.zzh", "b.zzh", "c.zzh"}))
        e.QueueWhoisLookup(d, QStringLiteral("auto"), false, false);
    e.OnTimerTick();
    ASSERT_EQ(e.runningLookups().count(), 3);
    // The server answers one connection at a time: the others wait unread.
    ASSERT_TRUE(WaitForEvents([&] { return server.queries().size() == 1; }));
    EXPECT_TRUE(e.shutDown(std::chrono::seconds(10)));
    EXPECT_EQ(e.runningLookups().count(), 0);
    // Runs what may have been posted to this thread before the shutdown ended. Without it the
    // count could be 0 merely because a waiting result had not been handed over.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0); // cancelled lookups report nothing
}

// Five domains share two connections with no waiting time, and ticks go on until all is done. The
// queries seen by the server, not the results, show whether a domain was sent twice.
TEST_F(LookupEngineOnLoopback, WithoutIntervalsTheServerIsAskedOncePerDomain)
{
    WhoisTestServer server(QStringLiteral("127.0.0.84"), 0, [](int fd, const QByteArray& q) {
        WhoisTestServer::reply("Domain Name: " + q.trimmed() + "\n")(fd, q);
    });
    ASSERT_TRUE(server.isListening());
    const QString address = QStringLiteral("127.0.0.84");
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zzi"), address);
    CurrentCompanyStore()->writeInt(address, QStringLiteral("Port"), server.port());
    // Both waiting times are off, the server's own and the general one, so neither can hide a
    // repeated query by delaying it.
    CurrentCompanyStore()->writeInt(address, QStringLiteral("Interval (secs)"), 0);
    CurrentCompanyStore()->writeInt(address, QStringLiteral("Max Connections"), 2);
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Lookup Interval"), 0);
    const QStringList domains = Names({"a.zzi", "b.zzi", "c.zzi", "d.zzi", "e.zzi"});
    document.addDomains(domains);

    WorkerHub hub;
    LookupEngine::Setup setup;
    setup.mailbox = hub.mailbox();
    LookupEngine& e = makeEngine(std::move(setup));
    int results = 0;
    hub.setHandler(int(WorkerMessage::WhoisResult),
                   [&](long long, std::unique_ptr<WorkerResult> payload) {
                       const auto* r = dynamic_cast<CWhoisLookupResult*>(payload.get());
                       ASSERT_TRUE(r);
                       ++results;
                       e.runningLookups().FinishWhoisLookup(r->job, r->values.server);
                   });
    for (const QString& d : domains)
        ASSERT_TRUE(e.QueueWhoisLookup(d, QStringLiteral("auto"), false, false));
    // The condition itself ticks the engine, so the wait drives the dispatch. It asks for an empty
    // queue and running list besides the five results, so that an extra lookup still under way is
    // not overlooked.
    ASSERT_TRUE(WaitForEvents([&] {
        e.OnTimerTick();
        return results == domains.size() && e.queue().isEmpty() && e.runningLookups().count() == 0;
    }));
    std::vector<QByteArray> asked;
    for (const QByteArray& query : server.queries())
        asked.push_back(query.trimmed());
    // With two connections the queries may arrive in another order than they were queued.
    std::sort(asked.begin(), asked.end());
    std::vector<QByteArray> once;
    for (const QString& d : domains)
        once.push_back(d.toLatin1());
    EXPECT_EQ(asked, once);
}

namespace {

struct ScanCase
{
    const char* description;
    bool serverAnswers; ///< else it closes without a word: the lookup fails
};

} // namespace

class AutoscanOnLoopback : public LookupEngineFixture,
                           public ::testing::WithParamInterface<ScanCase>
{
};

// Nothing is queued by hand: the scan offers both domains. A lookup of 300 ms spans about 15 ticks
// of 20 ms, and on each the scan must leave the running domains alone.
TEST_P(AutoscanOnLoopback, AsksEachDomainOncePerPassWhileItsLookupRuns)
{
    // The server takes a while over each lookup, so the scan offers the
    // domains again while their lookups run.
    const bool answers = GetParam().serverAnswers;
    const QString address = QStringLiteral("127.0.0.85");
    WhoisTestServer server(address, 0, [answers](int fd, const QByteArray& q) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (answers)
            WhoisTestServer::reply("Domain Name: " + q.trimmed() + "\n")(fd, q);
        else
            WhoisTestServer::replyThenReset(QByteArray())(fd, q);
    });
    ASSERT_TRUE(server.isListening());
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zzs"), address);
    CurrentCompanyStore()->writeInt(address, QStringLiteral("Port"), server.port());
    // With no interval and a connection for each domain, the server's limits cannot be what holds
    // back a second query.
    CurrentCompanyStore()->writeInt(address, QStringLiteral("Interval (secs)"), 0);
    CurrentCompanyStore()->writeInt(address, QStringLiteral("Max Connections"), 2);
    WriteProfileInt(QStringLiteral("Alert Settings"), QStringLiteral("Domain Whois"), 1);
    WriteProfileInt(QStringLiteral("Alert Settings"), QStringLiteral("Whois Interval (min)"), 60);
    const QStringList domains = Names({"a.zzs", "b.zzs"});
    document.addDomains(domains);

    WorkerHub hub;
    LookupEngine::Setup setup;
    setup.mailbox = hub.mailbox();
    LookupEngine& e = makeEngine(std::move(setup));
    int results = 0;
    // Stores as the document does: the lookup time, or the failure and its time.
    hub.setHandler(int(WorkerMessage::WhoisResult),
                   [&](long long code, std::unique_ptr<WorkerResult> payload) {
                       const auto* r = dynamic_cast<CWhoisLookupResult*>(payload.get());
                       ASSERT_TRUE(r);
                       EXPECT_EQ(code, answers ? 10 : 11);
                       // The outcome is stored before the lookup is finished below: once the
                       // lookup is off the running list, the stored time is what keeps the scan
                       // from offering the domain again.
                       if (code == 10)
                           document.setLookedUp(r->values.domain, 0);
                       else
                           document.setLookupFailed(r->values.domain, 0.0);
                       ++results;
                       e.runningLookups().FinishWhoisLookup(r->job, r->values.server);
                   });

    // Ticks every 20 ms, as a fast timer would, until the pass is over and
    // then for 20 ticks more.
    QElapsedTimer sinceTick;
    sinceTick.start();
    int ticksAfterPass = 0;
    ASSERT_TRUE(WaitForEvents([&] {
        if (ticksAfterPass >= 20 || sinceTick.elapsed() < 20)
            return ticksAfterPass >= 20;
        sinceTick.restart();
        e.OnTimerTick();
        // An empty queue and running list also hold before the first tick; the result count tells
        // that apart from a finished pass.
        if (results > 0 && e.queue().isEmpty() && e.runningLookups().count() == 0)
            ++ticksAfterPass;
        return ticksAfterPass >= 20;
    }));

    std::map<QByteArray, int> asked;
    for (const QByteArray& query : server.queries())
        ++asked[query.trimmed()];
    const std::map<QByteArray, int> once{{"a.zzs", 1}, {"b.zzs", 1}};
    EXPECT_EQ(asked, once);
    EXPECT_EQ(results, 2);
}

INSTANTIATE_TEST_SUITE_P(LookupEngineOnLoopback, AutoscanOnLoopback,
                         ::testing::Values(ScanCase{"the server answers", true},
                                           ScanCase{"the lookups fail", false}),
                         [](const auto& info) { return ParamTestName(info.param.description); });
