/*
 * Drives a lookup engine through its command ids, dialogs and stop commands, then compares the
 * texts left in its queue and the messages shown. What the engine sees comes from the fixture's
 * doubles: the shell hands out the rows and the highlighted ones, and the document answers from a
 * real domain table which of them are due. A test therefore sets up rows, lookup times and
 * settings first, builds the engine, runs a command and reads the queue. A queued entry reads as
 * kind, name and detail joined by "::", and the expected lists pin the order as well as the
 * contents.
 */
#include "LookupEngineFixture.h"

#include "domaindata/DomainTableColumns.h"
#include "foundation/DateHelpers.h"
#include "platform/RegistryProfile.h"

#include <functional>
#include <string>

namespace {

QString text(const char* latin)
{
    return QString::fromLatin1(latin);
}

// Both tails lack their first word: the tests put "Some " before them when part of the lookups was
// still queued and "The " when none was.
const char* const kSkipTail =
    "whois lookups were cancelled because the domains were very recently checked. Please use the "
    "'App Settings' to configure the 'Lookup Interval' if you want to change this behaviour.";
const char* const kProtectedTail =
    "whois lookups were cancelled because the domains are write-protected. Remove the write "
    "protection to look them up again.";

} // namespace

class LookupCommands : public LookupEngineFixture
{
protected:
    void SetUp() override
    {
        LookupEngineFixture::SetUp();
        // `highlighted` holds indexes into `rows`, so 0 and 2 pick a.com and c.com; b.com is
        // reached only by commands over every row.
        shell.rows = Names({"a.com", "b.com", "c.com"});
        shell.highlighted = {0, 2};
        // Names come from the shell, but whether they are due is the document's answer, so both
        // must know the same domains.
        document.addDomains(shell.rows);
    }
};

TEST_F(LookupCommands, EachCommandQueuesTheChecksOfItsMask)
{
    struct Case
    {
        int id;
        QStringList queued;
    };
    // The whois ids differ in reach: 32783 takes all three rows, 32782 and 1460 the highlighted
    // two. The last four are accepted as commands, yet put nothing into this queue.
    const Case cases[] = {
        {32783, Names({"whois::a.com::auto", "whois::b.com::auto", "whois::c.com::auto"})},
        {32782, Names({"whois::a.com::auto", "whois::c.com::auto"})},
        {1460, Names({"whois::a.com::auto", "whois::c.com::auto"})},
        // At the head, so the last highlighted row goes first.
        {32845, Names({"whois::c.com::auto", "whois::a.com::auto"})},
        {32785, Names({"dns::a.com::-", "dns::b.com::-", "dns::c.com::-"})},
        {32784, Names({"dns::a.com::-", "dns::c.com::-"})},
        {32789, {}}, // ping
        {32794, {}}, // MX
        {32791, {}}, // web visibility
        {32960, {}}, // zone name servers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The engine of the case before is replaced, and its queue with it, so entries don't add
        // up from case to case.
        LookupEngine& e = makeEngine();
        EXPECT_TRUE(e.OnLookupCommand(c.id));
        EXPECT_EQ(queued(), c.queued);
    }
    // This id is not taken as a lookup command, so the answer is false.
    EXPECT_FALSE(engine->OnLookupCommand(32798));
    EXPECT_TRUE(ui.prompter.messages.empty());
}

TEST_F(LookupCommands, LookupAllQueuesWhoisAndDnsOfEveryDueDomain)
{
    // Ten minutes is inside the lookup interval, so b.com loses its whois entry while its DNS
    // check is still due.
    document.setLookedUp(text("b.com"), 10);
    LookupEngine& e = makeEngine();
    e.OnLookupAll();
    // The kinds alternate domain by domain; they are not queued one kind after the other.
    EXPECT_EQ(queued(), Names({"whois::a.com::auto", "dns::a.com::-", "dns::b.com::-",
                               "whois::c.com::auto", "dns::c.com::-"}));
    EXPECT_TRUE(ui.prompter.messages.empty());
}

