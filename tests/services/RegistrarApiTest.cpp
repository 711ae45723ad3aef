/*
 * Exercises GoDaddy listing and lookup, and the request layer above them, against a fake HTTPS
 * server. The fake accounts answer with JSON pages that continue after a marker, the last name of
 * the page before. Some tests call the client functions directly and read the result; others start
 * a background request and wait until its notice, with the text and a tag naming the request,
 * arrives in m_notices. Credentials, limits and the web client address come from profile settings,
 * so a test writes them before the call they should affect. Requests still running are counted in
 * theHttpGetArray, a global object that outlives a single call.
 */
#include "RegistrarTestFixture.h"
#include "support/WaitUntil.h"
#include "services/ApiConnectionLimit.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiWebClient.h"
#include "services/GoDaddyClient.h"
#include "services/RegistrarDispatch.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/HttpGetNotice.h"
#include "lookup/ApiImportLimit.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Listing 2,500 domains takes a while in the sanitizer build on a busy machine.
constexpr int kListWaitMs = 180000;
// Key and secret are expected together in one Authorization header, as "sso-key KEY-1:SECRET-2".
const QString kKey = QStringLiteral("KEY-1");
const QString kSecret = QStringLiteral("SECRET-2");

// Builds one domain as a JSON object. The name fills %1 and the id %2, whatever their place in the
// text, because arg() replaces the lowest-numbered marker first. The authCode value is there to be
// masked: the lookup test expects asterisks in its place.
QByteArray domainObject(const QString& name, int id)
{
    return QStringLiteral(
               R"({"domainId":%2,"domain":"%1","status":"ACTIVE","expires":"2027-03-04T00:00:00.000Z",)"
               R"("createdAt":"2015-01-02T10:00:00.000Z","renewAuto":true,"authCode":"S3CRET",)"
               R"("contactRegistrant":{"nameFirst":"Ann","nameLast":"Lee",)"
               R"("addressMailing":{"city":"Oslo","country":"NO"}},"nameServers":["ns1.host.net","ns2.host.net"]})")
        .arg(name)
        .arg(id)
        .toUtf8();
}

/// An account of `count` domains d0000.com, d0001.com, ... paged by marker.
FakeHttpsServer::Reply accountPage(const FakeHttpsServer::Request& request, int count)
{
    // A target without a question mark gives indexOf -1 and is parsed from its start. It then has
    // no limit value, so a lookup of a single domain that reaches this handler gets an empty
    // array.
    const QUrlQuery query(
        QString::fromLatin1(request.target().mid(request.target().indexOf('?') + 1)));
    const QString marker = query.queryItemValue(QStringLiteral("marker"), QUrl::FullyDecoded);
    const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
    QByteArray body = "[";
    int listed = 0;
    for (int i = 0; i < count && listed < limit; ++i) {
        const QString name = QStringLiteral("d%1.com").arg(i, 4, 10, QLatin1Char('0'));
        // Names are compared as text. That matches the numeric order because the numbers are
        // padded to four digits, which holds up to 9999. With marker d0999.com the next page
        // begins at d1000.com, and with d2499.com in a 2,500-name account it is empty.
        if (!marker.isEmpty() && name <= marker)
            continue;
        // The counter does two jobs: it is 0 just for the first object, which gets no comma, and
        // it ends the loop at the limit.
        if (listed++)
            body += ',';
        body += domainObject(name, i);
    }
    return {200, body + ']'};
}

class RegistrarApiTest : public RegistrarTestFixture
{
protected:
    void SetUp() override
    {
        RegistrarTestFixture::SetUp();
        useFakeEndpoint(QStringLiteral("GoDaddy"));
        ASSERT_TRUE(SetApiProfileValue(QStringLiteral("GoDaddy API Key"), kKey));
        ASSERT_TRUE(SetApiProfileValue(QStringLiteral("GoDaddy API Secret"), kSecret));
        // The account of 2,500 is larger than the default import limit of 2,000, so the same data
        // serves both the tests of full paging and those of the cut-off.
        answer([](const FakeHttpsServer::Request& r) { return accountPage(r, 2500); });
    }
};

