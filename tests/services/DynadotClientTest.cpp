/*
 * Drives the Dynadot client against a local HTTPS server and checks both directions: the request
 * targets it sends, and the names or text it builds from the XML replies. SetUp stores an API key
 * and installs a handler that picks its reply by the command in the query, so one domain lookup
 * leads on to contact lookups with the ids from the first reply. Tests of failures swap that
 * handler before they call the client. One test needs no request at all and feeds XML straight to
 * the function that formats fields.
 */
#include "RegistrarTestFixture.h"
#include "services/ApiCredentialStore.h"
#include "services/DynadotClient.h"

#include <gtest/gtest.h>

namespace {

// The id is repeated in the e-mail address, so the finished text shows which reply the lines of a
// role came from. The escaped ampersand must come out as a plain one, the empty organization must
// still print its label, and the country has no line in the expected text.
QByteArray contactReply(const QByteArray& id, const QByteArray& name)
{
    return "<GetContactResponse><GetContactHeader><SuccessCode>0</SuccessCode>"
           "<Status>success</Status></GetContactHeader><GetContactContent><Contact>"
           "<ContactId>" +
           id + "</ContactId><Organization></Organization><Name>" + name + "</Name><Email>" + id +
           "@example.org</Email><PhoneCc>1</PhoneCc>"
           "<PhoneNum>5551234</PhoneNum><Address1>1 Main St &amp; Co</Address1>"
           "<City>Springfield</City><ZipCode>12345</ZipCode><Country>US</Country>"
           "</Contact></GetContactContent></GetContactResponse>";
}

// Expiration in milliseconds and registration in seconds, both at noon UTC
// so the local date is the same in every time zone.
const QByteArray kDomainInfo =
    "<DomainInfoResponse><DomainInfoHeader><SuccessCode>0</SuccessCode><Status>success</Status>"
    "</DomainInfoHeader><DomainInfoContent><Domain><Name>example.com</Name>"
    "<Expiration>1772712000000</Expiration><Registration>1435752000</Registration>"
    "<NameServerSettings><Type>Name Servers</Type><NameServers>"
    "<ServerName>ns1.host.net</ServerName><ServerIp></ServerIp><ServerName></ServerName>"
    "<ServerName>ns2.host.net</ServerName></NameServers></NameServerSettings>"
    "<Whois><Registrant><ContactId>100</ContactId></Registrant>"
    "<Admin><ContactId>100</ContactId></Admin><Technical><ContactId>300</ContactId></Technical>"
    "<Billing><ContactId>200</ContactId></Billing></Whois>"
    "<Locked>yes</Locked><Disabled>no</Disabled><Hold>no</Hold><Privacy>full</Privacy>"
    "<RenewOption>auto renew</RenewOption></Domain></DomainInfoContent></DomainInfoResponse>";

// Sent with HTTP status 200 in these tests, so only the code and status inside the body tell the
// client that the call failed.
const QByteArray kErrorReply =
    "<DomainInfoResponse><DomainInfoHeader><SuccessCode>-1</SuccessCode><Status>error</Status>"
    "<Error>invalid key</Error></DomainInfoHeader></DomainInfoResponse>";

class DynadotClientTest : public RegistrarTestFixture
{
protected:
    void SetUp() override
    {
        RegistrarTestFixture::SetUp();
        useFakeEndpoint(QStringLiteral("Dynadot"));
        // Four characters of this key have a meaning in a URL: & splits parameters, + can read as
        // a blank, % starts an escape and # ends the query. Unescaped, the key would arrive cut or
        // changed, so the targets below expect K%26y%2B1%25%23.
        ASSERT_TRUE(
            SetApiProfileValue(QStringLiteral("Dynadot API Key"), QStringLiteral("K&y+1%#")));
        answer([](const FakeHttpsServer::Request& r) -> FakeHttpsServer::Reply {
            const QString command = queryValue(r, "command");
            // The middle entry is not a domain name. The client has to drop it and still go on to
            // the one after it, which is why the listing test expects 2 names from 3 entries.
            if (command == QLatin1String("list_domain"))
                return {200, "<ListDomainInfoResponse><ListDomainInfoHeader><ResponseCode>0"
                             "</ResponseCode><Status>success</Status></ListDomainInfoHeader>"
                             "<ListDomainInfoContent><DomainInfoList>"
                             "<DomainInfo><Domain><Name>first.com</Name></Domain></DomainInfo>"
                             "<DomainInfo><Domain><Name>not a name</Name></Domain></DomainInfo>"
                             "<DomainInfo><Domain><Name>second.net</Name></Domain></DomainInfo>"
                             "</DomainInfoList></ListDomainInfoContent></ListDomainInfoResponse>"};
            if (command == QLatin1String("domain_info"))
                return {200, kDomainInfo};
            // A command other than the two above counts as a contact lookup. Id 100 gets Ann Lee,
            // while 200 and 300 both get Bob Roe and differ in their e-mail address.
            const QString id = queryValue(r, "contact_id");
            return {200, contactReply(id.toLatin1(),
                                      id == QLatin1String("100") ? "Ann Lee" : "Bob Roe")};
        });
    }
};

} // namespace