TEST_F(LookupCommands, SkippedWhoisLookupsAreReported)
{
    struct Case
    {
        std::vector<const char*> recent;
        std::vector<const char*> failed; // recent, and its last lookup failed just now
        std::vector<const char*> writeProtected;
        int queued;
        // Points into the strings built below, which have to outlive `cases`.
        const char* message; // nullptr: no message
    };
    const std::string some = std::string("Some ") + kSkipTail;
    const std::string all = std::string("The ") + kSkipTail;
    const std::string someProtected = std::string("Some ") + kProtectedTail;
    const std::string allProtected = std::string("The ") + kProtectedTail;
    // Every lookup was left out, for one reason or the other.
    const std::string bothReasons = all + "\n\n" + allProtected;
    // `queued` is 2 at most, as the command takes the highlighted a.com and c.com. In the fourth
    // case both were looked up ten minutes ago, but c.com also has a failure one minute old: a.com
    // is skipped, c.com is queued, and with 1 entry the message opens with "Some".
    const Case cases[] = {
        {{"a.com"}, {}, {}, 1, some.c_str()},
        {{"a.com", "c.com"}, {}, {}, 0, all.c_str()},
        {{}, {}, {}, 2, nullptr},
        {{"a.com"}, {"c.com"}, {}, 1, some.c_str()},
        {{}, {"a.com", "c.com"}, {}, 2, nullptr},
        {{}, {}, {"c.com"}, 1, someProtected.c_str()},
        {{}, {}, {"a.com", "c.com"}, 0, allProtected.c_str()},
        {{"a.com"}, {}, {"c.com"}, 0, bothReasons.c_str()},
    };
    for (const Case& c : cases) {
        // A table of its own for each case keeps out the times, failures and protection set by the
        // one before.
        FakeLookupDocument fresh;
        fresh.addDomains(shell.rows);
        shell.document = &fresh;
        for (const char* d : c.recent)
            fresh.setLookedUp(text(d), 10);
        for (const char* d : c.failed) {
            // The recent lookup time is set as well, so the failure alone is what makes the domain
            // due.
            fresh.setLookedUp(text(d), 10);
            fresh.setLookupFailed(text(d), 1);
        }
        for (const char* d : c.writeProtected)
            fresh.setWriteProtected(text(d));
        ui.prompter.messages.clear();
        LookupEngine& e = makeEngine();
        e.OnLookupCommand(32782);
        EXPECT_EQ(e.queue().count(), c.queued);
        if (!c.message) {
            EXPECT_TRUE(ui.prompter.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.prompter.messages.size(), 1u);
        EXPECT_EQ(ui.prompter.messages[0].text, text(c.message));
        // The forced check and the DNS check skip without a word.
        ui.prompter.messages.clear();
        e.OnLookupCommand(32845);
        e.OnLookupCommand(32784);
        EXPECT_TRUE(ui.prompter.messages.empty());
        shell.document = &document;
    }
}

// The user's pick asks a failed domain again at once; a command over every
// row leaves it a retry delay, which never exceeds the lookup interval.
TEST_F(LookupCommands, OnlyTheHighlightedRowsAskAJustFailedDomainAgainAtOnce)
{
    using Run = std::function<void(LookupEngine&)>;
    // Both helpers return a closure holding its arguments by value, so it stays valid in the table
    // after the helper has returned.
    const auto command = [](int id) -> Run {
        return [id](LookupEngine& e) { e.OnLookupCommand(id); };
    };
    const auto lookupSome = [this](bool allDomains) -> Run {
        return [this, allDomains](LookupEngine& e) {
            // The second member picks the checks: 1 queues whois here, 2 queues DNS in the dialog
            // test below.
            shell.lookupChoice = LookupDialogChoice{allDomains, 1};
            e.OnLookupSome();
        };
    };
    const Run lookupAll = [](LookupEngine& e) { e.OnLookupAll(); };
    struct Case
    {
        const char* what;
        Run run;
        double failedMinutesAgo; // a.com; b.com and c.com were looked up a minute ago
        int lookupInterval;
        QStringList queued;
    };
    const QStringList whoisA = Names({"whois::a.com::auto"});
    const QStringList dnsOfAll = Names({"dns::a.com::-", "dns::b.com::-", "dns::c.com::-"});
    // The retry delay is 15 minutes, or the lookup interval if that is shorter. With interval
    // 1440, a failure 20 minutes old is past 15 and a.com is asked again. With interval 10 the
    // limit is 10, so 12 minutes is enough and 8 is not. At 5 minutes only the picks of
    // highlighted rows ask it.
    const Case cases[] = {
        {"Domain Whois Selected", command(32782), 5, 1440, whoisA},
        {"Lookup Some, highlighted domains", lookupSome(false), 5, 1440, whoisA},
        {"Domain Whois All", command(32783), 5, 1440, {}},
        {"Lookup Some, all domains", lookupSome(true), 5, 1440, {}},
        {"Lookup All", lookupAll, 5, 1440, dnsOfAll},
        {"Domain Whois All after the delay", command(32783), 20, 1440, whoisA},
        {"Lookup All after the delay", lookupAll, 20, 1440, whoisA + dnsOfAll},
        {"Domain Whois All, interval below the delay", command(32783), 12, 10, whoisA},
        {"Domain Whois All, inside that interval", command(32783), 8, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLookupDocument fresh;
        fresh.addDomains(shell.rows);
        // These 4320 minutes are beyond both intervals in the table, so only the failure can hold
        // a.com back.
        fresh.setLookedUp(text("a.com"), 3 * 1440);
        fresh.setLookupFailed(text("a.com"), c.failedMinutesAgo);
        fresh.setLookedUp(text("b.com"), 1);
        fresh.setLookedUp(text("c.com"), 1);
        shell.document = &fresh;
        // Written before makeEngine, so that the engine is built with this case's interval in
        // place.
        WriteProfileInt(QStringLiteral("Settings"), text("Lookup Interval"), c.lookupInterval);
        LookupEngine& e = makeEngine();
        c.run(e);
        EXPECT_EQ(queued(), c.queued);
        // The shell keeps a bare pointer, so it is turned back before `fresh` goes out of scope.
        shell.document = &document;
    }
}

// A domain held by the retry delay was not "recently checked": its lookup
// failed, and the user is told when it is asked again.
TEST_F(LookupCommands, DomainWhoisAllTellsWhenFailedDomainsAreAskedAgain)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, double>> failedMinutesAgo;
        std::vector<const char*> recent;
        int lookupInterval;
        int queued;
        int delay;          // minutes, as the message tells it
        double lastRetryIn; // minutes from now
        bool alsoRecent;    // the message tells of recently checked domains first
    };
    // With a delay of 15, a.com failed 5 minutes ago and is due in 10, b.com failed 10 ago and is
    // due in 5; the message names the later one, and only c.com is queued. In the last case the
    // interval cuts the delay to 10, so 8 minutes after the failure 2 remain, and b.com and c.com
    // are queued.
    const Case cases[] = {
        {"two failed, one due", {{"a.com", 5}, {"b.com", 10}}, {}, 1440, 1, 15, 10, false},
        {"failed and recent", {{"a.com", 5}}, {"b.com", "c.com"}, 1440, 0, 15, 10, true},
        {"interval below the delay", {{"a.com", 8}}, {}, 10, 2, 10, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLookupDocument fresh;
        fresh.addDomains(shell.rows);
        for (const auto& [domain, minutesAgo] : c.failedMinutesAgo) {
            // A lookup time three days old keeps these domains from also counting as recently
            // checked.
            fresh.setLookedUp(text(domain), 3 * 1440);
            fresh.setLookupFailed(text(domain), minutesAgo);
        }
        for (const char* d : c.recent)
            fresh.setLookedUp(text(d), 1);
        shell.document = &fresh;
        WriteProfileInt(QStringLiteral("Settings"), text("Lookup Interval"), c.lookupInterval);
        ui.prompter.messages.clear();
        LookupEngine& e = makeEngine();
        e.OnLookupCommand(32783);
        EXPECT_EQ(e.queue().count(), c.queued);
        // One word opens both paragraphs: it depends on whether anything was queued, not on the
        // reason told.
        const QString opening = c.queued > 0 ? text("Some ") : text("The ");
        QString expected =
            opening + QStringLiteral("whois lookups were cancelled because the last lookup of "
                                     "the domains failed. They will be asked again %1 minutes "
                                     "after the failure, by %2 at the latest.")
                          .arg(c.delay)
                          .arg(FormatDateTime(ui.clock.now().addMinutes(c.lastRetryIn)));
        if (c.alsoRecent)
            expected = opening + text(kSkipTail) + text("\n\n") + expected;
        // Two reasons still arrive as a single message, parted by a blank line.
        ASSERT_EQ(ui.prompter.messages.size(), 1u);
        EXPECT_EQ(ui.prompter.messages[0].text.toStdString(), expected.toStdString());
        shell.document = &document;
    }
}

TEST_F(LookupCommands, TheForcedCheckSkipsOnlyWriteProtectedDomains)
{
    // Checked a minute ago and queued all the same: the forced check passes over the interval.
    document.setLookedUp(text("a.com"), 1);
    document.setWriteProtected(text("c.com"));
    LookupEngine& e = makeEngine();
    e.OnLookupCommand(32845);
    EXPECT_EQ(queued(), Names({"whois::a.com::auto"}));
}

TEST_F(LookupCommands, LongListsShowProgressThatCanStopTheWalk)
{
    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("d%1.com").arg(i);
    shell.rows = many;
    document.addDomains(many);
    // Row 49 of 150 works out at 32 percent and row 50 at 33, so rows 0 to 50 are walked.
    ui.progress.cancelAtPercent = 33;
    LookupEngine& e = makeEngine();
    e.OnLookupCommand(32783);
    EXPECT_EQ(ui.progress.starts, 1);
    EXPECT_EQ(ui.progress.finishes, 1);
    // Row 50 is the first at 33 percent; the walk stops after queueing it.
    EXPECT_EQ(e.queue().count(), 51);

    // A list of 100 is walked without progress: `starts` stays 1, and the cancel still set at 33
    // percent has nothing to stop.
    shell.rows = many.mid(0, 100);
    // The engine is the same one, so its 51 entries have to go before entries are counted again.
    e.RemoveQueuedLookups(text("all"));
    e.OnLookupCommand(32783);
    EXPECT_EQ(ui.progress.starts, 1);
    EXPECT_EQ(e.queue().count(), 100);
}

TEST_F(LookupCommands, WithoutAListViewNothingIsQueuedButTheNewsIsStillPosted)
{
    // listedDomains now answers with no list at all, which is not the same as an empty one.
    shell.hasListView = false;
    LookupEngine& e = makeEngine();
    e.OnLookupCommand(32783);
    EXPECT_TRUE(e.queue().isEmpty());
    EXPECT_EQ(shell.newsPosts, 1);
}

TEST_F(LookupCommands, LookupSomeGoesThroughTheDialog)
{
    LookupEngine& e = makeEngine();
    e.OnLookupSome(); // cancelled
    EXPECT_TRUE(e.queue().isEmpty());
    // All domains but no check chosen: the user gets a message instead of a command that silently
    // does nothing.
    shell.lookupChoice = LookupDialogChoice{true, 0};
    e.OnLookupSome();
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages[0].text, text("Nothing to lookup!"));
    shell.lookupChoice = LookupDialogChoice{false, 2};
    e.OnLookupSome();
    EXPECT_EQ(queued(), Names({"dns::a.com::-", "dns::c.com::-"}));

    // The answer needs a document with at least one domain; a missing document and an empty one
    // both give false.
    EXPECT_TRUE(e.OnUpdateNeedsDomains());
    shell.document = nullptr;
    EXPECT_FALSE(e.OnUpdateNeedsDomains());
    FakeLookupDocument empty;
    shell.document = &empty;
    EXPECT_FALSE(e.OnUpdateNeedsDomains());
}