/// A page of `perPage` names that no account ends: e0000001.com and on,
/// after the marker's number.
FakeHttpsServer::Reply endlessPage(const FakeHttpsServer::Request& request, int perPage)
{
    const QUrlQuery query(
        QString::fromLatin1(request.target().mid(request.target().indexOf('?') + 1)));
    const QString marker = query.queryItemValue(QStringLiteral("marker"), QUrl::FullyDecoded);
    // Takes the seven digits after the "e": marker e0001000.com gives 1000, so the next page
    // starts at e0001001.com. Without a marker the result is 0 and the first name is e0000001.com.
    // The limit in the request is ignored; perPage alone sets the page size.
    const int after = marker.mid(1, 7).toInt();
    QByteArray body = "[";
    for (int i = 1; i <= perPage; ++i) {
        if (i > 1)
            body += ',';
        body += domainObject(QStringLiteral("e%1.com").arg(after + i, 7, 10, QLatin1Char('0')),
                             after + i);
    }
    return {200, body + ']'};
}

} // namespace

// Checks the two ways out of a list that never ends. One name beyond the limit is kept as a sign
// that there are more: with a limit of 2,000 and pages of 1,000, two pages give exactly 2,000 and
// a third is needed for number 2,001. If the limit is out of reach, paging stops after 1,000
// requests and the notice says so in its headers.
TEST_F(RegistrarApiTest, AnEndlessListStopsJustBeyondTheImportLimitOrAtThePageCap)
{
    const struct
    {
        const char* name;
        int maximum; // "Maximum Domains Per API Import"; 0 leaves the default
        int perPage;
        size_t requests;
        int names;
        bool pageCapped; // told to the import beside the names
    } cases[] = {
        {"the default limit of 2,000", 0, 1000, 3, 2001, false},
        {"a limit below one page", 10, 1000, 2, 11, false},
        {"a limit no page cap reaches", 100000000, 1, 1000, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting stays in the profile for the cases that follow, so the case that relies on
        // the default has to come first.
        if (c.maximum > 0)
            WriteProfileInt(QStringLiteral("Whois Settings"),
                            QStringLiteral("Maximum Domains Per API Import"), c.maximum);
        s_server->clearRequests();
        s_server->setHandler(
            [&c](const FakeHttpsServer::Request& r) { return endlessPage(r, c.perPage); });
        // Old notices must go before the request starts, because the wait below looks for exactly
        // one.
        m_notices.clear();
        ASSERT_TRUE(RequestRegistrarDomainList(QStringLiteral("GoDaddy"), QString()));
        ASSERT_TRUE(waitUntil([this] { return m_notices.size() == 1; }, kListWaitMs));
        const QString& body = m_notices[0].second.replyText;
        EXPECT_EQ(s_server->requests().size(), c.requests);
        // Each name ends with a line break, so counting the breaks counts the names.
        EXPECT_EQ(body.count(u'\n'), c.names);
        EXPECT_TRUE(body.startsWith(QStringLiteral("e0000001.com\ne0000002.com\n")));
        EXPECT_EQ(m_notices[0].second.responseHeaders,
                  c.pageCapped ? QString::fromUtf16(kApiListPageCapHeader) : QString());
        std::cout << "[ figures  ] " << c.name << ": " << s_server->requests().size()
                  << " requests, " << body.count(u'\n') << " names kept, " << body.size() * 2
                  << " bytes of names held\n";
    }
}

TEST_F(RegistrarApiTest, ListsEveryPageOfTheAccountByMarker)
{
    QStringList names;
    EXPECT_EQ(GoDaddyListDomains(names, 0), 2500);
    ASSERT_EQ(names.size(), 2500);
    EXPECT_EQ(names.first(), QStringLiteral("d0000.com"));
    EXPECT_EQ(names.last(), QStringLiteral("d2499.com"));

    const auto requests = s_server->requests();
    // Three pages hold 1,000, 1,000 and 500 names. The short third page does not end the paging; a
    // fourth request with marker d2499.com does, by bringing nothing.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].requestLine,
              QByteArray("GET /v1/domains/?statusGroups=VISIBLE&limit=1000 HTTP/1.1"));
    EXPECT_EQ(requests[1].target(),
              QByteArray("/v1/domains/?statusGroups=VISIBLE&limit=1000&marker=d0999.com"));
    EXPECT_EQ(requests[3].target(),
              QByteArray("/v1/domains/?statusGroups=VISIBLE&limit=1000&marker=d2499.com"));
    for (const auto& r : requests) {
        // Comparing with a list of one value also proves that the header is sent once per request,
        // on later pages as well as on the first.
        EXPECT_EQ(r.header("Authorization"), QList<QByteArray>{"sso-key KEY-1:SECRET-2"});
    }
}

