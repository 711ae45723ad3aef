// The main window's handling of whois results and finished HTTP requests:
// what is stored and which lookups follow.

#include "WhoisResultFixture.h"

#include "lookup/ApiImportLimit.h"
#include "lookup/LookupResultHandler.h"
#include "lookup/LookupResultTargets.h"
#include "platform/RegistryProfile.h"

#include <QSet>

#include <vector>

namespace {

// The two ends of one lookup chain: the registry's reply names the registrar's whois server, and
// the second sample is that server's own reply.
const char* kRegistryReply = "whois.verisign-grs.com/com/status_registered.txt";
const char* kRegistrarReply = "whois.markmonitor.com/com/status_registered.txt";
const QString kVerisign = QStringLiteral("whois.verisign-grs.com");

/// Records every call; the events in order as "what:arguments".
struct Recorder
{
    std::vector<QString> events;
    void add(const QString& event) { events.push_back(event); }
    // Matches the whole event text, arguments included, so a lookup queued with other flags does
    // not count as found.
    bool has(const QString& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // Compares only the start of each event. "whois:" therefore counts queued whois lookups and
    // leaves out "store:" events, although those carry server names beginning with "whois." too.
    int count(const QString& prefix) const
    {
        return static_cast<int>(std::count_if(
            events.begin(), events.end(), [&](const QString& e) { return e.startsWith(prefix); }));
    }
};

// Stands in for the domain table. Calls go to the shared recorder, and state that tests must read
// back or preset is kept in the public fields.
class FakeDocument final : public LookupResultDocument
{
public:
    explicit FakeDocument(Recorder& r) : m_r(r) {}
    bool StoreWhoisResult(const QString& d, const QString& reply, const QString& s,
                          int kind) override
    {
        // The two-argument arg() fills %1 and %2 in one pass and the next call fills %3 with the
        // kind. The reply is left out of the event because it can be long; it goes to `stored`.
        m_r.add(QStringLiteral("store:%1,%2,%3").arg(d, s).arg(kind));
        stored.push_back(reply);
        return true;
    }
    bool StoreWhoisFailure(const QString& d, const QString& reason, int kind) override
    {
        // The reason is appended after the last arg() call, so a percent sign in it cannot be
        // taken for a place marker.
        m_r.add(QStringLiteral("failed:%1,%2,").arg(d).arg(kind) + reason);
        return true;
    }
    bool StoreFinderResult(const QString& d, const QString&, const QString&) override
    {
        m_r.add(QStringLiteral("finder:") + d);
        return true;
    }
    QString GetDomainCell(const QString&, const QString& column) const override
    {
        // Only the API profile column has a value; every other column reads as empty.
        return column == DomainTableColumns::ApiProfile ? apiProfile : QString();
    }
    bool AddDomainWithCategory(const QString& d, const QString&) override
    {
        // A name already held returns false and changes nothing. That is how the import tests tell
        // new names from known ones.
        if (domains.contains(d))
            return false;
        domains.insert(d);
        return true;
    }
    bool SetDomainValue(const QString&, const QString& column, const OleVariant& v) override
    {
        // The domain is left out of the event, so one count() over "set:API Profile=..." covers
        // all the imported names.
        m_r.add(QStringLiteral("set:") + column + u'=' + v.toText());
        return true;
    }
    void DomainsImported() override { m_r.add(QStringLiteral("imported")); }
    bool StoreDnsResult(const QString& d, const QStringList&, const QStringList& a,
                        const QStringList&) override
    {
        m_r.add(QStringLiteral("dns:") + d + u'=' + a.join(u','));
        return true;
    }
    bool StoreHomePageCheck(const QString& d, const QString&, const QString&, bool ok) override
    {
        m_r.add(QStringLiteral("home:%1,%2").arg(d).arg(ok));
        return true;
    }
    // Returns success without an event, as do the other silent stores below, so a test cannot see
    // from the recorder that they were called.
    bool StoreAlexaData(const QString&, int, int) override { return true; }
    bool StorePingResult(const QString& d, int t) override
    {
        m_r.add(QStringLiteral("ping:%1,%2").arg(d).arg(t));
        return true;
    }
    bool StoreIpAddress(const QString& d, const QString& a) override
    {
        m_r.add(QStringLiteral("ip:") + d + u'=' + a);
        return true;
    }
    bool StoreMxRecords(const QString&, const QString&, const QString&) override { return true; }
    bool StoreTtl(const QString&, int) override { return true; }
    bool StoreZoneData(const QString&, const QString&) override { return true; }
    bool StoreNameServers(const QString&, const QStringList&) override { return true; }
    void ReportAlertDeliveryFailure(const QString& channel, const QString& reason) override
    {
        m_r.add(QStringLiteral("undelivered:") + channel + u'|' + reason);
    }

