/*
 * Checks how the engine queues, dispatches and follows up lookups, with the fixture's document,
 * shell, registrars and job list recording what it does. QueueWhoisLookup and QueueDnsLookup test
 * whether a domain is due, while QueueLookup takes an entry as given. A tick sets the status,
 * dispatches from the head of the queue and then does the follow-up work: mail and, once the queue
 * is empty, alerts and the automatic scan. Scan settings are read when an engine is made, so a
 * test writes them first or calls LoadAutoscanSettings afterwards.
 */
#include "FakeDnsServer.h"
#include "LookupEngineFixture.h"

#include "lookup/JobThread.h"
#include "platform/RegistryProfile.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kAlertSettings = QStringLiteral("Alert Settings");

QString text(const char* latin)
{
    return QString::fromLatin1(latin);
}

std::unique_ptr<JobThread> idleThread()
{
    return std::make_unique<JobThread>([](const std::atomic<bool>&) {});
}

} // namespace

using LookupQueueing = LookupEngineFixture;

// Ages are minutes before now: the default interval lies between 10 and 2000, so fresh.com is not
// due and old.com is. Force overrides the age, but neither write protection nor a domain missing
// from the document.
TEST_F(LookupQueueing, WhoisIsQueuedOnlyForDueDomains)
{
    document.addDomains(Names({"fresh.com", "old.com", "never.com", "wp.com"}));
    document.setLookedUp(text("fresh.com"), 10);
    document.setLookedUp(text("old.com"), 2000);
    document.setWriteProtected(text("wp.com"));
    LookupEngine& e = makeEngine();
    struct Case
    {
        const char* domain;
        bool force;
        bool queued;
    };
    const Case cases[] = {
        {"fresh.com", false, false}, {"fresh.com", true, true}, {"old.com", false, true},
        {"never.com", false, true},  {"wp.com", true, false},   {"absent.com", true, false},
        {"old.com", false, true}, // already queued: still reported as queued
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        EXPECT_EQ(e.QueueWhoisLookup(text(c.domain), text("auto"), false, c.force), c.queued);
    }
    EXPECT_EQ(queued(),
              Names({"whois::fresh.com::auto", "whois::old.com::auto", "whois::never.com::auto"}));

    // never.com is still queued here, yet the answer is false: a missing document outweighs both
    // the waiting entry and force.
    shell.document = nullptr;
    EXPECT_FALSE(e.QueueWhoisLookup(text("never.com"), text("auto"), false, true));
    EXPECT_FALSE(e.QueueDnsLookup(text("never.com"), false));
}

// a.com was looked up 10 minutes ago. Against the Lookup Interval of 5 it is due; with the scan
// on, the scan's 60 applies instead, and the same call refuses it.
TEST_F(LookupQueueing, TheAutomaticScanIntervalRulesWhileTheScanIsOn)
{
    document.addDomains(Names({"a.com"}));
    document.setLookedUp(text("a.com"), 10);
    WriteProfileInt(kSettings, text("Lookup Interval"), 5);
    LookupEngine& e = makeEngine();
    EXPECT_TRUE(e.QueueWhoisLookup(text("a.com"), text("auto"), false, false));
    e.RemoveQueuedLookups(text("all"));

    WriteProfileInt(kAlertSettings, text("Domain Whois"), 1);
    WriteProfileInt(kAlertSettings, text("Whois Interval (min)"), 60);
    e.LoadAutoscanSettings();
    EXPECT_FALSE(e.QueueWhoisLookup(text("a.com"), text("auto"), false, false));
    // DNS has its own column and switch: never checked, so due.
    EXPECT_TRUE(e.QueueDnsLookup(text("a.com"), false));
    EXPECT_EQ(queued(), Names({"dns::a.com::-"}));
}

// No domain is added to the document here: an API whois is queued all the same, the zone check is
// refused.
TEST_F(LookupQueueing, RegistrarEntriesNeedAConfiguredRegistrarAndADocument)
{
    registrars.configured = Names({"GoDaddy"});
    LookupEngine& e = makeEngine();
    EXPECT_TRUE(e.QueueApiWhois(text("a.com"), text("GoDaddy")));
    EXPECT_FALSE(e.QueueApiWhois(text("a.com"), text("NameSilo")));
    EXPECT_TRUE(e.QueueApiDomainList(text("GoDaddy"), text("all domains")));
    EXPECT_FALSE(e.QueueZoneNsCheck(text("a.com")));
    shell.document = nullptr;
    EXPECT_FALSE(e.QueueApiDomainList(text("GoDaddy"), text("other")));
    EXPECT_EQ(queued(), Names({"apiwhois::a.com::GoDaddy", "apiwhoislist::all domains::GoDaddy"}));
    EXPECT_TRUE(e.IsLookupQueued(text("apiwhois")));
    EXPECT_FALSE(e.IsLookupQueued(text("whois")));
}