TEST_F(RegistrarApiTest, StopsPagingAndSkipsNamesThatAreNoDomains)
{
    // The same page again and again: its marker never moves.
    s_server->setHandler([](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::Reply{200, "[" + domainObject(QStringLiteral("bad name"), 1) + "," +
                                               domainObject(QStringLiteral("a.com"), 2) + "," +
                                               domainObject(QStringLiteral("mydomain.com"), 3) +
                                               "]"};
    });
    QStringList names;
    GoDaddyListDomains(names, 0);
    // The first page sets the marker to mydomain.com. The second ends with that same name, so
    // paging stops, but its names have been added already and duplicates are kept. "bad name" is
    // dropped for its space, while mydomain.com passes although it contains the key word "domain".
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.com"), QStringLiteral("mydomain.com"),
                                  QStringLiteral("a.com"), QStringLiteral("mydomain.com")}));
    EXPECT_EQ(s_server->requests().size(), 2u);
}

TEST_F(RegistrarApiTest, TurnsOneDomainIntoWhoisText)
{
    s_server->setHandler([](const FakeHttpsServer::Request&) {
        // The domain is named like the JSON key "expires", so the name and the expiry date must
        // each be read from their own field.
        return FakeHttpsServer::Reply{200, domainObject(QStringLiteral("expires.com"), 1234)};
    });
    const QString text = GoDaddyDomainText(QStringLiteral("expires.com"));
    EXPECT_EQ(s_server->requests().at(0).requestLine,
              QByteArray("GET /v1/domains/expires.com HTTP/1.1"));
    // The lines pin down how fields are renamed and ordered: renewAuto becomes Auto Renew, the two
    // name parts are also joined into Registrant Name, and the name servers follow their heading
    // on lines of their own.
    EXPECT_EQ(text,
              QStringLiteral("Domain ID: 1234\n"
                             "Domain: expires.com\n"
                             "Status: ACTIVE\n"
                             "Registrar Registration Expiration Date: 2027-03-04T00:00:00.000Z\n"
                             "Creation Date: 2015-01-02T10:00:00.000Z\n"
                             "Auto Renew: true\n"
                             "authCode: *******\n"
                             "Registrant Name: Ann Lee\n"
                             "Registrant First Name: Ann\n"
                             "Registrant Last Name: Lee\n"
                             "Registrant City: Oslo\n"
                             "Registrant Country: NO\n"
                             "Name Servers:\n"
                             "ns1.host.net\n"
                             "ns2.host.net\n"
                             "\n---\nObtained using GoDaddy API\n"));
}

