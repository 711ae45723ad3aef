/*
 * Runs WHOIS queries against a loopback RDAP server and compares the text they return. Three ways
 * of asking are covered: an https address, whose JSON reply comes back flattened under a heading
 * line; a web script template stored for a server; and a query template sent to port 443. The last
 * two return the reply unflattened. The fixture starts one server for the whole suite, and the
 * expected texts come from files in the test data folder. The flattener is also tested alone,
 * without a server.
 */
#include "RdapTestServer.h"

#include "lookup/CompanyProfileStore.h"
#include "lookup/RdapFlattener.h"
#include "lookup/WhoisQuery.h"
#include "lookup/WhoisReferral.h"
#include "lookup/WhoisServerSettings.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives an empty string when the file cannot be read, so a caller has to check for that where it
// would blur the result.
QString readText(const QString& name)
{
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/lookup/rdap/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Shares one server between the tests, because starting it means making certificates and launching
// a process. The profile is a plain member and so is new for each test.
class RdapQuery : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_rdapQueryServer = new RdapTestServer;
        // The outcome is only stored here; SetUp asserts it, so each test fails with the server's
        // own error text and its body does not run.
        s_started = s_rdapQueryServer->start(&s_error);
        // The client trusts the test CA, and only it.
        qputenv("SSL_CERT_FILE", s_rdapQueryServer->caFile().toLocal8Bit());
    }
    static void TearDownTestSuite()
    {
        delete s_rdapQueryServer;
        s_rdapQueryServer = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_started) << s_error.toStdString(); }

    static RdapTestServer* s_rdapQueryServer;
    static bool s_started;
    static QString s_error;
    TempProfile m_profile;
};

RdapTestServer* RdapQuery::s_rdapQueryServer = nullptr;
bool RdapQuery::s_started = false;
QString RdapQuery::s_error;

// A flattened reply opens with the address that was asked and an empty line; the flattened lines
// follow.
QString heading(const QString& address)
{
    return QStringLiteral("RDAP: ") + address + QStringLiteral("\n\n");
}

TEST_F(RdapQuery, FlattensRealRepliesLineByLine)
{
    for (const char* domain : {"example.cz", "microsoft.click", "home.moscow"}) {
        SCOPED_TRACE(domain);
        const QString name = QString::fromLatin1(domain);
        const QString expected =
            readText(QStringLiteral("domain-") + name + QStringLiteral(".flat.txt"));
        // Without this check a missing file would look like a wrong reply.
        ASSERT_FALSE(expected.isEmpty());
        QString reply;
        // The base is given with a slash at its end, yet the address in the heading has a single
        // one before "domain". Port 43 plays no part, as the https address decides how the query
        // is sent.
        EXPECT_TRUE(QueryWhoisServer(name, s_rdapQueryServer->base() + u'/', QString(), reply, 43,
                                     kWhoisReceiveTimeoutMs));
        EXPECT_EQ(reply, heading(s_rdapQueryServer->base() + QStringLiteral("/domain/") + name) +
                             expected);
    }
}

