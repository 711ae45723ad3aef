/*
 * Runs the Internet.bs client against the local HTTPS server and checks the URLs it sends and the
 * text it builds from key=value replies. The fixture stores both credentials and installs a
 * handler that picks the reply by request path, so a test just calls a client function and then
 * looks at the result and the recorded requests. The failure test swaps in its own handler for
 * each case.
 */
#include "RegistrarTestFixture.h"
#include "services/ApiCredentialStore.h"
#include "services/InternetBsClient.h"

#include <gtest/gtest.h>

namespace {

// The last three lines exercise the line parser: "newfield=x=y" must split at its first equals
// sign only, and the two lines without a usable key must leave nothing in the text.
const QByteArray kInfo = "transactid=8a3b\r\n"
                         "status=SUCCESS\r\n"
                         "domain=example.com\r\n"
                         "expirationdate=2027/03/04\r\n"
                         "registrarlock=ENABLED\r\n"
                         "transferauthinfo=s3cr3t\r\n"
                         "contacts_registrant_firstname=Ann\r\n"
                         "contacts_registrant_lastname=Lee\r\n"
                         "contacts_technical_postalcode=0150\r\n"
                         "contacts_admin_postalcode=0151\r\n"
                         "nameserver_0=ns1.example.net\r\n"
                         "nameserver_1=ns2.example.net\r\n"
                         "newfield=x=y\r\n"
                         "=no key\r\n"
                         "no equals sign\r\n";

class InternetBsClientTest : public RegistrarTestFixture
{
protected:
    void SetUp() override
    {
        RegistrarTestFixture::SetUp();
        useFakeEndpoint(QStringLiteral("InternetBS"));
        // Stored under another spelling: keys compare ignoring case.
        ASSERT_TRUE(
            SetApiProfileValue(QStringLiteral("InternetBs Access Key"), QStringLiteral("AK")));
        // Sent raw, these characters would break up or alter the query, so the expected URLs carry
        // them as p%26w%3D%2B%25.
        ASSERT_TRUE(
            SetApiProfileValue(QStringLiteral("InternetBs Password"), QStringLiteral("p&w=+%")));
        answer([](const FakeHttpsServer::Request& r) -> FakeHttpsServer::Reply {
            if (r.target().startsWith("/Domain/List/"))
                return {200, "transactid=1\nstatus=SUCCESS\ndomaincount=3\n"
                             "domain_0=example.com\ndomain_1=bad name\ndomain_2=example.net\n"};
            return {200, kInfo};
        });
    }
};

} // namespace

TEST_F(InternetBsClientTest, ListsTheAccountUpToTheLimit)
{
    QStringList names;
    // A limit of 0 means no limit. The reply announces three domains, but "bad name" is dropped,
    // so the result is 2 and not the domaincount value.
    EXPECT_EQ(InternetBsListDomains(names, 0), 2);
    EXPECT_EQ(names, (QStringList{QStringLiteral("example.com"), QStringLiteral("example.net")}));
    EXPECT_EQ(requests().at(0).requestLine,
              QByteArray("GET /Domain/List/?apiKey=AK&password=p%26w%3D%2B%25 HTTP/1.1"));

    names.clear();
    EXPECT_EQ(InternetBsListDomains(names, 1), 1);
    EXPECT_EQ(names, QStringList{QStringLiteral("example.com")});
}

TEST_F(InternetBsClientTest, RenamesTheInfoKeysAndMasksTheTransferCode)
{
    const QString text = InternetBsDomainText(QStringLiteral("example.com"));
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests().at(0).target(),
              QByteArray("/Domain/Info?apiKey=AK&password=p%26w%3D%2B%25&Domain=example.com"));
    // "Registrant Name" stands in no reply line: it is joined from the first and last name and
    // added after the other lines. nameserver_0 and nameserver_1 lose their index and share one
    // label.
    EXPECT_EQ(text, QStringLiteral("transactid: 8a3b\n"
                                   "Status: SUCCESS\n"
                                   "Domain: example.com\n"
                                   "Expiry Date: 2027/03/04\n"
                                   "Registrar Lock: ENABLED\n"
                                   "Transfer Auth: *******\n"
                                   "Registrant First Name: Ann\n"
                                   "Registrant Last Name: Lee\n"
                                   "tech ZIP: 0150\n"
                                   "Admin ZIP: 0151\n"
                                   "Name Server: ns1.example.net\n"
                                   "Name Server: ns2.example.net\n"
                                   "newfield: x=y\n"
                                   "Registrant Name: Ann Lee\n"
                                   "\n---\nObtained using Internet.bs API\n"));
}

TEST_F(InternetBsClientTest, ErrorRepliesGiveNoText)
{
    // Each reply has HTTP status 200, so failure must be recognised from the body: a status other
    // than SUCCESS, or no status line at all.
    const struct
    {
        const char* name;
        FakeHttpsServer::Reply reply;
    } cases[] = {
        {"authentication",
         {200, "transactid=1\r\nstatus=FAILURE\r\nmessage=Invalid API key and/or Password\r\n"
               "code=100002\r\n"}},
        {"not in the account",
         {200, "transactid=2\nstatus=FAILURE\nmessage=Domain not found\ncode=100005\n"}},
        {"no status line", {200, "domain=example.com\n"}},
        {"empty", {200, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler keeps a reference into cases, so it may only answer calls made while this
        // test runs.
        answer([&c](const FakeHttpsServer::Request&) { return c.reply; });
        EXPECT_EQ(InternetBsDomainText(QStringLiteral("example.com")), QString());
        QStringList names;
        EXPECT_EQ(InternetBsListDomains(names, 0), 0);
    }
}