TEST_F(RegistrarApiTest, FailedRepliesGiveNothing)
{
    const struct
    {
        const char* name;
        FakeHttpsServer::Reply reply;
        // Names the list call should return for the same reply. For "another domain" it is 2: a
        // single object outside an array is accepted as a page, and its name is added once for the
        // first request and once for the repeat that ends the paging.
        int listed;
    } cases[] = {
        {"unauthorized",
         {401, R"({"code":"UNABLE_TO_AUTHENTICATE","message":"Unable to authenticate"})"},
         0},
        {"malformed", {200, "{{{\"domain\":"}, 0},
        {"another domain", {200, domainObject(QStringLiteral("other.com"), 1)}, 2},
        {"empty", {200, QByteArray()}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_server->setHandler([&c](const FakeHttpsServer::Request&) { return c.reply; });
        // Here the reply for other.com is well formed but does not answer the question for
        // asked.com, so the text must stay empty.
        EXPECT_EQ(GoDaddyDomainText(QStringLiteral("asked.com")), QString());
        QStringList names;
        EXPECT_EQ(GoDaddyListDomains(names, 0), c.listed);
    }
}

TEST_F(RegistrarApiTest, PercentEncodesWhatEntersTheAddress)
{
    s_server->setHandler([](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::Reply{200, "[]"};
    });
    GoDaddyDomainText(QStringLiteral("a b/../c?.com"));
    ASSERT_EQ(s_server->requests().size(), 1u);
    // The slashes and the question mark must be encoded, or the name would add path steps or start
    // a query. The dots stay as they are.
    EXPECT_EQ(s_server->requests().at(0).target(), QByteArray("/v1/domains/a%20b%2F..%2Fc%3F.com"));

    // A credential that would break the header line sends nothing.
    ASSERT_TRUE(
        SetApiProfileValue(QStringLiteral("GoDaddy API Secret"), QStringLiteral("a\r\nX: y")));
    QStringList names;
    EXPECT_EQ(GoDaddyListDomains(names, 0), 0);
    // Still the one request from the lookup above: the list call stopped before it reached the
    // server.
    EXPECT_EQ(s_server->requests().size(), 1u);
}

TEST_F(RegistrarApiTest, AsksTheWebClientFirst)
{
    // The stored address has its own query. The key must be carried over still encoded, as
    // my%20key, while x=1 is expected to be dropped from the requests.
    WriteProfileString(QString::fromUtf16(kWhoisSettingsSection),
                       QString::fromUtf16(kApiWebClientUrlKey),
                       s_server->baseUrl() + QStringLiteral("script?k=my%20key&x=1"));
    QByteArray listReply = "example.com\r\nexample.net\n";
    // The reply is held by reference, so the loop below can change what the server sends without a
    // new handler. Addresses outside the script belong to the registrar's API and get an account
    // of three names. A list request is known by "?dl", which a lookup, starting with "?d=", does
    // not contain.
    s_server->setHandler([&listReply](const FakeHttpsServer::Request& r) {
        if (!r.target().startsWith("/script"))
            return accountPage(r, 3);
        if (r.target().contains("?dl"))
            return FakeHttpsServer::Reply{200, listReply};
        return FakeHttpsServer::Reply{200, "Domain Name: web.com\nfrom the script\n"};
    });

    EXPECT_EQ(GoDaddyDomainText(QStringLiteral("web.com")),
              QStringLiteral("Domain Name: web.com\nfrom the script\n"));
    // One request means that the script's answer was enough and the registrar's API was not asked.
    ASSERT_EQ(s_server->requests().size(), 1u);
    EXPECT_EQ(s_server->requests().at(0).target(),
              QByteArray("/script?d=web.com&s=whois.godaddy.com&k=my%20key"));

    // Both kinds of line ending separate names. A single label such as localhost counts as a name,
    // but the error text and "no-domains" must give an empty list.
    const struct
    {
        QByteArray reply;
        QStringList names;
    } lists[] = {
        {"example.com\r\nexample.net\n",
         {QStringLiteral("example.com"), QStringLiteral("example.net")}},
        {"localhost", {QStringLiteral("localhost")}},
        {"Error: no account", {}},
        {"no-domains", {}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.reply.toStdString());
        listReply = l.reply;
        QStringList names;
        EXPECT_EQ(WebClientDomainList(names, QStringLiteral("GoDaddy"), QStringLiteral("m")),
                  l.names.size());
        EXPECT_EQ(names, l.names);
    }
    EXPECT_EQ(s_server->requests().back().target(),
              QByteArray("/script?dl&s=whois.godaddy.com&k=my%20key"));

    // A refused web-client list falls back to the registrar's own API.
    const auto notices = m_notices.size();
    // The script still answers "no-domains", left over from the last case of the loop, and that is
    // what sends this request on to the three-name account.
    StartGoDaddyListRequest(QStringLiteral("m"), 0);
    ASSERT_TRUE(waitUntil([&] { return m_notices.size() > notices; }));
    EXPECT_EQ(m_notices.back().second.replyText,
              QStringLiteral("d0000.com\nd0001.com\nd0002.com\n"));
}

TEST_F(RegistrarApiTest, PostsResultsWithTheRequestTags)
{
    StartGoDaddyListRequest(QStringLiteral("all domains"), 0);
    ASSERT_TRUE(waitUntil([this] { return m_notices.size() == 1; }, kListWaitMs));
    EXPECT_EQ(m_notices[0].first, 0);
    // The tag is how a receiver tells which request a notice answers. A list tag ends with the
    // text passed to the request; a lookup tag begins with the domain.
    EXPECT_EQ(m_notices[0].second.requestTag,
              QStringLiteral("0::::APIWHOIS_LIST_GODADDY_all domains"));
    // The import's own limit (2,000) and one name to tell there are more.
    EXPECT_EQ(m_notices[0].second.replyText.count(u'\n'), 2001);
    EXPECT_TRUE(m_notices[0].second.replyText.startsWith(QStringLiteral("d0000.com\nd0001.com\n")));

    s_server->setHandler([](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::Reply{200, domainObject(QStringLiteral("d0001.com"), 1)};
    });
    StartGoDaddyWhoisRequest(QStringLiteral("d0001.com"));
    // The list notice is still in m_notices, so the lookup is done when there are two.
    ASSERT_TRUE(waitUntil([this] { return m_notices.size() == 2; }));
    EXPECT_EQ(m_notices[1].second.requestTag, QStringLiteral("d0001.com::::APIWHOIS_GODADDY"));
    EXPECT_TRUE(m_notices[1].second.replyText.startsWith(
        QStringLiteral("Domain ID: 1\nDomain: d0001.com\n")));
    EXPECT_EQ(theHttpGetArray.runningCount(), 0);
}

TEST_F(RegistrarApiTest, AdmitsRequestsWithinTheConnectionLimit)
{
    m_keepCarriers = true; // results stay unhandled, so their requests keep counting
    // The registrar is spelled in three ways in this test, and all of them must count towards the
    // same limit.
    EXPECT_TRUE(RequestRegistrarDomainList(QStringLiteral("Godaddy"), QStringLiteral("m")));
    ASSERT_TRUE(waitUntil([this] { return m_notices.size() == 1; }, kListWaitMs));
    EXPECT_EQ(CountRunningApiRequests(QStringLiteral("GoDaddy")), 1);
    // With no count stored, the limit is 1. The finished but unhandled list request still fills
    // it, so this lookup is refused until the setting below raises the limit to 2.
    EXPECT_FALSE(RequestRegistrarWhois(QStringLiteral("d0001.com"), QStringLiteral("GoDaddy")));
    WriteProfileInt(QStringLiteral("API Profiles"), QStringLiteral("GoDaddy Connection Count"), 2);
    EXPECT_TRUE(RequestRegistrarWhois(QStringLiteral("d0001.com"), QStringLiteral("GoDaddy")));
    // The default handler answers this lookup with an empty array, which is no domain, but a
    // notice must arrive all the same.
    ASSERT_TRUE(waitUntil([this] { return m_notices.size() == 2; }));
    EXPECT_EQ(CountRunningApiRequests(QStringLiteral("GODADDY")), 2);

    // Once the main window has handled them they no longer count.
    for (const auto& n : m_notices)
        theHttpGetArray.RemoveHttpGet(n.second.serial);
    EXPECT_EQ(CountRunningApiRequests(QStringLiteral("GoDaddy")), 0);

    // A registrar that is not configured consumes its entry and starts nothing.
    ASSERT_FALSE(SetApiProfileValue(QStringLiteral("GoDaddy API Secret"), QString()));
    EXPECT_TRUE(RequestRegistrarWhois(QStringLiteral("d0001.com"), QStringLiteral("GoDaddy")));
    EXPECT_EQ(theHttpGetArray.runningCount(), 0);
}

// GoDaddy accepts 1 to 20 connections and Dynadot just 1. A value out of range falls back to 1 and
// is not cut to the nearest bound: 21 becomes 1, not 20.
TEST_F(RegistrarApiTest, CorrectsConnectionCountsOutOfRange)
{
    const struct
    {
        const char* registrar;
        int stored;
        int after;
    } cases[] = {{"GoDaddy", 0, 1},
                 {"GoDaddy", 21, 1},
                 {"GoDaddy", 20, 20},
                 {"Dynadot", 3, 1},
                 {"Dynadot", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.registrar) + " " + std::to_string(c.stored));
        const QString key = QString::fromLatin1(c.registrar) + QStringLiteral(" Connection Count");
        WriteProfileInt(QStringLiteral("API Profiles"), key, c.stored);
        // This call also writes the corrected number back to the profile, so it must come before
        // the read below. It returns true because no request is running.
        EXPECT_TRUE(IsUnderApiConnectionLimit(QString::fromLatin1(c.registrar)));
        EXPECT_EQ(GetProfileInt(QStringLiteral("API Profiles"), key, -1), c.after);
    }
}

