/*
 * Checks the ResellerClub client's paging, its printed details and its handling of error replies.
 * SetUp stores a customer ID and an API key and installs a handler with a fixed order number, one
 * details record and a generated account of 1200 orders. A domain lookup asks for the order number
 * and then for the details of that order, while a listing asks for search pages until one is empty
 * or the limit is reached. Tests compare the returned text or names as well as the requests the
 * server saw.
 */
#include "RegistrarTestFixture.h"
#include "services/ApiCredentialStore.h"
#include "services/ResellerClubClient.h"

#include <gtest/gtest.h>

namespace {

// Time stamps at noon UTC, so the local date is the same in every zone.
const QByteArray kDetails =
    R"({"orderid":"562994","domainname":"example.com","currentstatus":"Active",)"
    R"("customerid":"123","description":"example.com","endtime":"1772712000",)"
    R"("creationtime":"1435752000","ns1":"ns1.host.net","domsecret":"s3cret",)"
    R"("techcontact":{"telnocc":"1","telno":"5550100","name":"Tom Roe","contactid":"9"},)"
    R"("billingcontact":{"telnocc":"44","name":"Bill Poe"},)"
    R"("registrantcontact":{"name":"Ann Lee","company":"Ann \"AL\" Co","emailaddr":"ann@example.org"},)"
    R"("isprivacyprotected":"false","note":"a classname of its own","orderstatus":["resellerlock"]})";

/// A search page of an account of `count` orders o0000.com, o0001.com, ...
/// Every tenth is a hosting order; order 7 lacks its description.
FakeHttpsServer::Reply searchPage(const FakeHttpsServer::Request& r, int count)
{
    // Size and page are read from the request, so the reply follows whatever the client asks for.
    const int size = RegistrarTestFixture::queryValue(r, "no-of-records").toInt();
    const int page = RegistrarTestFixture::queryValue(r, "page-no").toInt();
    // The count on the page reads "0" even when the page holds orders, so a client that relied on
    // it would stop too early.
    QByteArray body = R"({"recsonpage":"0","recsindb":")" + QByteArray::number(count) + '"';
    // Pages count from 1. With 500 a page, page 3 covers orders 1000 to 1199, and page 4 would
    // start at 1500, so it has only the two count fields.
    for (int i = (page - 1) * size; i < count && i < page * size; ++i) {
        // Padded to four digits, so order 7 becomes o0007.com.
        const QByteArray name =
            QStringLiteral("o%1.com").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
        // Orders 3, 13, 23 and so on are hosting orders. The listing test expects them among the
        // names, so the kind does not filter.
        const QByteArray kind = i % 10 == 3 ? "Linux Hosting" : ".COM Domain Name";
        // Each order starts with a comma because the count fields always stand before it.
        body += ",\"" + QByteArray::number(i) + R"(":{"orders.orderid":")" + QByteArray::number(i) +
                R"(","entitytype.entitytypename":")" + kind + '"' +
                (i == 7 ? QByteArray() : R"(,"entity.description":")" + name + '"') + "}";
    }
    return {200, body + '}'};
}

// Supplies the account that the tests share; a test that needs other replies installs its own
// handler.
class ResellerClubClientTest : public RegistrarTestFixture
{
protected:
    void SetUp() override
    {
        RegistrarTestFixture::SetUp();
        useFakeEndpoint(QStringLiteral("ResellerClub"));
        ASSERT_TRUE(
            SetApiProfileValue(QStringLiteral("ResellerClub Customer ID"), QStringLiteral("42")));
        // The plus and ampersand have a meaning of their own in a query, so the key must be sent
        // as k%2By%26z.
        ASSERT_TRUE(
            SetApiProfileValue(QStringLiteral("ResellerClub API Key"), QStringLiteral("k+y&z")));
        answer([](const FakeHttpsServer::Request& r) -> FakeHttpsServer::Reply {
            const QByteArray target = r.target();
            if (target.startsWith("/api/domains/orderid.json"))
                return {200, "562994"};
            if (target.startsWith("/api/domains/details.json"))
                return {200, kDetails};
            // Whatever is neither of the two lookup calls is answered as a search.
            return searchPage(r, 1200);
        });
    }
};

} // namespace

