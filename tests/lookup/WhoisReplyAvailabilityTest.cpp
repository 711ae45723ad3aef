// The availability a registry reply gives its row, on replies worded as
// registries word them today: other words than the server's token, notices
// that mention RDAP, a not-found phrase ending the reply, and names under an
// internationalised TLD in either form.

#include "WhoisResultFixture.h"

#include "lookup/WhoisServerSettings.h"

namespace Col = DomainTableColumns;

namespace {

class WhoisReplyAvailability : public WhoisResultFixture
{
protected:
    /// The row's availability after the registry reply was stored.
    int addName(const QString& domain)
    {
        table.AddDomainWithCategory(domain, QString());
        return table.FindDomainRow(domain);
    }
    QString availabilityAfter(const QString& domain, const QString& reply)
    {
        const int row = addName(domain);
        EXPECT_EQ(store.StoreWhoisText(row, reply, {}, 1), 0);
        return cell(row, Col::Availability);
    }
    QString searchToken(const char* server)
    {
        return WhoisServerSettings(WhoisTokenSettings::current()->store())
            .GetServerSearchToken(QLatin1String(server));
    }
};

TEST_F(WhoisReplyAvailability, OtherWordsThanTheServerTokenStillMeanNotRegistered)
{
    const struct
    {
        const char* tld;
        const char* server; // its built-in token in the comment
        const char* notFound;
    } servers[] = {
        {"org", "whois.pir.org", "Domain not found."},   // NOT FOUND
        {"us", "whois.nic.us", "No Data Found"},         // Not found:
        {"cn", "whois.cnnic.cn", "No matching record."}, // no matching record
    };
    const struct
    {
        const char* what;
        const char* registration;
        const char* availability;
    } shapes[] = {
        {"phrase alone", "", "Available"},
        {"with an expiry", "Registry Expiry Date: 2030-01-02T00:00:00Z\r\n", "NA"},
        {"with a creation date", "Creation Date: 2001-05-06T00:00:00Z\r\n", "NA"},
        {"with name servers", "Name Server: ns1.example.net\r\n", "NA"},
    };
    for (const auto& s : servers) {
        WhoisServerTable::current()->SetWhoisServerForTld(QLatin1String(s.tld),
                                                          QLatin1String(s.server));
        const QString token = searchToken(s.server);
        ASSERT_FALSE(token.isEmpty()) << s.server;
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(s.server) + ", " + shape.what);
            const QString reply = QLatin1String(shape.registration) + QLatin1String(s.notFound) +
                                  QStringLiteral("\r\n>>> Last update of WHOIS database <<<\r\n");
            const QString domain =
                QStringLiteral("free-%1.").arg(&shape - shapes) + QLatin1String(s.tld);
            EXPECT_EQ(availabilityAfter(domain, reply), QLatin1String(shape.availability));
        }
        // The server keeps its own token: the built-in phrases teach nothing here.
        EXPECT_EQ(searchToken(s.server), token);
    }
}

TEST_F(WhoisReplyAvailability, ANoticeAboutRdapLeavesAWhoisReplyWhois)
{
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("test"),
                                                      QStringLiteral("whois.nic.xyz"));
    const char* notice = ">>> IMPORTANT INFORMATION ABOUT THE DEPLOYMENT OF RDAP: please visit "
                         "https://www.registry.test/rdap <<<\r\n";

    const int registered = addDomain("example.test");
    store.StoreWhoisText(registered, SmallReply{.extra = notice}.text(), {}, 1);
    EXPECT_EQ(cell(registered, Col::Availability), QStringLiteral("NA"));
    EXPECT_EQ(cell(registered, Col::Registrar), QStringLiteral("Registrar A"));
    EXPECT_EQ(cell(registered, Col::NameServer(2)), QStringLiteral("ns2.example.net"));

    EXPECT_EQ(availabilityAfter(QStringLiteral("free.test"),
                                QStringLiteral("DOMAIN NOT FOUND\r\n") + QLatin1String(notice)),
              QStringLiteral("Available"));
}

TEST_F(WhoisReplyAvailability, NotFoundPhraseEndingTheReplyCounts)
{
    useTestTld();
    const char* lastLines[] = {"No match", "No Match", "no data found", "NOT FOUND"};
    for (const char* last : lastLines) {
        SCOPED_TRACE(last);
        const QString reply = QStringLiteral("% Whois server of the test registry\r\n"
                                             "% Rights restricted by copyright.\r\n\r\n") +
                              QLatin1String(last) + QStringLiteral("\r\n");
        const QString domain = QStringLiteral("free-") +
                               QString::fromLatin1(last).replace(u' ', u'-') +
                               QStringLiteral(".test");
        EXPECT_EQ(availabilityAfter(domain, reply), QStringLiteral("Available"));
    }
    // A phrase inside a line still does not count: with no field read and nothing decided the
    // reply is a failed lookup, so the row keeps what it had (nothing, for a new row).
    EXPECT_EQ(availabilityAfter(QStringLiteral("inside.test"),
                                QStringLiteral("% Whois server of the test registry\r\n"
                                               "No match found for this name today\r\n")),
              QString());
}

TEST_F(WhoisReplyAvailability, InternationalisedTldsAreFoundInBothForms)
{
    // рф stands in Unicode in the built-in table; онлайн is entered in ASCII.
    const QString server = QStringLiteral("whois.tcinet.ru");
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("xn--80asehdb"), server);
    const QString registeredReply = sample("whois.tcinet.ru/xn--p1ai/status_registered.txt");
    for (const char* name :
         {"форум-кубани.рф", "xn----8sbc3ahklcs4adf.xn--p1ai", "XN----8SBC3AHKLCS4ADF.XN--P1AI",
          "пример.онлайн", "xn--e1afmkfd.xn--80asehdb"}) {
        SCOPED_TRACE(name);
        const int row = addName(QString::fromUtf8(name));
        store.StoreWhoisText(row, registeredReply, {}, 1);
        EXPECT_EQ(cell(row, Col::WhoisServer), server);
        EXPECT_EQ(cell(row, Col::Availability), QStringLiteral("NA"));
    }
    EXPECT_EQ(availabilityAfter(QStringLiteral("свободный.рф"),
                                sample("whois.tcinet.ru/xn--p1ai/status_available.txt")),
              QStringLiteral("Available"));
}

} // namespace