TEST_F(LookupCommands, StopCommandsEmptyTheChosenKinds)
{
    registrars.configured = Names({"GoDaddy"});
    LookupEngine& e = makeEngine();
    // Makes 8 entries: whois and DNS for three domains, one registrar whois and one registrar
    // list.
    auto fill = [&] {
        e.OnLookupAll();
        e.QueueApiWhois(text("a.com"), text("GoDaddy"));
        e.QueueApiDomainList(text("GoDaddy"), text("all domains"));
    };
    fill();
    // Answering No leaves the queue as it was.
    ui.prompter.answers = {MessageAnswer::No};
    e.OnStopAllLookups();
    EXPECT_EQ(e.queue().count(), 8);
    EXPECT_EQ(ui.prompter.messages.back().text, text("Stop All Queued Lookups?"));
    EXPECT_EQ(ui.prompter.messages.back().buttons, MessageButtons::YesNoCancel);

    // Kinds are matched whole: "whois" removes the plain lookups but leaves "apiwhois" and
    // "apiwhoislist".
    shell.stopKinds = Names({"whois", "dns"});
    e.OnStopSomeLookups();
    EXPECT_EQ(queued(), Names({"apiwhois::a.com::GoDaddy", "apiwhoislist::all domains::GoDaddy"}));

    ui.prompter.answers = {MessageAnswer::Yes};
    e.OnStopAllLookups();
    // "all" asks about every kind, so the registrar entries that survived the step before must be
    // gone too.
    EXPECT_FALSE(e.IsLookupQueued(text("all")));
}
