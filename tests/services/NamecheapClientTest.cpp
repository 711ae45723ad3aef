/*
 * Runs the Namecheap client against a fake HTTPS server that answers with XML built here. The
 * fixture stores four account values and installs a handler that picks its reply by the Command
 * query value: domain info, contacts, or a page of a 250-name account. A test may put its own
 * handler in place, then calls NamecheapListDomains or NamecheapDomainText and checks both the
 * result and the requests the server recorded. Those records belong to the server and not to a
 * case, so loops over several cases clear them first to keep the counts apart.
 */
#include "RegistrarTestFixture.h"
#include "services/ApiCredentialStore.h"
#include "services/NamecheapClient.h"

#include <gtest/gtest.h>

namespace {

// The command goes in twice, as RequestedCommand and as the Type of the CommandResponse. The inner
// part is inserted as it stands, so its text must already be escaped for XML. An empty inner part
// gives a reply with status OK and nothing in it, which the error test uses for missing domain
// details.
QByteArray okReply(const QByteArray& command, const QByteArray& inner)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<ApiResponse Status="OK" xmlns="http://api.namecheap.com/xml.response">)"
           "<Errors /><RequestedCommand>" +
           command +
           "</RequestedCommand>"
           "<CommandResponse Type=\"" +
           command + "\">" + inner +
           "</CommandResponse>"
           "<Server>WEB1</Server><GMTTimeDifference>--5:00</GMTTimeDifference>"
           "<ExecutionTime>0.05</ExecutionTime></ApiResponse>";
}

// The failure shows only in the body, by the ERROR status and the numbered Error element. The
// tests send it with HTTP status 200, so a client that looked at the HTTP status alone would take
// it for success.
QByteArray errorReply(const QByteArray& number, const QByteArray& text)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<ApiResponse Status="ERROR" xmlns="http://api.namecheap.com/xml.response">)"
           "<Errors><Error Number=\"" +
           number + "\">" + text +
           "</Error></Errors>"
           "<Warnings /><RequestedCommand /><Server>WEB1</Server>"
           "<GMTTimeDifference>--5:00</GMTTimeDifference><ExecutionTime>0</ExecutionTime>"
           "</ApiResponse>";
}

/// One page of an account of `count` domains n0000.com, n0001.com, ...
FakeHttpsServer::Reply listPage(const FakeHttpsServer::Request& r, int count)
{
    // Both numbers come from the request, so the rows follow what the client asked for. A missing
    // PageSize turns into 0 and gives a page without rows.
    const int page = RegistrarTestFixture::queryValue(r, "Page").toInt();
    const int size = RegistrarTestFixture::queryValue(r, "PageSize").toInt();
    QByteArray rows;
    // With 250 domains and a page size of 100, page 3 runs from 200 to 249 and holds 50 rows. Page
    // 3 of a 200-name account would start at 200 and is empty.
    for (int i = (page - 1) * size; i < count && i < page * size; ++i)
        rows += "<Domain ID=\"" + QByteArray::number(i) + "\" Name=\"" +
                QStringLiteral("n%1.com").arg(i, 4, 10, QLatin1Char('0')).toLatin1() +
                "\" User=\"owner\" Created=\"02/15/2016\" Expires=\"02/15/2027\" "
                "IsExpired=\"false\" IsLocked=\"false\" AutoRenew=\"true\" />";
    // TotalItems states the size of the whole account, even on an empty page past its end.
    // PageSize is fixed text, so it agrees with the rows as long as the client asks for 100.
    return {200, okReply("namecheap.domains.getList", "<DomainGetListResult>" + rows +
                                                          "</DomainGetListResult><Paging>"
                                                          "<TotalItems>" +
                                                          QByteArray::number(count) +
                                                          "</TotalItems>"
                                                          "<CurrentPage>" +
                                                          QByteArray::number(page) +
                                                          "</CurrentPage>"
                                                          "<PageSize>100</PageSize></Paging>")};
}

// There are two ExpiredDate elements. The one under DomainDetails, 09/05/2027, must become the
// expiry date; the one under Whoisguard, 01/26/2013, must not appear in the text, so a search for
// the element name alone would not be enough.
const QByteArray kNamecheapInfo = okReply(
    "namecheap.domains.getInfo",
    R"(<DomainGetInfoResult Status="Ok" ID="736542" DomainName="example.com" OwnerName="owner">)"
    "<DomainDetails><CreatedDate>09/05/2016</CreatedDate><ExpiredDate>09/05/2027</ExpiredDate>"
    "</DomainDetails><LockDetails /><Whoisguard Enabled=\"True\"><ID>1</ID>"
    "<ExpiredDate>01/26/2013</ExpiredDate></Whoisguard>"
    "<DnsDetails ProviderType=\"CUSTOM\" IsUsingOurDNS=\"false\"><Nameserver>ns1.host.net"
    "</Nameserver><Nameserver>ns2.host.net</Nameserver><Nameserver>ns3.host.net</Nameserver>"
    "</DnsDetails></DomainGetInfoResult>");