    // Preset by a test to give every domain this registrar profile; empty means none.
    QString apiProfile;
    // Survives clearing the recorder's events, so a second import in the same test meets the names
    // of the first.
    QSet<QString> domains;
    // Reply texts in the order they were stored. Recorded failures add nothing here.
    std::vector<QString> stored;

private:
    Recorder& m_r;
};

// Stands in for the main window. It shares one recorder with its document, so stores and queued
// lookups land in a single list and their relative order can be checked.
class FakeFrame final : public LookupResultFrame
{
public:
    explicit FakeFrame(Recorder& r) : m_r(r), doc(r) {}
    // With `open` false the handler gets a null document, as when no domain list is open.
    LookupResultDocument* resultDocument() override { return open ? &doc : nullptr; }
    bool QueueLookup(const QString& k, const QString& d, const QString& p, bool front) override
    {
        m_r.add(QStringLiteral("queue:%1,%2,%3,%4").arg(k, d, p).arg(front));
        return true;
    }
    bool QueueWhoisLookup(const QString& d, const QString& s, bool front, bool force) override
    {
        m_r.add(QStringLiteral("whois:%1,%2,%3,%4").arg(d, s).arg(front).arg(force));
        return true;
    }
    bool QueueDnsLookup(const QString& d, bool) override
    {
        m_r.add(QStringLiteral("dnsq:") + d);
        return true;
    }
    bool QueueApiWhois(const QString& d, const QString& registrar) override
    {
        // The attempt is recorded before the result is known, so an "api:" event also appears when
        // the registrar is not configured.
        m_r.add(QStringLiteral("api:") + d + u',' + registrar);
        return apiConfigured;
    }
    QString RegistrarDefaultWhoisServer(const QString& registrar) const override
    {
        // The comparison is case-sensitive: "GODADDY" has a server, while "GoDaddy" or another
        // registrar gets an empty string.
        return registrar == u"GODADDY" ? QStringLiteral("whois.godaddy.com") : QString();
    }
    void ShowNewsItem(const QString& alert, const QString& info, const QString& update,
                      const QString&, const QString& anchor) override
    {
        m_r.add(QStringLiteral("news:") + alert + u'|' + info + u'|' + update + u'|' + anchor);
    }
    void SetTrademarkSession(const QString& s) override { m_r.add(QStringLiteral("tm:") + s); }

    bool open = true;
    // The answer of QueueApiWhois(); false makes the handler fall back to the whois server named
    // in the reply.
    bool apiConfigured = true;

private:
    Recorder& m_r;

public:
    FakeDocument doc;
};

class LookupResultHandlerTest : public WhoisResultFixture
{
protected:
    // Feeds one finished whois lookup to the handler. The callback leaves a "finish" event, which
    // shows when the handler calls it in relation to storing and queueing.
    void whois(int code, const char* domain, const QString& server, const QString& reply)
    {
        handler.OnWhoisResult(code, QLatin1String(domain), server, reply, false,
                              [this] { r.add(QStringLiteral("finish")); });
    }
    // Builds the expected list, so that one comparison checks the events, their order and that
    // there are no others.
    std::vector<QString> events(std::initializer_list<const char*> list)
    {
        std::vector<QString> out;
        for (const char* e : list)
            out.push_back(QLatin1String(e));
        return out;
    }