TEST_F(DynadotClientTest, ListsTheAccountInOneCall)
{
    QStringList names;
    EXPECT_EQ(DynadotListDomains(names, 1), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("first.com"), QStringLiteral("second.net")}));
    EXPECT_EQ(requests().at(0).requestLine,
              QByteArray("GET /api3.xml?key=K%26y%2B1%25%23&command=list_domain HTTP/1.1"));

    answer([](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::Reply{200, kErrorReply};
    });
    names.clear();
    EXPECT_EQ(DynadotListDomains(names, 0), 0);
}

// Four roles name three ids: registrant and admin share 100, so one reply serves both and three
// contact calls follow the domain call. The calls go 100, 200, 300, which differs from the text,
// where the technical contact with id 300 comes before the billing contact with id 200.
TEST_F(DynadotClientTest, BuildsTheTextWithEachContactFetchedOnce)
{
    const QString text = DynadotDomainText(QStringLiteral("example.com"));
    EXPECT_EQ(targets(), (QList<QByteArray>{
                             "/api3.xml?key=K%26y%2B1%25%23&command=domain_info&domain=example.com",
                             "/api3.xml?key=K%26y%2B1%25%23&command=get_contact&contact_id=100",
                             "/api3.xml?key=K%26y%2B1%25%23&command=get_contact&contact_id=200",
                             "/api3.xml?key=K%26y%2B1%25%23&command=get_contact&contact_id=300",
                         }));
    const QString registrant = QStringLiteral("Registrant Name: Ann Lee\n"
                                              "Registrant Organization: \n"
                                              "Registrant Email: 100@example.org\n"
                                              "Registrant Phone Country: 1\n"
                                              "Registrant Phone: 5551234\n"
                                              "Registrant Address: 1 Main St & Co\n"
                                              "Registrant City: Springfield\n"
                                              "Registrant ZIP: 12345\n");
    // The same contact under another role, so the lines differ in their prefix alone.
    QString admin = registrant;
    admin.replace(QStringLiteral("Registrant "), QStringLiteral("Admin "));
    // The empty ServerName between the two hosts gives no line, although an empty organization
    // keeps its label. Both dates print in one format, while the reply gives the expiration in
    // milliseconds and the registration in seconds.
    EXPECT_EQ(text, QStringLiteral("Domain: example.com\n"
                                   "Registrar Registration Expiration Date: 05-Mar-2026\n"
                                   "Name Server: ns1.host.net\n"
                                   "Name Server: ns2.host.net\n"
                                   "Creation Date: 01-Jul-2015\n"
                                   "Locked: yes\n"
                                   "Disabled: no\n"
                                   "Hold: no\n"
                                   "Privacy: full\n"
                                   "RenewOption: auto renew\n") +
                        registrant +
                        QStringLiteral("Technical Name: Bob Roe\n"
                                       "Technical Organization: \n"
                                       "Technical Email: 300@example.org\n"
                                       "Technical Phone Country: 1\n"
                                       "Technical Phone: 5551234\n"
                                       "Technical Address: 1 Main St & Co\n"
                                       "Technical City: Springfield\n"
                                       "Technical ZIP: 12345\n") +
                        admin +
                        QStringLiteral("Billing Name: Bob Roe\n"
                                       "Billing Organization: \n"
                                       "Billing Email: 200@example.org\n"
                                       "Billing Phone Country: 1\n"
                                       "Billing Phone: 5551234\n"
                                       "Billing Address: 1 Main St & Co\n"
                                       "Billing City: Springfield\n"
                                       "Billing ZIP: 12345\n"
                                       "\n---\nObtained using Dynadot API\n"));
}