QByteArray contact(const QByteArray& role, const QByteArray& fields)
{
    return "<" + role + " ReadOnly=\"false\">" + fields + "</" + role + ">";
}

// Registrant is nearly full, with empty JobTitle and Address2 elements, while the other roles
// leave most elements out. Both kinds of gap must end as an empty value. The escaped ampersand
// must come back as "Lee & Co", and AuxBilling must appear under the label Billing.
const QByteArray kContacts = okReply(
    "namecheap.domains.getContacts",
    "<DomainContactsResult Domain=\"example.com\" domainnameid=\"3152456\">" +
        contact("Registrant", "<OrganizationName>Lee &amp; Co</OrganizationName><JobTitle />"
                              "<FirstName>Ann</FirstName><LastName>Lee</LastName>"
                              "<Address1>1 Main St</Address1><Address2 /><City>Oslo</City>"
                              "<StateProvince>Oslo</StateProvince><PostalCode>0150</PostalCode>"
                              "<Country>NO</Country><Phone>+47.5550100</Phone>"
                              "<EmailAddress>ann@example.org</EmailAddress>") +
        contact("Tech", "<FirstName>Tom</FirstName><LastName>Roe</LastName>") +
        contact("Admin", "<City>Bergen</City>") +
        contact("AuxBilling", "<EmailAddress>bill@example.org</EmailAddress>") +
        "</DomainContactsResult>");

// Builds the lines expected for one contact role. The values must be 13 entries in the order of
// the labels below, since they are matched by index alone. The first line joins entries 2 and 3,
// so a role without names still gets its Name line, with just the joining space after the usual
// one.
QString roleLines(const QString& label, const QStringList& values)
{
    static const char* const fields[] = {
        "Organization", "JobTitle",    "First Name", "Last Name", "Address", "Street",   "City",
        "State",        "Postal Code", "Country",    "Phone",     "Email",   "Phone Ext"};
    QString out = label + QStringLiteral(" Name: ") + values.at(2) + u' ' + values.at(3) + u'\n';
    for (int i = 0; i < 13; ++i)
        out +=
            label + u' ' + QLatin1String(fields[i]) + QStringLiteral(": ") + values.at(i) + u'\n';
    return out;
}

class NamecheapClientTest : public RegistrarTestFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps after it use the endpoint, the profile and
        // the server.
        RegistrarTestFixture::SetUp();
        useFakeEndpoint(QStringLiteral("Namecheap"));
        // The values contain &, # and +, which have a meaning of their own in a web address.
        // Unescaped, "u&1" would end the ApiUser value after "u"; the tests expect u%261, k%232
        // and n%2B3.
        ASSERT_TRUE(
            SetApiProfileValue(QStringLiteral("Namecheap API User"), QStringLiteral("u&1")));
        ASSERT_TRUE(SetApiProfileValue(QStringLiteral("Namecheap API Key"), QStringLiteral("k#2")));
        ASSERT_TRUE(
            SetApiProfileValue(QStringLiteral("Namecheap User Name"), QStringLiteral("n+3")));
        ASSERT_TRUE(SetApiProfileValue(QStringLiteral("Namecheap IP Address"),
                                       QStringLiteral("192.0.2.7")));
        answer([](const FakeHttpsServer::Request& r) -> FakeHttpsServer::Reply {
            const QString command = queryValue(r, "Command");
            if (command == QLatin1String("namecheap.domains.getInfo"))
                return {200, kNamecheapInfo};
            if (command == QLatin1String("namecheap.domains.getContacts"))
                return {200, kContacts};
            // Any other command gets a list page, so a misspelt command would show up as a list
            // and not as an HTTP error.
            return listPage(r, 250);
        });
    }
};

} // namespace