    // The order of these members matters: the frame keeps a reference to the recorder, and the
    // handler is given the frame. `reader` belongs to the base fixture and must already be set
    // when this object is constructed, which is before SetUp() runs.
    Recorder r;
    FakeFrame frame{r};
    LookupResultHandler handler{frame, *reader};
};

TEST_F(LookupResultHandlerTest, RegistryReplyQueuesTheRegistrarLookupAtTheHead)
{
    whois(10, "google.com", kVerisign, sample(kRegistryReply));
    // The registry's reply is stored as kind 1 and the finish callback runs before the follow-up
    // is queued. The closing "1,1" means the registrar lookup goes to the front and is forced.
    EXPECT_EQ(r.events, events({"store:google.com,whois.verisign-grs.com,1", "finish",
                                "whois:google.com,whois.markmonitor.com,1,1"}));
}

TEST_F(LookupResultHandlerTest, ApiProfileIsPreferredWhenItsRegistrarIsConfigured)
{
    // With a profile set, the registrar's API is asked in place of the whois server the reply
    // refers to, so no "whois:" event may appear.
    frame.doc.apiProfile = QStringLiteral("GoDaddy");
    whois(10, "google.com", kVerisign, sample(kRegistryReply));
    EXPECT_TRUE(r.has(QStringLiteral("api:google.com,GoDaddy")));
    EXPECT_EQ(r.count(QStringLiteral("whois:")), 0);

    r.events.clear();
    // The API now refuses the request, and the same reply must lead to the referral again;
    // otherwise the registrar's data would never be asked for.
    frame.apiConfigured = false;
    whois(10, "google.com", kVerisign, sample(kRegistryReply));
    EXPECT_TRUE(r.has(QStringLiteral("whois:google.com,whois.markmonitor.com,1,1")));
}

TEST_F(LookupResultHandlerTest, RegistrarReplyIsStoredAsKindTwoAndQueuesNothing)
{
    // The server is not the registry of "com", so the reply counts as the second step. Queueing
    // nothing more is what ends the chain.
    whois(10, "google.com", QStringLiteral("whois.markmonitor.com"), sample(kRegistrarReply));
    EXPECT_EQ(r.events, events({"store:google.com,whois.markmonitor.com,2", "finish"}));
}

// Following a registry's referral to itself would ask the same server again. The one reply is
// stored as kind 1 and then as kind 2 instead, with no lookup queued.
TEST_F(LookupResultHandlerTest, RegistryThatRefersToItselfIsStoredTwice)
{
    // In the RDAP case the link differs from the server's address in letter case and has the
    // domain path added, yet it must still be recognised as the same server.
    const QString rdap = QStringLiteral("https://rdap.registry.test/com/v1/");
    const struct
    {
        QString server;
        QString reply;
    } cases[] = {
        {kVerisign, QStringLiteral("Domain Name: SELF.COM\r\n"
                                   "Registrar WHOIS Server: whois.verisign-grs.com\r\n"
                                   "Registrar: Self\r\n")},
        {rdap, QStringLiteral("RDAP: https://rdap.registry.test/com/v1/domain/self.com\n\n"
                              "ldhName: SELF.COM\n\nlinks:rel: related\n"
                              "links:href: https://RDAP.registry.test/com/v1/domain/SELF.COM\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        r.events.clear();
        // Makes the case's server the registry for "com"; the handler needs this to treat the
        // reply as a registry reply.
        WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("com"), c.server);
        whois(10, "self.com", c.server, c.reply);
        const QString stored = QStringLiteral("store:self.com,") + c.server;
        EXPECT_EQ(r.events,
                  (std::vector<QString>{stored + QStringLiteral(",1"), QStringLiteral("finish"),
                                        stored + QStringLiteral(",2")}));
    }
}

TEST_F(LookupResultHandlerTest, ReferralThatFailsTheCheckIsNotFollowed)
{
    // The referral comes out of a reply sent by another host, so it must look like a host name
    // before a lookup uses it. These fail by a semicolon, by slashes and by a label with hyphens
    // at its ends.
    for (const char* referral : {"whois.evil.example;id", "evil/../x", "-x-.example"}) {
        SCOPED_TRACE(referral);
        r.events.clear();
        whois(10, "bad.com", kVerisign,
              QStringLiteral("Domain Name: BAD.COM\r\nRegistrar WHOIS Server: ") +
                  QLatin1String(referral) + QStringLiteral("\r\n"));
        EXPECT_EQ(r.count(QStringLiteral("whois:")), 0);
    }
}

TEST_F(LookupResultHandlerTest, NoSecondaryLookupWhenTurnedOff)
{
    // The setting stops both follow-ups: neither the referral in the reply nor the API profile set
    // on the next line may queue anything.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Secondary Whois Lookup"), 0);
    frame.doc.apiProfile = QStringLiteral("GoDaddy");
    whois(10, "google.com", kVerisign, sample(kRegistryReply));
    EXPECT_EQ(r.events, events({"store:google.com,whois.verisign-grs.com,1", "finish"}));
}

TEST_F(LookupResultHandlerTest, FailedLookupsAreRecordedWithTheirReason)
{
    // Code 11 reports a failed lookup. Without a reason of its own it is recorded as "Lookup
    // Failed", and the server name "unknown" gets the text about a server that is not known.
    whois(11, "google.com", kVerisign, QString());
    whois(11, "google.zz", QStringLiteral("unknown"), QString());
    // A reason that is passed in is recorded as it stands. The "partial" text must not be stored,
    // and the registrar's server makes this a failure of kind 2.
    handler.OnWhoisResult(
        11, QStringLiteral("google.com"), QStringLiteral("whois.markmonitor.com"),
        QStringLiteral("partial"), false, [] {},
        QStringLiteral("No reply from whois.markmonitor.com within 18 seconds"));
    EXPECT_TRUE(frame.doc.stored.empty()) << "a failure never replaces a stored reply";
    EXPECT_TRUE(r.has(QStringLiteral("failed:google.com,1,Lookup Failed")));
    EXPECT_TRUE(r.has(QStringLiteral(
        "failed:google.zz,1,Unable to do whois lookup because the whois server is not known "
        "or not configured.")));
    EXPECT_TRUE(r.has(QStringLiteral(
        "failed:google.com,2,No reply from whois.markmonitor.com within 18 seconds")));
    // A failed registry lookup has no referral to follow, so the chain stops there.
    EXPECT_EQ(r.count(QStringLiteral("whois:")), 0);
}

TEST_F(LookupResultHandlerTest, AFailedAlertPostIsToldToTheUser)
{
    // For a failed post the body carries the error text, and the key WEBSCRIPT is reported as the
    // channel "Web script". The successful post after it must stay silent, which the exact list
    // checks.
    handler.OnHttpGetDone(QStringLiteral("ALERT"), QStringLiteral("WEBSCRIPT"),
                          QStringLiteral("Error: 500"), QString(), false);
    handler.OnHttpGetDone(QStringLiteral("ALERT"), QStringLiteral("WEBSCRIPT"),
                          QStringLiteral("ok"), QString(), true);
    EXPECT_EQ(r.events, events({"undelivered:Web script|Error: 500"}));
}

TEST_F(LookupResultHandlerTest, WithoutDocumentTheLookupStillFinishes)
{
    // Nothing can be stored or queued without a document, but the callback must still run so that
    // the caller learns the lookup is over.
    frame.open = false;
    whois(10, "google.com", kVerisign, sample(kRegistryReply));
    EXPECT_EQ(r.events, events({"finish"}));
}

TEST_F(LookupResultHandlerTest, RegistryReplyWithoutReferralAsksTheRegistrarApi)
{
    frame.doc.apiProfile = QStringLiteral("Dynadot");
    whois(10, "plain.com", kVerisign, QStringLiteral("Domain Name: PLAIN.COM\r\n"));
    // Only the last event is compared: the request to the API comes after the reply has been
    // stored and the callback has run.
    EXPECT_EQ(r.events.back(), QStringLiteral("api:plain.com,Dynadot"));
}

TEST_F(LookupResultHandlerTest, RegistrarListImportStopsAtTheMaximum)
{
    QString body;
    // Each name has a leading space and an empty line after it; neither may spoil a name or use up
    // a place in the import.
    for (int i = 0; i < 2500; ++i)
        body += QStringLiteral(" d%1.com\n\n").arg(i);
    handler.OnHttpGetDone(QStringLiteral("1"), QStringLiteral("APIWHOIS_LIST_GODADDY"), body,
                          QString(), true);
    // Names are taken from the top of the list. Numbering starts at 0, so d1999.com is the 2000th
    // and last to get in, and 500 are left out.
    EXPECT_EQ(frame.doc.domains.size(), 2000);
    EXPECT_TRUE(frame.doc.domains.contains(QStringLiteral("d1999.com")));
    EXPECT_EQ(r.count(QStringLiteral("set:API Profile=GODADDY")), 2000);
    EXPECT_TRUE(r.has(QStringLiteral("imported")));
    EXPECT_EQ(fakes.progress.starts, 1);
    // An import alone starts no whois lookups, which would otherwise come in thousands.
    EXPECT_EQ(r.count(QStringLiteral("whois:")), 0);

    r.events.clear();
    // d1.com is already in the table, so this import adds nothing and DomainsImported() is not
    // called.
    handler.OnHttpGetDone(QStringLiteral("1"), QStringLiteral("APIWHOIS_LIST_GODADDY"),
                          QStringLiteral("d1.com\n"), QString(), true);
    EXPECT_FALSE(r.has(QStringLiteral("imported"))) << "nothing new, no marker";
    // With "_Group" after the registrar's name, the import is marked even though the domain was
    // already there.
    handler.OnHttpGetDone(QStringLiteral("1"), QStringLiteral("APIWHOIS_LIST_GODADDY_Group"),
                          QStringLiteral("d1.com\n"), QString(), true);
    EXPECT_TRUE(r.has(QStringLiteral("imported")));
}

// Two counts are at work. The limit on adding counts only new names, while the message depends on
// how many valid names the list holds, known or not.
TEST_F(LookupResultHandlerTest, RegistrarListBeyondTheMaximumIsToldAsCut)
{
    WriteProfileInt(QStringLiteral("Whois Settings"),
                    QStringLiteral("Maximum Domains Per API Import"), 3);
    const QString atMaximum = QStringLiteral(
        "GODADDY lists more domains than one import takes (3, the setting \"Maximum Domains Per "
        "API Import\").");
    const QString atPageCap =
        QStringLiteral("GODADDY kept sending pages of its domain list beyond the most");
    // Passed as the response headers, this tells the handler that fetching the list was broken off
    // at the limit on pages.
    const QString pageCap = QString::fromUtf16(kApiListPageCapHeader);
    // The cases build on each other, since the table keeps its names. The fourth adds only e.com
    // because a, b and c are known, yet its four valid names exceed 3 and the cut is told. Lines
    // that are not domain names do not count: the second case has five lines but three names.
    const struct
    {
        const char* body;
        QString headers;
        QString told; // how the message starts; empty: none
    } cases[] = {
        {"a.com\nb.com\nc.com\n", QString(), QString()},
        {"a.com\nnot a name\nb.com\n<html>\nc.com\n", QString(), QString()},
        {"a.com\nb.com\nc.com\nd.com\n", QString(), atMaximum},
        // Names the table holds already count towards the cut.
        {"a.com\nb.com\nc.com\ne.com\n", QString(), atMaximum},
        {"a.com\nb.com\nc.com\n", QString(), QString()},
        {"a.com\nb.com\n", pageCap, atPageCap},
        {"a.com\nb.com\nc.com\nf.com\n", pageCap, atMaximum},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        fakes.prompter.messages.clear();
        handler.OnHttpGetDone(QStringLiteral("0"), QStringLiteral("APIWHOIS_LIST_GODADDY"),
                              QString::fromLatin1(c.body), c.headers, true);
        // At most one message is shown. When both limits apply, as in the last case, the one about
        // the maximum wins.
        ASSERT_EQ(fakes.prompter.messages.size(), c.told.isEmpty() ? 0u : 1u);
        if (!c.told.isEmpty()) {
            EXPECT_TRUE(fakes.prompter.messages[0].text.startsWith(c.told))
                << fakes.prompter.messages[0].text.toStdString();
        }
    }
    // Up to 3 new names from each list.
    EXPECT_EQ(frame.doc.domains.size(), 6);
}

TEST_F(LookupResultHandlerTest, RegistrarListImportsOnlyDomainNames)
{
    // Lines are checked one by one, so a bad line is skipped and the good ones around it are kept.
    // Turned away are markup, an error text, a name with a space, a path, a name without a dot and
    // a label that starts with a hyphen.
    const QString body = QStringLiteral(
        "good.com\n<html>\nError: 401\nbad name.com\n../etc/passwd\nlocalhost\n-x.com\n"
        "also-good.co.uk\n");
    handler.OnHttpGetDone(QStringLiteral("0"), QStringLiteral("APIWHOIS_LIST_GODADDY"), body,
                          QString(), true);
    EXPECT_EQ(frame.doc.domains.size(), 2);
    EXPECT_TRUE(frame.doc.domains.contains(QStringLiteral("good.com")));
    EXPECT_TRUE(frame.doc.domains.contains(QStringLiteral("also-good.co.uk")));
    EXPECT_EQ(r.count(QStringLiteral("set:API Profile=GODADDY")), 2);
}

TEST_F(LookupResultHandlerTest, RegistrarWhoisText)
{
    // Without "LIST" in the key the body is the whois text of one domain, which is named by the
    // first key.
    const QString key2 = QStringLiteral("APIWHOIS_GODADDY");
    handler.OnHttpGetDone(QStringLiteral("a.com"), key2, QStringLiteral("Domain: b.com\nx"),
                          QString(), true);
    EXPECT_TRUE(r.events.empty()) << "a text about another domain";

    handler.OnHttpGetDone(QStringLiteral("a.com"), key2,
                          QStringLiteral("Domain Name: A.COM\nRegistrar: G"), QString(), true);
    // The domain is compared without regard to case. The text is stored as kind 2 under the
    // registrar's default whois server, as if that server had replied.
    ASSERT_EQ(r.events, events({"store:a.com,whois.godaddy.com,2"}));
    // A line naming the server is added to the stored text. The body did not end in a line break,
    // so one is put in first to keep the two apart.
    EXPECT_EQ(frame.doc.stored.back(),
              QStringLiteral("Domain Name: A.COM\nRegistrar: G\n"
                             "[default_whois_server_for_api_profile: whois.godaddy.com]\n"));

    r.events.clear();
    // An empty text on a successful request falls back to a forced whois lookup at the registrar's
    // server. The failed request below queues nothing.
    handler.OnHttpGetDone(QStringLiteral("a.com"), key2, QString(), QString(), true);
    EXPECT_EQ(r.events, events({"whois:a.com,whois.godaddy.com,1,1"}));
    r.events.clear();
    handler.OnHttpGetDone(QStringLiteral("a.com"), key2, QStringLiteral("Error"), QString(), false);
    EXPECT_TRUE(r.events.empty());
}

TEST_F(LookupResultHandlerTest, NewsIsShownInsideItsWindowOrWithAnUpdate)
{
    // This item's window is over, so it is shown only once an update is added to it. Spaces around
    // the info and update texts are trimmed, and a missing anchor becomes "Click Here".
    const QString past = QStringLiteral("<startat>2026-01-01</startat><endat>2026-02-01</endat>"
                                        "<info> Info </info><alert>A</alert>");
    handler.OnHttpGetDone(QString(), QStringLiteral("news"), past, QString(), true);
    EXPECT_TRUE(r.events.empty());
    handler.OnHttpGetDone(QString(), QStringLiteral("NEWS"),
                          past + QStringLiteral("<update> 2.0 </update>"), QString(), true);
    EXPECT_EQ(r.events, events({"news:A|Info|2.0|Click Here"}));
    r.events.clear();
    // No start is given, so only the end limits the window. Missing texts arrive as empty strings.
    handler.OnHttpGetDone(QString(), QStringLiteral("NEWS"),
                          QStringLiteral("<endat>2026-12-31</endat><anchor>Go</anchor>"), QString(),
                          true);
    EXPECT_EQ(r.events, events({"news:|||Go"}));
}

TEST_F(LookupResultHandlerTest, FailedRequestsTheUserAskedForAreTold)
{
    // One failed request and the warning it must raise. The import's reason is already a full
    // sentence and is shown unchanged, while the news reason gets an introduction.
    struct Case
    {
        QString key1;
        const char* key2;
        const char* reason;
        const char* message; // nullptr: nothing shown
    };
    const Case cases[] = {
        {QStringLiteral("0"), "APIWHOIS_LIST_GODADDY",
         "The domains of GoDaddy could not be imported: Access Denied",
         "The domains of GoDaddy could not be imported: Access Denied"},
        {QStringLiteral("NEWS"), "NEWS", "Could not resolve host",
         "The latest news could not be fetched: Could not resolve host"},
        {QString::fromUtf16(LookupResultHandler::kQuietNewsKey), "NEWS", "Could not resolve host",
         nullptr},
        {QStringLiteral("a.com"), "APIWHOIS_GODADDY", "Error", nullptr},
    };
    for (const Case& c : cases) {
        fakes.prompter.messages.clear();
        handler.OnHttpGetDone(c.key1, QLatin1String(c.key2), QLatin1String(c.reason), QString(),
                              false);
        // The quiet news key and the whois text of a single domain fail without a message, though
        // the quiet request fails for the same reason as the one that is told.
        if (!c.message) {
            EXPECT_TRUE(fakes.prompter.messages.empty()) << c.key1.toStdString();
            continue;
        }
        ASSERT_EQ(fakes.prompter.messages.size(), 1U) << c.key1.toStdString();
        EXPECT_EQ(fakes.prompter.messages[0].text, QLatin1String(c.message));
        EXPECT_EQ(fakes.prompter.messages[0].icon, MessageIcon::Warning);
    }
    // The reason arrives where the domain list would be, so a failed import must not read it as
    // names.
    EXPECT_TRUE(frame.doc.domains.isEmpty());
}

TEST_F(LookupResultHandlerTest, NetworkResultsReachTheDocument)
{
    handler.OnDnsResult(QStringLiteral("a.com"), {QString()}, {QStringLiteral("192.0.2.1")},
                        {QString()});
    // The third argument is false here and nothing is recorded; a ping result is stored only by
    // the calls that pass true.
    handler.OnPingResult(QStringLiteral("a.com"), {10, -1, 20}, false);
    // Lost pings (-1) are left out of the average: 10 and 21 give 31 / 2, cut to 15. When every
    // ping is lost, as for b.com, -1 itself is stored.
    handler.OnPingResult(QStringLiteral("a.com"), {10, -1, 21}, true);
    handler.OnPingResult(QStringLiteral("b.com"), {-1, -1}, true);
    // The address of the www host is stored under the bare domain a.com.
    handler.OnIpResult(QStringLiteral("www.a.com"), QStringLiteral("192.0.2.2"));
    // The session is the value after "state=" up to the closing quote, here "4001:x".
    handler.OnTrademarkLogin(QStringLiteral("href=\"/bin/gate.exe?f=searchss&state=4001:x\">"));
    EXPECT_EQ(r.events, events({"dns:a.com=192.0.2.1", "ping:a.com,15", "ping:b.com,-1",
                                "ip:a.com=192.0.2.2", "tm:4001:x"}));
}

} // namespace