TEST_F(RegistrarApiTest, ListsConfiguredRegistrars)
{
    QStringList list;
    EXPECT_EQ(GetConfiguredRegistrars(list), 1);
    EXPECT_EQ(list, QStringList{QStringLiteral("Godaddy")});
    EXPECT_TRUE(IsRegistrarConfigured(QStringLiteral("GODADDY")));

    // GoDaddy without its secret is not configured; every other registrar
    // needs each of its own keys.
    ASSERT_FALSE(SetApiProfileValue(QStringLiteral("GoDaddy API Secret"), QString()));
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("Dynadot API Key"), QStringLiteral("k")));
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("ResellerClub API Key"), QStringLiteral("k")));
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("InternetBs Access Key"), QStringLiteral("k")));
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("InternetBs Password"), QStringLiteral("p")));
    // The same list is passed in again and Godaddy is gone from it afterwards, so the call
    // replaces the old content and does not add to it.
    EXPECT_EQ(GetConfiguredRegistrars(list), 2);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Dynadot"), QStringLiteral("InternetBS")}));
    // One key is not enough here, unlike for Dynadot.
    EXPECT_FALSE(IsRegistrarConfigured(QStringLiteral("ResellerClub")));

    // With a web client address set, all six registrars count as configured, even those without
    // keys and GoDaddy without its secret.
    WriteProfileString(QString::fromUtf16(kWhoisSettingsSection),
                       QString::fromUtf16(kApiWebClientUrlKey), QStringLiteral("https://x.test/s"));
    GetConfiguredRegistrars(list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Godaddy"), QStringLiteral("Dynadot"),
                                 QStringLiteral("ResellerClub"), QStringLiteral("Namecheap"),
                                 QStringLiteral("InternetBS"), QStringLiteral("NameSilo")}));

    // The name is matched without regard to case, and an unknown registrar gives an empty server
    // name.
    EXPECT_EQ(GetRegistrarDefaultWhoisServer(QStringLiteral("godaddy")),
              QStringLiteral("whois.godaddy.com"));
    EXPECT_EQ(GetRegistrarDefaultWhoisServer(QStringLiteral("Unknown")), QString());

    // The base is what stands before the question mark and the key is the value of k; the other
    // parameter appears in neither.
    const WebClientAddress split =
        SplitWebClientAddress(QStringLiteral("https://h.test/s.php?k=KEY&other=1"));
    EXPECT_EQ(split.base, QStringLiteral("https://h.test/s.php"));
    EXPECT_EQ(split.key, QStringLiteral("KEY"));
}