TEST_F(NamecheapClientTest, ListsTheAccountPageByPage)
{
    const struct
    {
        int account;
        // Counts requests, not pages with names on them. An account of 50 takes two and one of 200
        // takes three, where the last page asked for is empty; with 250 the third page still
        // brings 50 names.
        int pages;
    } cases[] = {{250, 3}, {50, 2}, {200, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        s_server->clearRequests();
        const int account = c.account;
        answer([account](const FakeHttpsServer::Request& r) { return listPage(r, account); });
        QStringList names;
        EXPECT_EQ(NamecheapListDomains(names, 0), account);
        // The total alone would not show a page fetched twice in place of another, so the last
        // name is checked too: n0249.com for 250 domains.
        EXPECT_EQ(names.last(),
                  QStringLiteral("n%1.com").arg(account - 1, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(static_cast<int>(requests().size()), c.pages);
    }
    // The records are those of the last case, because the loop cleared the earlier ones.
    EXPECT_EQ(
        requests().at(0).target(),
        QByteArray("/xml.response?ApiUser=u%261&ApiKey=k%232&UserName=n%2B3"
                   "&ClientIp=192.0.2.7&Command=namecheap.domains.getList&Page=1&PageSize=100"));
}

TEST_F(NamecheapClientTest, BuildsTheTextFromInfoAndContacts)
{
    const QString text = NamecheapDomainText(QStringLiteral("example.com"));
    // The order matters as well as the content: info is asked for first, then contacts, with the
    // same credentials in both addresses.
    EXPECT_EQ(targets(),
              (QList<QByteArray>{"/xml.response?ApiUser=u%261&ApiKey=k%232&UserName=n%2B3"
                                 "&ClientIp=192.0.2.7&Command=namecheap.domains.getInfo"
                                 "&DomainName=example.com",
                                 "/xml.response?ApiUser=u%261&ApiKey=k%232&UserName=n%2B3"
                                 "&ClientIp=192.0.2.7&Command=namecheap.domains.getContacts"
                                 "&DomainName=example.com"}));
    const QString e;
    // Dates are expected exactly as the reply wrote them, month first. Roles follow in the order
    // Registrant, Tech, Admin, Billing, and the source note closes the text.
    EXPECT_EQ(
        text,
        QStringLiteral("Domain Name: example.com\n"
                       "Creation Date: 09/05/2016\n"
                       "Expiry Date: 09/05/2027\n"
                       "Name Server: ns1.host.net\n"
                       "Name Server: ns2.host.net\n"
                       "Name Server: ns3.host.net\n") +
            roleLines(QStringLiteral("Registrant"),
                      {QStringLiteral("Lee & Co"), e, QStringLiteral("Ann"), QStringLiteral("Lee"),
                       QStringLiteral("1 Main St"), e, QStringLiteral("Oslo"),
                       QStringLiteral("Oslo"), QStringLiteral("0150"), QStringLiteral("NO"),
                       QStringLiteral("+47.5550100"), QStringLiteral("ann@example.org"), e}) +
            roleLines(QStringLiteral("Tech"), {e, e, QStringLiteral("Tom"), QStringLiteral("Roe"),
                                               e, e, e, e, e, e, e, e, e}) +
            roleLines(QStringLiteral("Admin"),
                      {e, e, e, e, e, e, QStringLiteral("Bergen"), e, e, e, e, e, e}) +
            roleLines(QStringLiteral("Billing"),
                      {e, e, e, e, e, e, e, e, e, e, e, QStringLiteral("bill@example.org"), e}) +
            QStringLiteral("\n---\nObtained using Namecheap API\n"));
}

TEST_F(NamecheapClientTest, ErrorRepliesGiveNoTextAndNoNames)
{
    const struct
    {
        const char* name;
        FakeHttpsServer::Reply info;
        FakeHttpsServer::Reply contacts;
        // Requests expected for one lookup. A value of 1 means that the bad info reply ended the
        // lookup before the contacts were asked for; 2 means the info was good and the contacts
        // failed.
        size_t calls;
    } cases[] = {
        {"authentication",
         {200, errorReply("1011102", "API Key is invalid or API access has not been enabled")},
         {200, kContacts},
         1},
        {"address not allowed",
         {200, errorReply("1011150", "Parameter RequestIP is invalid")},
         {200, kContacts},
         1},
        {"too many requests",
         {200, errorReply("500000", "Too many requests")},
         {200, kContacts},
         1},
        {"domain not in the account",
         {200, errorReply("2019166", "Domain not found")},
         {200, kContacts},
         1},
        {"no domain details", {200, okReply("namecheap.domains.getInfo", "")}, {200, kContacts}, 1},
        {"malformed", {200, kNamecheapInfo.left(kNamecheapInfo.size() - 20)}, {200, kContacts}, 1},
        {"document type",
         {200, "<!DOCTYPE ApiResponse [<!ENTITY s \"OK\">]>" + kNamecheapInfo},
         {200, kContacts},
         1},
        {"empty", {200, ""}, {200, kContacts}, 1},
        {"contacts refused",
         {200, kNamecheapInfo},
         {200, errorReply("500000", "Too many requests")},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_server->clearRequests();
        // The handler keeps a reference to the current case, which stays valid because the table
        // outlives the loop and a new handler is set after it.
        answer([&c](const FakeHttpsServer::Request& r) {
            return queryValue(r, "Command") == QLatin1String("namecheap.domains.getInfo")
                       ? c.info
                       : c.contacts;
        });
        // Nothing partial is accepted: when the contacts are refused, the good info is dropped
        // too. In the malformed case the missing 20 bytes lie behind the domain details, yet the
        // reply still counts for nothing.
        EXPECT_EQ(NamecheapDomainText(QStringLiteral("example.com")), QString());
        EXPECT_EQ(requests().size(), c.calls);
    }

    // A refused page ends the paging; the names of earlier pages stay.
    answer([](const FakeHttpsServer::Request& r) {
        if (queryValue(r, "Page") == QLatin1String("2"))
            return FakeHttpsServer::Reply{200, errorReply("500000", "Too many requests")};
        return listPage(r, 250);
    });
    QStringList names;
    // Page 1 brought n0000.com to n0099.com, so 100 names are returned although the reply
    // announced 250.
    EXPECT_EQ(NamecheapListDomains(names, 0), 100);
}