TEST_F(ResellerClubClientTest, ListsEveryPageOfTheAccount)
{
    QStringList names;
    // A limit of 0 means no limit. Of 1200 orders only number 7 is left out, for want of a
    // description, which gives 1199.
    EXPECT_EQ(ResellerClubListDomains(names, 0), 1199);
    EXPECT_EQ(names.first(), QStringLiteral("o0000.com"));
    EXPECT_FALSE(names.contains(QStringLiteral("o0007.com")));
    EXPECT_EQ(names.last(), QStringLiteral("o1199.com"));
    // Page 3 is short, with 200 orders, yet page 4 is still asked for: an empty page ends the
    // listing, not a short one.
    EXPECT_EQ(targets(), (QList<QByteArray>{
                             "/api/domains/search.json?auth-userid=42&api-key=k%2By%26z"
                             "&no-of-records=500&page-no=1",
                             "/api/domains/search.json?auth-userid=42&api-key=k%2By%26z"
                             "&no-of-records=500&page-no=2",
                             "/api/domains/search.json?auth-userid=42&api-key=k%2By%26z"
                             "&no-of-records=500&page-no=3",
                             "/api/domains/search.json?auth-userid=42&api-key=k%2By%26z"
                             "&no-of-records=500&page-no=4",
                         }));

    // The limit ends the paging after the page that reaches it.
    s_server->clearRequests();
    names.clear();
    // Page 1 gives 499 names, which is below 600; page 2 brings 999 and ends the paging. The names
    // are not cut down to the limit.
    EXPECT_EQ(ResellerClubListDomains(names, 600), 999);
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(ResellerClubClientTest, PrintsTheOrderDetailsUnderTheirLabels)
{
    // The two times become dates and move to the end, creation first, although the reply has them
    // the other way round and before the name server. Escaped quotes in a value come out as two
    // asterisks each, and contact fields take their contact's label, as in "Registrant Email".
    const QString text = ResellerClubDomainText(QStringLiteral("example.com"));
    // The order number from the first reply is what the second call asks about.
    EXPECT_EQ(targets(), (QList<QByteArray>{
                             "/api/domains/orderid.json?auth-userid=42&api-key=k%2By%26z"
                             "&domain-name=example.com",
                             "/api/domains/details.json?auth-userid=42&api-key=k%2By%26z"
                             "&order-id=562994&options=All",
                         }));
    // Internal fields are dropped by their key only: the note keeps its
    // value although that holds a dropped word. "techcontacttelnocc" reads
    // "Tech Phonecc" because the tech row for "telno" comes first.
    EXPECT_EQ(text, QStringLiteral("Domain: example.com\n"
                                   "Domain Status: Active\n"
                                   "ns1: ns1.host.net\n"
                                   "Tech Phonecc: 1\n"
                                   "Tech Phone: 5550100\n"
                                   "Tech Name: Tom Roe\n"
                                   "Billing Phone Country Code: 44\n"
                                   "Billing Name: Bill Poe\n"
                                   "Registrant Name: Ann Lee\n"
                                   "Registrant Organization: Ann **AL** Co\n"
                                   "Registrant Email: ann@example.org\n"
                                   "Privacy Protected: false\n"
                                   "note: a classname of its own\n"
                                   "Creation Date: 01-Jul-2015\n"
                                   "Registrar Registration Expiration Date: 05-Mar-2026\n"
                                   "\n---\nObtained using ResellerClub API\n"));
}

// An error can come with HTTP status 200, so the client has to judge the body as well as the
// status.
TEST_F(ResellerClubClientTest, ErrorRepliesGiveNoText)
{
    const QByteArray error = R"({"status":"ERROR","message":"Invalid auth-userid or api-key"})";
    // Each row pairs the replies to the two lookup steps with the number of requests the client
    // should make.
    const struct
    {
        const char* name;
        FakeHttpsServer::Reply orderId;
        FakeHttpsServer::Reply details;
        // 1 when the client must stop after the order number step, 2 when the details call is the
        // one that fails. The first row offers good details, so going on by mistake would produce
        // text.
        size_t calls;
    } cases[] = {
        {"no order id",
         {200, R"({"status":"ERROR","message":"Website doesn't exist"})"},
         {200, kDetails},
         1},
        {"authentication", {401, error}, {401, error}, 1},
        {"details refused", {200, "562994"}, {200, error}, 2},
        {"details malformed", {200, "562994"}, {200, R"({"domainname":"example.com",)"}, 2},
        {"details empty", {200, "562994"}, {200, ""}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_server->clearRequests();
        // The handler holds a reference to the row, which works because the lookup returns before
        // the loop moves on.
        answer([&c](const FakeHttpsServer::Request& r) {
            return r.target().startsWith("/api/domains/orderid.json") ? c.orderId : c.details;
        });
        // Qt treats a null and an empty string as equal, so either one passes.
        EXPECT_EQ(ResellerClubDomainText(QStringLiteral("example.com")), QString());
        EXPECT_EQ(requests().size(), c.calls);
    }

    // The same error object as a search reply must count as no orders and not as a name.
    answer([&error](const FakeHttpsServer::Request&) {
        return FakeHttpsServer::Reply{200, error};
    });
    QStringList names;
    EXPECT_EQ(ResellerClubListDomains(names, 0), 0);
}