using LookupDispatch = LookupEngineFixture;

// One dispatch makes 8 attempts by default, refused ones included. busy.com uses the first and
// goes to the tail, y1 to y7 use the other seven, which leaves y8, y9 and then busy.com.
TEST_F(LookupDispatch, ARefusedEntryWaitsBehindTheLaterOnes)
{
    registrars.refused = Names({"busy.com"});
    LookupEngine& e = makeEngine();
    for (const char* d : {"busy.com", "y1.com", "y2.com", "y3.com", "y4.com", "y5.com", "y6.com",
                          "y7.com", "y8.com", "y9.com"})
        e.QueueLookup(text("apiwhois"), text(d), text("GoDaddy"), false);
    e.DispatchLookupQueue();
    EXPECT_EQ(queued(), Names({"apiwhois::y8.com::GoDaddy", "apiwhois::y9.com::GoDaddy",
                               "apiwhois::busy.com::GoDaddy"}));
    EXPECT_EQ(registrars.requests.size(), 8);
}

// Put back at the tail of an empty queue, the entry is at once the head again, so the same tick
// tries it 8 times. The limit on attempts is what ends the loop.
TEST_F(LookupDispatch, ALoneRefusedEntryIsTriedUpToThePollFrequencyAndKept)
{
    registrars.refused = Names({"busy.com"});
    LookupEngine& e = makeEngine();
    e.QueueLookup(text("apiwhois"), text("busy.com"), text("GoDaddy"), false);
    e.OnTimerTick();
    EXPECT_EQ(registrars.requests.size(), 8);
    EXPECT_EQ(queued(), Names({"apiwhois::busy.com::GoDaddy"}));
    EXPECT_EQ(shell.queueCounts, std::vector<int>{1});
}

// A list entry holds the group before the registrar, and the request names them the other way
// round. Kinds are routed whatever their letter case. The zonens and nonsense entries leave no
// request and are not put back.
TEST_F(LookupDispatch, RoutesHandTheFieldsOverAndDropUnknownKinds)
{
    LookupEngine& e = makeEngine();
    e.QueueLookup(text("apiwhoislist"), text("my group"), text("GoDaddy"), false);
    e.QueueLookup(text("APIWHOIS"), text("a.com"), text("GoDaddy"), false);
    e.QueueLookup(text("zonens"), text("a.com"), text("-"), false);
    e.QueueLookup(text("nonsense"), text("a.com"), text("-"), false);
    e.QueueLookup(text("dns"), text("a.invalid"), text("-"), false);
    e.DispatchLookupQueue();
    EXPECT_EQ(registrars.requests, Names({"list:GoDaddy:my group", "whois:a.com:GoDaddy"}));
    EXPECT_EQ(jobs.count(NetworkJobList::DnsChecks), 1);
    EXPECT_TRUE(e.queue().isEmpty());
    jobs.shutDown(std::chrono::seconds(20));
}

