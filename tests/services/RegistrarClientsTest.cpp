/*
 * Drives the registrar clients against one in-process HTTPS server whose handler answers by path.
 * SetUp points the rows of the registrar table at that server and gives their credentials a dummy
 * value. The first test goes through the request queue, whose results arrive later as notices, so
 * it counts the notices, sends, waits for the count to rise and then reads the last one. The web
 * client test calls the lookup functions directly and gets its text as the return value. The
 * Dynadot test holds replies back to see what is refused while a request is in progress.
 */
#include "RegistrarTestFixture.h"
#include "support/WaitUntil.h"
#include "services/ApiConnectionLimit.h"
#include "services/ApiCredentialStore.h"
#include "services/DynadotClient.h"
#include "services/InternetBsClient.h"
#include "services/NameSiloClient.h"
#include "services/NamecheapClient.h"
#include "services/RegistrarDispatch.h"
#include "services/RegistrarName.h"
#include "services/ResellerClubClient.h"
#include "platform/RegistryProfile.h"

#include <gtest/gtest.h>

namespace {

/// Short replies of every registrar but GoDaddy, told apart by path: one
/// domain in each account list, and a record of example.com.
FakeHttpsServer::Reply everyRegistrar(const FakeHttpsServer::Request& r)
{
    const QByteArray target = r.target();
    // The path picks the registrar; the whole target, query included, then tells calls on the same
    // path apart.
    const QByteArray path = target.left(target.indexOf('?'));
    const auto has = [&target](const char* text) { return target.contains(text); };
    // Listing and lookup share this path, so the command word in the query decides which domain
    // comes back.
    if (path == "/api3.xml")
        return {200, has("list_domain") ? "<Domain><Name>dyn.com</Name></Domain>"
                                        : "<Domain><Name>example.com</Name></Domain>"};
    if (path == "/Domain/List/")
        return {200, "status=SUCCESS\ndomain_0=ibs.com\n"};
    if (path == "/Domain/Info")
        return {200, "status=SUCCESS\ndomain=example.com\n"};
    // Only the first page holds an order. Later pages are an empty object, which ends the client's
    // paging.
    if (path == "/api/domains/search.json")
        return {200, has("page-no=1") ? R"({"1":{"entity.description":"rc.com"}})" : "{}"};
    // A lookup here takes two calls: this order number first, then the details below.
    if (path == "/api/domains/orderid.json")
        return {200, "5"};
    if (path == "/api/domains/details.json")
        return {200, R"({"domainname":"example.com"})"};
    if (path == "/xml.response") {
        QByteArray inner;
        // The trailing ampersand keeps Page=10 and the like from matching. Later pages leave inner
        // empty, so the reply is still OK but lists nothing.
        if (has("getList") && has("Page=1&"))
            inner = R"(<Domain ID="1" Name="nc.com" />)";
        else if (has("getInfo"))
            inner = "<DomainDetails><CreatedDate>1</CreatedDate></DomainDetails>";
        return {200, R"(<ApiResponse Status="OK">)" + inner + "</ApiResponse>"};
    }
    if (path == "/api/listDomains")
        return {200, "<namesilo><reply><code>300</code><domains><domain>ns.com</domain>"
                     "</domains></reply></namesilo>"};
    if (path == "/api/getDomainInfo")
        return {200, "<namesilo><reply><code>300</code><status>Active</status></reply></namesilo>"};
    // An unexpected path gets a 404, so a wrongly built address shows up as a failed lookup.
    return {404, ""};
}

// One row of the table that the tests loop over, holding what differs between registrars.
struct RegistrarCase
{
    const char* name;
    // Stands in the request tag after APIWHOIS_ or APIWHOIS_LIST_.
    const char* tagWord;
    // Must equal the name that everyRegistrar puts in this registrar's account list.
    const char* listed;
    // The direct lookup, which returns the text instead of posting a notice.
    QString (*domainText)(const QString&);
};

const RegistrarCase kRegistrars[] = {
    {"Dynadot", "DYNADOT", "dyn.com", &DynadotDomainText},
    {"ResellerClub", "RESELLERCLUB", "rc.com", &ResellerClubDomainText},
    {"Namecheap", "NAMECHEAP", "nc.com", &NamecheapDomainText},
    {"InternetBS", "INTERNETBS", "ibs.com", &InternetBsDomainText},
    {"NameSilo", "NAMESILO", "ns.com", &NameSiloDomainText},
};

class RegistrarClientsTest : public RegistrarTestFixture
{
protected:
    void SetUp() override
    {
        // The base step runs first: it checks that the server started, and the loop below reads
        // the server's address.
        RegistrarTestFixture::SetUp();
        for (const RegistrarInfo& row : RegistrarTable()) {
            useFakeEndpoint(row.name);
            // The handler never looks at credentials, so one value does for every key.
            for (const QString& key : row.credentialKeys)
                ASSERT_TRUE(SetApiProfileValue(key, QStringLiteral("secret")));
        }
        answer(&everyRegistrar);
    }
};

} // namespace

