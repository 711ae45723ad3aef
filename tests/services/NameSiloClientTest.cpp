/*
 * Runs the NameSilo client against the local HTTPS server and checks both the exact calls it makes
 * and the text it builds from XML replies. Small helpers assemble the replies, and the fixture's
 * handler chooses among domain info, contact and domain list by the path in front of the query. A
 * domain text takes one info call and then one contact call for each different contact id, so the
 * recorded targets matter as much as the text.
 */
#include "RegistrarTestFixture.h"
#include "services/ApiCredentialStore.h"
#include "services/NameSiloClient.h"

#include <gtest/gtest.h>

namespace {

// Wraps inner in the envelope of a reply. The code also decides the detail text: "300" gives
// "success", anything else "failed". Nothing is escaped, so inner must already be valid markup.
QByteArray reply(const QByteArray& operation, const QByteArray& code, const QByteArray& inner)
{
    return R"(<?xml version="1.0"?><namesilo><request><operation>)" + operation +
           "</operation><ip>192.0.2.7</ip></request><reply><code>" + code + "</code><detail>" +
           (code == "300" ? QByteArray("success") : QByteArray("failed")) + "</detail>" + inner +
           "</reply></namesilo>";
}

// A successful info reply in which only the contact ids vary; ids is a run of role elements such
// as <registrant>77</registrant>.
QByteArray domainInfo(const QByteArray& ids)
{
    return reply("getDomainInfo", "300",
                 "<created>2015-07-01</created><expires>2027-07-01</expires><status>Active</status>"
                 "<locked>Yes</locked><private>No</private><auto_renew>Yes</auto_renew>"
                 "<nameservers><nameserver position=\"1\">NS1.HOST.NET</nameserver>"
                 "<nameserver position=\"2\">NS2.HOST.NET</nameserver></nameservers>"
                 "<contact_ids>" +
                     ids + "</contact_ids>");
}

// All four roles name the same contact, so a single contact call has to serve them all.
const QByteArray kSameContact = "<registrant>77</registrant><administrative>77</administrative>"
                                "<billing>77</billing><technical>77</technical>";

// A contact without nickname and fax.
const QByteArray kContact =
    reply("contactList", "300",
          "<contact><contact_id>77</contact_id><default_profile>1</default_profile>"
          "<first_name>Ann</first_name><last_name>Lee</last_name><company>Lee &amp; Co</company>"
          "<address>1 Main St</address><address2></address2><city>Oslo</city><state>Oslo</state>"
          "<zip>0150</zip><country>NO</country><email>ann@example.org</email>"
          "<phone>4755500100</phone></contact>");

class NameSiloClientTest : public RegistrarTestFixture
{
protected:
    void SetUp() override
    {
        RegistrarTestFixture::SetUp();
        useFakeEndpoint(QStringLiteral("NameSilo"));
        // The key holds characters with a meaning in a query, so it must appear as a%2Bb%26c in
        // each expected target.
        ASSERT_TRUE(
            SetApiProfileValue(QStringLiteral("NameSilo API Key"), QStringLiteral("a+b&c")));
        answerWith(domainInfo(kSameContact));
    }

    void answerWith(const QByteArray& info)
    {
        // Takes info by value, because the handler is called long after this function has returned
        // and its argument may be gone.
        answer([info](const FakeHttpsServer::Request& r) -> FakeHttpsServer::Reply {
            const QByteArray path = r.target().left(r.target().indexOf('?'));
            if (path == "/api/getDomainInfo")
                return {200, info};
            if (path == "/api/contactList")
                return {200, kContact};
            // Any other path gets the account list: 250 usable names, s0.com to s249.com, and one
            // with a blank that the client has to drop.
            QByteArray names;
            for (int i = 0; i < 250; ++i)
                names += "<domain>s" + QByteArray::number(i) + ".com</domain>";
            return {200, reply("listDomains", "300",
                               "<domains>" + names + "<domain>bad name</domain></domains>")};
        });
    }
};

QString contactLines(const QString& label)
{
    QString out;
    // These lines follow the order in which the client prints, not that of the reply, where the
    // city comes before the state and the country. Address2 is empty in the reply but still gives
    // a line, while the absent nickname and fax give none. The company shows that &amp; is
    // decoded.
    for (const char* line :
         {"Contact Id: 77", "First Name: Ann", "Last Name: Lee", "Company: Lee & Co", "Country: NO",
          "Zip: 0150", "State: Oslo", "Phone: 4755500100", "City: Oslo", "Address: 1 Main St",
          "Address2: ", "Email: ann@example.org"})
        out += label + u' ' + QLatin1String(line) + u'\n';
    return out;
}

} // namespace