// 150 entries are more than the highest limit of 100, so the number of requests is the limit in
// force: 1 and -3 are raised to 4, 500 is cut to 100.
TEST_F(LookupDispatch, PollFrequencyIsClampedTo4Through100)
{
    const struct
    {
        int stored;
        int perTick;
    } cases[] = {{1, 4}, {8, 8}, {500, 100}, {-3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteProfileInt(kSettings, text("Lookup Queue Poll Frequency"), c.stored);
        registrars.requests.clear();
        LookupEngine& e = makeEngine();
        for (int i = 0; i < 150; ++i)
            e.QueueLookup(text("apiwhois"), QStringLiteral("d%1.com").arg(i), text("GoDaddy"),
                          false);
        e.DispatchLookupQueue();
        EXPECT_EQ(e.pollFrequency(), c.perTick);
        EXPECT_EQ(registrars.requests.size(), c.perTick);
    }
}

// A negative interval ends at the upper bound, 5000, not at the lower one as a negative poll
// frequency does. The function is static, so no engine is needed.
TEST_F(LookupDispatch, TimerIntervalIsClampedTo500Through5000)
{
    const struct
    {
        int stored;
        int ms;
    } cases[] = {{100, 500}, {3000, 3000}, {60000, 5000}, {-1, 5000}, {500, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteProfileInt(kSettings, text("Lookup Queue Poll Interval"), c.stored);
        EXPECT_EQ(LookupEngine::TimerIntervalMs(), c.ms);
    }
}

// The document goes away after the entry was queued. The tick keeps the entry for later and skips
// alerts and mail, although a tick with a document starts mail even when entries are left.
TEST_F(LookupDispatch, WithoutADocumentWhoisEntriesWaitAndNothingFollows)
{
    document.addDomains(Names({"a.com"}));
    LookupEngine& e = makeEngine();
    e.QueueLookup(text("whois"), text("a.com"), text("auto"), false);
    shell.document = nullptr;
    e.OnTimerTick();
    EXPECT_EQ(queued(), Names({"whois::a.com::auto"}));
    EXPECT_EQ(e.runningLookups().count(), 0);
    EXPECT_TRUE(document.alertRuns.empty());
    EXPECT_EQ(document.emailStarts, 0);
}

// Each entry names a server of its own, so the limit of one connection per server holds nothing
// back and the 8 attempts per tick decide: 8 started leave 12 queued, and a second tick makes 16
// running.
TEST_F(LookupDispatch, TwentyServersStartEightLookupsATick)
{
    LookupEngine& e = makeEngine();
    // Loopback addresses where nothing listens: each lookup fails at once,
    // and stays listed because nobody handles its result.
    for (int i = 0; i < 20; ++i)
        e.QueueLookup(text("whois"), QStringLiteral("d%1.com").arg(i),
                      QStringLiteral("127.0.0.%1").arg(100 + i), false);
    e.OnTimerTick();
    EXPECT_EQ(e.runningLookups().count(), 8);
    EXPECT_EQ(e.queue().count(), 12);
    // The status is set before the tick dispatches: it says Ready although 8 lookups have just
    // started, and the next tick reports those 8 while 16 are listed at its end.
    EXPECT_EQ(shell.statusMessages.last(), text("Ready"));
    e.OnTimerTick();
    EXPECT_EQ(shell.statusMessages.last(), text("8 lookups in progress"));
    EXPECT_EQ(e.runningLookups().count(), 16);
    EXPECT_TRUE(e.shutDown(std::chrono::seconds(20)));
}

using LookupTick = LookupEngineFixture;

TEST_F(LookupTick, StatusCountsPingAndMxJobsButNotDnsChecks)
{
    LookupEngine& e = makeEngine();
    jobs.add(NetworkJobList::DnsChecks, std::make_unique<int>(1), idleThread());
    e.OnTimerTick();
    EXPECT_EQ(shell.statusMessages.last(), text("Ready"));
    jobs.add(NetworkJobList::PingTests, std::make_unique<int>(2), idleThread());
    jobs.add(NetworkJobList::MxChecks, std::make_unique<int>(3), idleThread());
    e.OnTimerTick();
    EXPECT_EQ(shell.statusMessages.last(), text("2 lookups in progress"));
}

// The status callback fires the timer again from within the tick. The inner call must return false
// and add no second status message; once the tick is over, the timer works again.
TEST_F(LookupTick, ATimerEventDuringATickDoesNothing)
{
    LookupEngine& e = makeEngine();
    int nested = 0;
    // Starts as true so that the test also fails if the callback is not run at all.
    bool nestedRan = true;
    shell.onStatus = [&] {
        if (nested++ == 0)
            nestedRan = e.timerFired();
    };
    EXPECT_TRUE(e.timerFired());
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(shell.statusMessages.size(), 1);
    EXPECT_TRUE(e.timerFired());
}

TEST_F(LookupTick, PausedLookupsAreNotDispatched)
{
    LookupEngine& e = makeEngine();
    e.QueueLookup(text("apiwhois"), text("a.com"), text("GoDaddy"), false);
    e.setLookupsPaused(true);
    e.OnTimerTick();
    EXPECT_TRUE(registrars.requests.isEmpty());
    EXPECT_EQ(shell.queueCounts, std::vector<int>{1});
}

// With 8 attempts per tick, the first tick leaves 2 of the 10 entries, so mail starts but alerts
// do not run; the second empties the queue and both happen.
TEST_F(LookupTick, AlertsRunOnlyWhenTheQueueEndsEmptyAndMailIsLookedAfterEveryTick)
{
    LookupEngine& e = makeEngine();
    for (int i = 0; i < 10; ++i)
        e.QueueLookup(text("apiwhois"), QStringLiteral("d%1.com").arg(i), text("GoDaddy"), false);
    e.OnTimerTick();
    EXPECT_EQ(document.emailStarts, 1);
    EXPECT_TRUE(document.alertRuns.empty());
    e.OnTimerTick();
    // Also with an empty queue, so that a failed alert mail is told at once.
    EXPECT_EQ(document.emailStarts, 2);
    EXPECT_EQ(document.alertRuns, std::vector<bool>{true});

    WriteProfileInt(kSettings, text("Process Alerts Faster"), 0);
    e.OnTimerTick();
    EXPECT_EQ(document.alertRuns, (std::vector<bool>{true, false}));
}

// Rows go in pairs: a and b, c and d, then a and b again. b.com, looked up 30 minutes ago, is
// inside the 60 but still uses up its place, so the first step queues a.com alone and leaves the
// cursor at 2.
TEST_F(LookupTick, TheAutomaticScanOffersTwoRowsATickAndWraps)
{
    document.addDomains(Names({"a.com", "b.com", "c.com", "d.com"}));
    document.setLookedUp(text("b.com"), 30); // inside the scan's interval
    WriteProfileInt(kAlertSettings, text("Domain Whois"), 1);
    WriteProfileInt(kAlertSettings, text("Whois Interval (min)"), 60);
    LookupEngine& e = makeEngine();
    EXPECT_EQ(e.autoscanFlags(), 0x1u);

    e.AfterQueueDispatch();
    EXPECT_EQ(queued(), Names({"whois::a.com::auto"}));
    e.AfterQueueDispatch(); // the queue is not empty: no scan
    EXPECT_EQ(e.autoscanCursor(), 2);
    e.RemoveQueuedLookups(text("all"));
    e.AfterQueueDispatch();
    EXPECT_EQ(queued(), Names({"whois::c.com::auto", "whois::d.com::auto"}));
    e.RemoveQueuedLookups(text("all"));
    e.AfterQueueDispatch();
    EXPECT_EQ(queued(), Names({"whois::a.com::auto"}));
    EXPECT_EQ(e.autoscanCursor(), 2);

    // Ping and home-page switches queue nothing.
    WriteProfileInt(kAlertSettings, text("Domain Whois"), 0);
    WriteProfileInt(kAlertSettings, text("Ping Check"), 1);
    WriteProfileInt(kAlertSettings, text("Home Page Check"), 1);
    e.LoadAutoscanSettings();
    EXPECT_EQ(e.autoscanFlags(), 0x24u);
    e.RemoveQueuedLookups(text("all"));
    e.AfterQueueDispatch();
    EXPECT_TRUE(e.queue().isEmpty());
}

// The first tick finds nothing to dispatch and then scans, so it queues the check; the next one
// starts it. From then on a scan that overlooked the running check would leave a new entry in the
// queue or start a second job.
TEST_F(LookupTick, TheScanLeavesADomainWhoseDnsCheckRuns)
{
    // The check waits for a reply that never comes: it runs on every tick.
    std::atomic<bool> asked{false};
    FakeDnsServer silent([&asked](const QByteArray&) {
        asked = true;
        return std::vector<FakeDnsServer::Datagram>{};
    });
    WriteProfileInt(kSettings, text("Use External DNS for IP Check"), 1);
    WriteProfileString(kSettings, text("External DNS IP (IPv4)"), text("127.0.0.1"));
    WriteProfileInt(kAlertSettings, text("DNS / IP Check"), 1);
    document.addDomains(Names({"slow.test"}));
    LookupEngine::Setup setup;
    setup.dnsCheckPort = silent.port();
    LookupEngine& e = makeEngine(std::move(setup));

    e.OnTimerTick();
    EXPECT_EQ(queued(), Names({"dns::slow.test::-"}));
    for (int tick = 0; tick < 3; ++tick)
        e.OnTimerTick();
    EXPECT_EQ(jobs.count(NetworkJobList::DnsChecks), 1);
    EXPECT_TRUE(e.queue().isEmpty());
    // The server's thread ends once it was asked.
    EXPECT_TRUE(WaitForEvents([&asked] { return asked.load(); }));
    EXPECT_TRUE(jobs.shutDown(std::chrono::seconds(10)));
}

// The scan passes over a small project every few seconds. A domain whose
// server is gone fails on every lookup; it must not be asked on every pass.
TEST_F(LookupTick, TheScanAsksAFailedDomainAgainOnlyAfterTheRetryDelay)
{
    struct Case
    {
        const char* what;
        std::optional<double> failedMinutesAgo;
        int scanInterval;
        int timesQueued; // over ten passes a minute apart
    };
    // The first two rows bracket the retry delay. Five minutes plus the nine gone by at the tenth
    // pass make 14, still too soon; 20 is late enough, and the new failure stamped then keeps it
    // to one.
    const Case cases[] = {
        {"failed five minutes ago", 5.0, 1440, 0},
        {"failed longer ago than the delay", 20.0, 1440, 1},
        {"failed before failure times were kept", std::nullopt, 1440, 1},
        // The delay is cut to the interval: asked at the start and 6 minutes on.
        {"scan interval below the delay", 7.0, 6, 2},
        // Stamped before the clock was set back a day: asked once, which
        // stamps a time the delay can count from.
        {"failure time after now", -1445.0, 60, 1},
    };
    WriteProfileInt(kAlertSettings, text("Domain Whois"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLookupDocument project;
        project.addDomains(Names({"failed.com", "good.com"}));
        // Three days is beyond every interval in the table, so only the failure time can hold
        // failed.com back.
        project.setLookedUp(text("failed.com"), 3 * 1440);
        project.setLookupFailed(text("failed.com"), c.failedMinutesAgo);
        project.setLookedUp(text("good.com"), 1);
        shell.document = &project;
        WriteProfileInt(kAlertSettings, text("Whois Interval (min)"), c.scanInterval);
        LookupEngine& e = makeEngine();
        int times = 0;
        for (int pass = 0; pass < 10; ++pass) {
            e.AfterQueueDispatch(); // both rows: one whole pass
            // Each queued lookup runs: the failing server fails again.
            for (const QString& entry : queued()) {
                if (entry == text("whois::failed.com::auto")) {
                    ++times;
                    project.setLookupFailed(text("failed.com"), 0.0);
                } else if (entry == text("whois::good.com::auto")) {
                    project.setLookedUp(text("good.com"), 0);
                }
            }
            // The scan adds nothing while the queue has entries, so each pass must leave it empty
            // for the next.
            e.RemoveQueuedLookups(text("all"));
            ui.clock.advanceMinutes(1);
        }
        EXPECT_EQ(times, c.timesQueued);
        // project ends with this iteration, so the shell must not go on pointing to it.
        shell.document = &document;
    }
}

// An access value of 2 is below the host's minimum wait of 5 and the request is refused; 100 lets
// it through.
TEST_F(LookupTick, WebRequestsWaitForTheirHostAndTheHttpLimit)
{
    LookupEngine& e = makeEngine();
    const QString address = text("https://tm.example/search?s={state}");
    shell.hostAccess.insert(text("tm.example"), 2.0);
    WriteProfileInt(text("tm.example"), text("Connection Min Wait"), 5);
    EXPECT_FALSE(e.DispatchWebRequest(text("alexa"), text("a.com"), address));
    shell.hostAccess.insert(text("tm.example"), 100.0);
    EXPECT_TRUE(e.DispatchWebRequest(text("alexa"), text("a.com"), address));
    EXPECT_TRUE(e.DispatchWebRequest(text("KVSA_NOHCW"), text("a.com"), address));

    // Without a session the trademark search always waits.
    e.QueueLookup(text("tessfreeform"), text("b.com"), address, false);
    e.DispatchLookupQueue();
    EXPECT_EQ(e.queue().count(), 1);
    for (const char* failed : {"", "ERR", "err"}) {
        e.TrademarkSession = text(failed);
        EXPECT_FALSE(e.HasTrademarkSession()) << failed;
    }
    e.TrademarkSession = text("S1");
    EXPECT_TRUE(e.HasTrademarkSession());
    // A login still running holds the search back even though a session is set; the entry stays
    // queued until the tag is gone.
    shell.runningTags = Names({"x::::tesslogin"});
    e.DispatchLookupQueue();
    EXPECT_EQ(e.queue().count(), 1);
    shell.runningTags.clear();
    e.DispatchLookupQueue();
    EXPECT_TRUE(e.queue().isEmpty());
    // The session replaces {state} when the request starts, not when it is queued: S1 was set only
    // after the entry was added.
    EXPECT_EQ(shell.startedUrls.last(), text("https://tm.example/search?s=S1"));
    EXPECT_EQ(shell.startedTags.last(), text("b.com::::tessfreeform"));

    WriteProfileInt(kSettings, text("Max Simul Http Connections"), -1);
    EXPECT_FALSE(e.DispatchHomePageCheck(text("KVSA_NOHCW"), text("a.com"), address));
}
