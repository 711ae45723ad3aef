// Results of the frame's lookups other than domain whois, and stopping a
// lookup that waits on a silent server, through the real main frame.

#include "DomainListFixture.h"
#include "MainFrameFixture.h"
#include "WhoisTestServer.h"

#include "lookup/CompanyProfileStore.h"
#include "lookup/LookupEngine.h"
#include "lookup/NetworkJobLists.h"
#include "lookup/WhoisServerTable.h"
#include "support/WaitUntil.h"

#include <QAction>

namespace {

class MainFrameNetworkResultsTest : public MainFrameFixture
{
protected:
    // Calls the timer handler directly, so a test decides when the lookups take a step instead of
    // waiting for the real timer.
    void tick() { frame->OnTimer(CTarnwickFrame::kLookupTimerId); }
    // True only when nothing is queued, no whois lookup runs, no network job runs and the frame
    // itself is not busy. A job that delivered its result but was never freed keeps this false.
    bool idle()
    {
        return frame->engine().queue().count() == 0 &&
               frame->engine().runningLookups().count() == 0 &&
               !NetworkJobLists::instance().IsAnyNetworkJobRunning() && !frame->IsBusy();
    }
    // Needs the exact text, and searches every message recorded so far, not just the latest.
    bool promptSaid(const QString& text) const
    {
        for (const auto& message : ui.prompter.messages)
            if (message.text == text)
                return true;
        return false;
    }
};

} // namespace

// Names under ".invalid" never resolve: each check ends quickly with its
// failure value, which is still a result that must arrive and free its job.
TEST_F(MainFrameNetworkResultsTest, EachCheckKindReachesItsRowAndFreesItsJob)
{
    // The port setting below is stored under this address, so a loopback address not used by the
    // other test keeps their ports apart.
    const QString ipServer = QStringLiteral("127.0.0.93");
    WhoisTestServer server(ipServer, 0,
                           WhoisTestServer::reply("NetRange: 127.0.0.0 - 127.255.255.255\r\n"
                                                  "OrgName: Loopback Network\r\n"));
    ASSERT_TRUE(server.isListening());
    // The server was given port 0, so the port it really listens on must be stored before the
    // lookup is queued.
    CurrentCompanyStore()->writeInt(ipServer, QStringLiteral("Port"), server.port());
    const QString domain = QStringLiteral("checks.invalid");
    AddDomains(doc(), {domain});

    LookupEngine& engine = frame->engine();
    engine.QueueLookup(QStringLiteral("ipwhois"), QStringLiteral("127.0.0.1"), ipServer, false);
    for (const char* kind : {"ping", "mx", "ttl"})
        engine.QueueLookup(QString::fromLatin1(kind), domain, QString(), false);
    // Nothing answers zone transfers on the loopback DNS port.
    engine.QueueLookup(QStringLiteral("zone"), domain, QStringLiteral("127.0.0.1"), false);

    const QStringList stamps = {Col::PingCheckedAt, Col::MxCheckedAt, Col::TtlCheckedAt,
                                Col::ZoneCheckedAt};
    // An empty cell means that check has not reported yet. The ipwhois lookup has no column here;
    // it is covered by idle() and by the query count below.
    const auto allStamped = [&] {
        for (const QString& column : stamps)
            if (doc().GetDomainCell(domain, column).isEmpty())
                return false;
        return true;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            // Each poll runs a timer step, so queued checks can start as earlier ones finish. The
            // stamps show that results reached the row, and idle() that the jobs were released.
            tick();
            return allStamped() && idle();
        },
        60000))
        << "queued " << engine.queue().count() << ", whois running "
        << engine.runningLookups().count() << ", checks running "
        << NetworkJobLists::instance().IsAnyNetworkJobRunning();
    // Must stop the test on failure, since the next line reads the first element. Exactly one
    // query also shows that the other four checks did not go to this server.
    ASSERT_EQ(server.queries().size(), 1u);
    EXPECT_TRUE(server.queries()[0].startsWith("127.0.0.1"));
    EXPECT_EQ(doc().GetDomainCell(domain, Col::PingTime), QStringLiteral("-1"));
}

TEST_F(MainFrameNetworkResultsTest, StopAllCancelsALookupWaitingOnASilentServer)
{
    const QString address = QStringLiteral("127.0.0.94");
    // Sends an empty reply and keeps the connection open, so the lookup cannot finish by itself
    // and is still running when the stop command arrives.
    WhoisTestServer server(address, 0, WhoisTestServer::replyThenHold(QByteArray()));
    ASSERT_TRUE(server.isListening());
    // Routes the made-up ending to the test server. This and the port must be set before the
    // "auto" lookup is queued.
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zzs"), address);
    CurrentCompanyStore()->writeInt(address, QStringLiteral("Port"), server.port());
    AddDomains(doc(), {QStringLiteral("a.zzs")});
    LookupEngine& engine = frame->engine();
    ASSERT_TRUE(engine.QueueWhoisLookup(QStringLiteral("a.zzs"), QStringLiteral("auto"), false,
                                        false));
    tick();
    // Once the query has arrived the lookup is truly waiting on the server, so the counts below
    // are steady: 0 queued, 1 running.
    ASSERT_TRUE(waitUntil([&] { return server.queries().size() == 1; }));
    ASSERT_EQ(engine.queue().count(), 0);
    ASSERT_EQ(engine.runningLookups().count(), 1);

    QAction* stopAll = commands().action(32799);
    ASSERT_NE(stopAll, nullptr);
    // The action's enabled state may lag behind the lookup's start, so it is polled rather than
    // read once.
    EXPECT_TRUE(waitUntil([&] { return stopAll->isEnabled(); }));
    // The answer has to be in place before the trigger, because the question is asked while the
    // command runs.
    ui.prompter.answers.push_back(MessageAnswer::Yes);
    trigger(32799);
    EXPECT_TRUE(promptSaid(QStringLiteral("Stop All Lookups, Queued and Running?")));
    // Checked without waiting: the lookup must already be gone when the command returns.
    EXPECT_EQ(engine.runningLookups().count(), 0);
    EXPECT_TRUE(idle());
    // A cancelled lookup must not mark the domain as looked up.
    EXPECT_TRUE(doc().GetDomainCell(QStringLiteral("a.zzs"), Col::Lookedup).isEmpty());

    ui.prompter.answers.push_back(MessageAnswer::No); // do not save the project
    EXPECT_TRUE(frame->close());
    // The recorded messages cover the whole test, so the absence of this one shows that closing
    // met no lookup still counted as running.
    EXPECT_FALSE(promptSaid(QStringLiteral("Please stop all lookups before exiting.")));
}