TEST_F(RegistrarApiTest, TimedOutRequestStillCompletesWithAnEmptyBody)
{
    // The timeout has to be stored before the request starts. With the replies held back, it is
    // what ends the request.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("HTTP Timeout"), 1);
    holdReplies();
    StartGoDaddyWhoisRequest(QStringLiteral("slow.com"));
    ASSERT_TRUE(waitUntil([this] { return m_notices.size() == 1; }));
    EXPECT_EQ(m_notices[0].second.replyText, QString());
    // The tag must survive a timeout, since with an empty body it is all that tells the receiver
    // which domain got no answer.
    EXPECT_EQ(m_notices[0].second.requestTag, QStringLiteral("slow.com::::APIWHOIS_GODADDY"));
}

TEST_F(RegistrarApiTest, ShutDownCancelsRunningWorkers)
{
    holdReplies();
    StartGoDaddyWhoisRequest(QStringLiteral("slow.com"));
    // Waits until the request has reached the server, so that shutDown meets a worker in the
    // middle of its work and not one that has yet to start.
    ASSERT_TRUE(waitUntil([] { return !s_server->requests().empty(); }));
    EXPECT_TRUE(RegistrarRequests::instance().shutDown(std::chrono::seconds(10)));
    EXPECT_EQ(RegistrarRequests::instance().activeWorkers(), 0);
    // A cancelled worker posts nothing; its carrier goes with the exit sweep.
    m_hub.close();
    EXPECT_TRUE(m_notices.empty());
    // The replies are let go after the checks, so a late answer cannot be the reason why the
    // worker ended.
    release();
    theHttpGetArray.DeleteFinished();
}