// Sends an import and then a lookup for each registrar, one at a time, and checks the tag and text
// of both notices.
TEST_F(RegistrarClientsTest, EveryRegistrarAnswersImportsAndWhoisLookups)
{
    for (const RegistrarCase& c : kRegistrars) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QString word = QString::fromLatin1(c.tagWord);
        ASSERT_TRUE(IsRegistrarConfigured(name));

        // Notices pile up over the loop, so counts are relative: the first registrar moves from 0
        // to 2, the second from 2 to 4.
        const size_t before = m_notices.size();
        EXPECT_TRUE(RequestRegistrarDomainList(name, QStringLiteral("all")));
        ASSERT_TRUE(waitUntil([&] { return m_notices.size() == before + 1; }));
        // An import has 0 where a lookup has its domain, and ends with the caller's word, as in
        // 0::::APIWHOIS_LIST_DYNADOT_all.
        EXPECT_EQ(m_notices.back().second.requestTag,
                  QStringLiteral("0::::APIWHOIS_LIST_%1_all").arg(word));
        // The list arrives as text with a line break after the name, such as "dyn.com" and a
        // newline.
        EXPECT_EQ(m_notices.back().second.replyText, QLatin1String(c.listed) + u'\n');

        EXPECT_TRUE(RequestRegistrarWhois(QStringLiteral("example.com"), name));
        ASSERT_TRUE(waitUntil([&] { return m_notices.size() == before + 2; }));
        EXPECT_EQ(m_notices.back().second.requestTag,
                  QStringLiteral("example.com::::APIWHOIS_%1").arg(word));
        // The body differs by registrar, so only its end is compared, with the footer from the
        // registrar's table row.
        EXPECT_TRUE(m_notices.back().second.replyText.endsWith(FindRegistrar(name)->footer))
            << m_notices.back().second.replyText.toStdString();
    }
}

TEST_F(RegistrarClientsTest, TheWebClientAnswersBeforeEveryRegistrar)
{
    // The script name is joined on without a slash, so the base URL has to end in one for the
    // target to start with /script.
    WriteProfileString(QString::fromUtf16(kWhoisSettingsSection),
                       QString::fromUtf16(kApiWebClientUrlKey),
                       s_server->baseUrl() + QStringLiteral("script?k=key"));
    // Other paths still get full answers, so a client that passed over the script would return a
    // different text and not merely fail.
    answer([](const FakeHttpsServer::Request& r) {
        if (r.target().startsWith("/script"))
            return FakeHttpsServer::Reply{200, "Domain Name: example.com\nfrom the script\n"};
        return everyRegistrar(r);
    });
    for (const RegistrarCase& c : kRegistrars) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that the count below covers this registrar alone.
        s_server->clearRequests();
        EXPECT_EQ(c.domainText(QStringLiteral("example.com")),
                  QStringLiteral("Domain Name: example.com\nfrom the script\n"));
        // A single request means that the script's answer was final and the registrar itself was
        // not asked.
        EXPECT_EQ(targets().size(), 1);
    }
}

TEST_F(RegistrarClientsTest, DynadotRunsOneRequestAtATime)
{
    // The stored count of 3 does not hold for Dynadot: the check further down reads back 1.
    WriteProfileInt(QString::fromUtf16(kApiProfilesSection),
                    QStringLiteral("Dynadot Connection Count"), 3);
    holdReplies();
    EXPECT_TRUE(RequestRegistrarDomainList(QStringLiteral("Dynadot"), QStringLiteral("m")));
    // Once the server has seen the request, it is surely in progress, and the next call meets a
    // busy registrar.
    ASSERT_TRUE(waitUntil([] { return !s_server->requests().empty(); }));
    EXPECT_FALSE(RequestRegistrarWhois(QStringLiteral("example.com"), QStringLiteral("Dynadot")));
    // The default of -1 would show a missing value, so reading 1 proves that it was written.
    EXPECT_EQ(GetProfileInt(QString::fromUtf16(kApiProfilesSection),
                            QStringLiteral("Dynadot Connection Count"), -1),
              1);
    // Another registrar is not held up by it.
    EXPECT_TRUE(RequestRegistrarWhois(QStringLiteral("example.com"), QStringLiteral("NameSilo")));

    release();
    // Two notices, from the Dynadot import and the NameSilo lookup; the refused call posts none.
    ASSERT_TRUE(waitUntil([this] { return m_notices.size() == 2; }));
    // With its earlier result handled, Dynadot accepts a request again.
    EXPECT_TRUE(RequestRegistrarWhois(QStringLiteral("example.com"), QStringLiteral("Dynadot")));
    ASSERT_TRUE(waitUntil([this] { return m_notices.size() == 3; }));
}