TEST_F(RdapQuery, ReportsWhatTheServiceAnswered)
{
    const QString base = s_rdapQueryServer->base();
    const auto address = [&](const char* domain) {
        return base + QStringLiteral("/domain/") + QString::fromLatin1(domain);
    };
    // Success and text are separate results. A 404 is a valid answer, so it returns true with its
    // message, while a 429 returns false but still gives a text. A body that is not JSON, is empty
    // or is a list leaves the reply empty. A redirect is followed to https but not to http, and
    // the heading keeps the address first asked. A server text that already names the domain is
    // used as it stands, and a domain in capitals is asked in lower case.
    const struct
    {
        const char* domain;
        QString server;
        bool ok;
        QString reply;
    } cases[] = {
        {"missing.test", base, true,
         heading(address("missing.test")) + QStringLiteral("RDAP: 404:Domain not found\n")},
        {"busy.test", base, false,
         heading(address("busy.test")) + QStringLiteral("RDAP: Error: 429\n")},
        {"notjson.test", base, false, QString()},
        {"empty.test", base, false, QString()},
        {"list.test", base, false, QString()},
        {"tohttp.test", base, false,
         heading(address("tohttp.test")) + QStringLiteral("RDAP: Redirect refused\n")},
        {"tohttps.test", base, true,
         heading(address("tohttps.test")) + readText(QStringLiteral("domain-example.cz.flat.txt"))},
        {"example.cz", address("example.cz"), true,
         heading(address("example.cz")) + readText(QStringLiteral("domain-example.cz.flat.txt"))},
        {"EXAMPLE.CZ", base, true,
         heading(address("example.cz")) + readText(QStringLiteral("domain-example.cz.flat.txt"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.domain);
        QString reply;
        EXPECT_EQ(QueryWhoisServer(QString::fromLatin1(c.domain), c.server, QString(), reply, 43,
                                   kWhoisReceiveTimeoutMs),
                  c.ok);
        EXPECT_EQ(reply, c.reply);
    }
}

TEST_F(RdapQuery, FollowsTheRegistrarLinkAsGiven)
{
    // The registry's "related" link names the domain in capitals; the
    // secondary lookup asks it with the lower-cased name.
    QStringList lines;
    ASSERT_TRUE(RdapFlattener::flatten(readText(QStringLiteral("domain-hhgames.com.json")).toUtf8(),
                                       lines));
    const QString registry = QStringLiteral("https://rdap.verisign.com/com/v1");
    // Rebuilds the text a query to the registry would have returned, since the referral is read
    // from the stored text and not from JSON.
    const QString registryReply = heading(registry + QStringLiteral("/domain/hhgames.com")) +
                                  lines.join(u'\n') + u'\n';
    const QString link = WhoisReferral::current().GetRegistrarWhoisServer(registryReply, registry);
    ASSERT_EQ(link, QStringLiteral("https://rdap.fabulous.com/rdap/domain/HHGAMES.COM"));
    // Only the start of the link changes, so the path keeps its capitals: it becomes the loopback
    // base followed by "/domain/HHGAMES.COM". The copy is needed because replace() works in place
    // and link is const.
    const QString loopbackLink = QString(link).replace(
        QStringLiteral("https://rdap.fabulous.com/rdap"), s_rdapQueryServer->base());

    QString reply;
    EXPECT_TRUE(QueryWhoisServer(QStringLiteral("hhgames.com"), loopbackLink, QString(), reply, 43,
                                 kWhoisReceiveTimeoutMs));
    // The capitals in the heading show that the link was asked unchanged, although the domain was
    // passed in lower case.
    EXPECT_EQ(reply, heading(loopbackLink) + lines.join(u'\n') + u'\n');
}

TEST_F(RdapQuery, RefusesAServerWithAnUntrustedCertificate)
{
    QString reply;
    // base(false) is the listener whose certificate names the right address but is not signed by
    // the test CA.
    EXPECT_FALSE(QueryWhoisServer(QStringLiteral("example.cz"), s_rdapQueryServer->base(false),
                                  QString(), reply, 43, kWhoisReceiveTimeoutMs));
    // Only the start is compared; what follows is the wording of the connection error. The last
    // check makes sure that no data from the peer got into the reply.
    EXPECT_TRUE(reply.startsWith(
        heading(s_rdapQueryServer->base(false) + QStringLiteral("/domain/example.cz")) +
        QStringLiteral("RDAP: ")));
    EXPECT_FALSE(reply.contains(QStringLiteral("nameserver")));
}

TEST_F(RdapQuery, AsksAWebScriptWhenTheServerHasOne)
{
    // A server that would refuse a TCP connection answers through its script.
    const QString server = QStringLiteral("127.0.0.9");
    auto store = CurrentCompanyStore();
    // The template is stored under the server's own name. {D} is replaced by the domain and {S} by
    // the server.
    store->writeString(server, QString::fromUtf16(WhoisServerKeys::kHttpProxy),
                       s_rdapQueryServer->base() + QStringLiteral("/domain/{D}?server={S}"));
    QString reply;
    EXPECT_TRUE(QueryWhoisServer(QStringLiteral("Example.CZ"), server, QString(), reply, 1,
                                 kWhoisReceiveTimeoutMs));
    // The script's answer comes back as it was sent, without heading or flattening, apart from
    // blanks trimmed at the ends.
    EXPECT_EQ(reply, readText(QStringLiteral("domain-example.cz.json")).trimmed());

    // Seven characters are no template: the query goes to the port and fails.
    store->writeString(server, QString::fromUtf16(WhoisServerKeys::kHttpProxy),
                       QStringLiteral("http://"));
    EXPECT_FALSE(QueryWhoisServer(QStringLiteral("example.cz"), server, QString(), reply, 1,
                                  kWhoisReceiveTimeoutMs));
}

TEST_F(RdapQuery, SendsAPort443TemplateThroughTls)
{
    // The server text names the loopback peer's port; 443 picks the transport.
    const QString server = s_rdapQueryServer->base().mid(8).section(u'/', 0, 0);
    QString reply;
    EXPECT_TRUE(QueryWhoisServer(QStringLiteral("Example.CZ"), server,
                                 QStringLiteral("GET /rdap/domain/{D}"), reply, 443,
                                 kWhoisReceiveTimeoutMs));
    EXPECT_TRUE(reply.contains(QStringLiteral("application/rdap+json")));
    // The quotes and the blank after the colon show that the JSON was not flattened on this path.
    EXPECT_TRUE(reply.contains(QStringLiteral("\"ldhName\": \"ns2.pipni.cz\"")));

    // Here a 404 counts as failure, unlike in a query by https address, where it returns true with
    // a message.
    EXPECT_FALSE(QueryWhoisServer(QStringLiteral("missing.test"), server,
                                  QStringLiteral("GET /rdap/domain/{D}"), reply, 443,
                                  kWhoisReceiveTimeoutMs));
}

// Each leaf becomes one line with the member names joined by colons; array elements repeat the
// name of their array. In the second case "roles" moves ahead of "v", and "o" goes last because it
// holds objects; inside it "eventAction" and "eventDate" come before "x". In the third, the inner
// arrays add no name of their own and the empty one adds no line. Numbers keep their spelling, so
// -1.50 does not turn into -1.5.
TEST(RdapFlattener, WritesEachLeafUnderItsPath)
{
    const struct
    {
        const char* what;
        // Raw string literals pass the JSON escapes on to the flattener untouched.
        QByteArray json;
        QStringList lines;
    } cases[] = {
        {"array first gets no empty line",
         R"({"a":[1,"x"],"c":true})",
         {QStringLiteral("a: 1"), QStringLiteral("a: x"), QStringLiteral("c: true")}},
        {"identifying members first, members holding objects last",
         R"({"o":[{"eventDate":"d","x":0,"eventAction":"a"}],"v":"w","roles":["r"]})",
         {QStringLiteral("roles: r"), QStringLiteral("v: w"), QString(),
          QStringLiteral("o:eventAction: a"), QStringLiteral("o:eventDate: d"),
          QStringLiteral("o:x: 0")}},
        {"one empty line before each array, never two",
         R"({"h":"v","n":[["p","q"],[]],"m":[null]})",
         {QStringLiteral("h: v"), QString(), QStringLiteral("n: p"), QStringLiteral("n: q"),
          QString(), QStringLiteral("m: null")}},
        {"colons trimmed at the line ends",
         R"({"v6":"2001:db8::"})",
         {QStringLiteral("v6: 2001:db8")}},
        {"escapes kept but the slash",
         R"({"t":"a\nb \"q\" http:\/\/x/y"})",
         {QStringLiteral("t: a\\nb \\\"q\\\" http://x/y")}},
        {"nested objects", R"({"o":{"p":{"q":-1.50}}})", {QStringLiteral("o:p:q: -1.50")}},
        {"quotes and blanks trimmed", R"({"s":"  padded  "})", {QStringLiteral("s: padded")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines;
        EXPECT_TRUE(RdapFlattener::flatten(c.json, lines));
        EXPECT_EQ(lines, c.lines);
    }
    // Refused are a top level that is not an object, a text that does not parse and an object
    // without any leaf, such as one holding just an empty array.
    QStringList lines;
    for (const QByteArray& body : {QByteArray("{}"), QByteArray("[]"), QByteArray("\"x\""),
                                   QByteArray("{\"a\":"), QByteArray(), QByteArray("{\"a\":[]}")})
        EXPECT_FALSE(RdapFlattener::flatten(body, lines)) << body.constData();
}

} // namespace