// The XML does not name the unit, so it has to be told from the number itself: read as seconds,
// the 13-digit value would lie more than 50,000 years ahead. A text that is not a number is
// printed unchanged, and 0 prints as a dash instead of a date in 1970.
TEST_F(DynadotClientTest, TimeStampsInSecondsOrMillisecondsPrintAsTheSameDate)
{
    const struct
    {
        const char* value;
        const char* printed;
    } cases[] = {{"1772712000000", "05-Mar-2026"},
                 {"1772712000", "05-Mar-2026"},
                 {"17727x2000", "17727x2000"},
                 {"0", "-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QString out;
        const QString xml =
            QStringLiteral("<Expiration>%1</Expiration>").arg(QLatin1String(c.value));
        // The prefix and the label are joined in front of the value, here "P " and "E". The result
        // is true in all four cases, also for the value that cannot be read as a number.
        EXPECT_TRUE(AppendXmlFieldLines(xml, QStringLiteral("Expiration"), QStringLiteral("E"), out,
                                        QStringLiteral("P ")));
        EXPECT_EQ(out, QStringLiteral("P E: %1\n").arg(QLatin1String(c.printed)));
    }
}

// A failed domain call empties the whole result, whereas a failed contact call costs only the
// lines of its role.
TEST_F(DynadotClientTest, FailedRepliesGiveNoTextOrNoContactLines)
{
    const struct
    {
        const char* name;
        FakeHttpsServer::Reply reply;
    } domainFailures[] = {{"error reply", {200, kErrorReply}},
                          {"server error", {500, "<html>oops</html>"}},
                          {"empty", {200, ""}}};
    for (const auto& c : domainFailures) {
        SCOPED_TRACE(c.name);
        // The server keeps its list of requests from one call to the next, so it is emptied for
        // the count at the end of each pass.
        s_server->clearRequests();
        // The handler holds the case by reference, which lasts for this pass; the next answer call
        // replaces it before the client is called again.
        answer([&c](const FakeHttpsServer::Request&) { return c.reply; });
        EXPECT_EQ(DynadotDomainText(QStringLiteral("example.com")), QString());
        // A single request shows that the client neither tried again nor went on to the contacts.
        EXPECT_EQ(requests().size(), 1u);
    }

    // A contact call answered by an error gives no lines for that role, not
    // the raw reply.
    answer([](const FakeHttpsServer::Request& r) -> FakeHttpsServer::Reply {
        // The domain reply is the sound one with all its contact ids, so the calls that follow are
        // the ones that fail.
        if (queryValue(r, "command") == QLatin1String("domain_info"))
            return {200, kDomainInfo};
        return {200, "<GetContactResponse><GetContactHeader><SuccessCode>-1</SuccessCode>"
                     "<Error>contact not found</Error></GetContactHeader></GetContactResponse>"};
    });
    const QString text = DynadotDomainText(QStringLiteral("example.com"));
    // The domain part has to survive although each contact call failed. The last check looks for
    // the root element of the contact reply, which would show up if the XML were copied into the
    // text.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Domain: example.com\n")));
    EXPECT_FALSE(text.contains(QLatin1String("Registrant")));
    EXPECT_FALSE(text.contains(QLatin1String("GetContactResponse")));
}