TEST_F(NameSiloClientTest, ListsTheAccountInOneCall)
{
    QStringList names;
    // The limit of 10 does not shorten the list: one call brings all names, and the 250 usable
    // ones are kept.
    EXPECT_EQ(NameSiloListDomains(names, 10), 250);
    EXPECT_EQ(names.first(), QStringLiteral("s0.com"));
    EXPECT_EQ(names.last(), QStringLiteral("s249.com"));
    EXPECT_EQ(targets(), QList<QByteArray>{"/api/listDomains?version=1&type=xml&key=a%2Bb%26c"});
}

TEST_F(NameSiloClientTest, FetchesAContactThatServesEveryRoleOnce)
{
    const QString text = NameSiloDomainText(QStringLiteral("example.com"));
    EXPECT_EQ(
        targets(),
        (QList<QByteArray>{"/api/getDomainInfo?version=1&type=xml&key=a%2Bb%26c&domain=example.com",
                           "/api/contactList?version=1&type=xml&key=a%2Bb%26c&contact_id=77"}));
    // Name servers come first, then the four roles, then dates and status. The locked, private and
    // auto_renew values of the reply are not printed.
    EXPECT_EQ(text, QStringLiteral("Domain Name: example.com\n"
                                   "Nameserver: NS1.HOST.NET\n"
                                   "Nameserver: NS2.HOST.NET\n") +
                        contactLines(QStringLiteral("Registrant")) +
                        contactLines(QStringLiteral("Admin")) +
                        contactLines(QStringLiteral("Billing")) +
                        contactLines(QStringLiteral("Tech")) +
                        QStringLiteral("Created Date: 2015-07-01\n"
                                       "Expiry Date: 2027-07-01\n"
                                       "Status: Active\n"
                                       "\n---\nObtained using NameSilo API\n"));
}

TEST_F(NameSiloClientTest, RolesWithoutAContactIdAreNeverAsked)
{
    // An empty contact_id would list every contact of the account.
    answerWith(domainInfo("<registrant>77</registrant><administrative></administrative>"
                          "<technical>7 7&amp;x</technical>"));
    const QString text = NameSiloDomainText(QStringLiteral("example.com"));
    // The administrative element is empty and the billing one is absent, and neither causes a
    // call. The technical id is decoded from XML to "7 7&x" and then encoded for the query as
    // 7%207%26x.
    EXPECT_EQ(targets(),
              (QList<QByteArray>{
                  "/api/getDomainInfo?version=1&type=xml&key=a%2Bb%26c&domain=example.com",
                  "/api/contactList?version=1&type=xml&key=a%2Bb%26c&contact_id=77",
                  "/api/contactList?version=1&type=xml&key=a%2Bb%26c&contact_id=7%207%26x"}));
    EXPECT_TRUE(text.contains(QLatin1String("Registrant First Name: Ann\n")));
    // Every line of a role starts with its label and a blank, so one search covers all of them.
    EXPECT_FALSE(text.contains(QLatin1String("Admin ")));
    EXPECT_FALSE(text.contains(QLatin1String("Billing ")));
}

TEST_F(NameSiloClientTest, FailedInfoCallsGiveNoText)
{
    // The malformed case is cut after 120 bytes, right behind <code>300: the success code has
    // arrived, but the document is unfinished and must still count as failed.
    const struct
    {
        const char* name;
        FakeHttpsServer::Reply info;
    } cases[] = {
        {"invalid key", {200, reply("getDomainInfo", "110", "")}},
        {"address not allowed", {200, reply("getDomainInfo", "115", "")}},
        {"not in the account", {200, reply("getDomainInfo", "200", "")}},
        {"no reply element", {200, "<namesilo><request /></namesilo>"}},
        {"malformed", {200, domainInfo(kSameContact).left(120)}},
        {"server error", {503, "<html>busy</html>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server keeps recording from case to case, so the list is emptied for the count of
        // one below to hold.
        s_server->clearRequests();
        answer([&c](const FakeHttpsServer::Request&) { return c.info; });
        EXPECT_EQ(NameSiloDomainText(QStringLiteral("example.com")), QString());
        // A failed info call is neither repeated nor followed by a contact call.
        EXPECT_EQ(requests().size(), 1u);
        QStringList names;
        // The same reply now answers the list call, which must fail as well and add no names.
        EXPECT_EQ(NameSiloListDomains(names, 0), 0);
    }
}
