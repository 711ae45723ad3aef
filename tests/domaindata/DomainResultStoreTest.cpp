// DNS checks and the other network results stored into rows, with the
// alerts they queue.

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainResultStore.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/DateHelpers.h"
#include "platform/RegistryProfile.h"
#include "support/ScopedDataDir.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace Col = DomainTableColumns;

namespace {

// Turns literals into a Qt list. An empty literal stays in it as an empty entry, so lists passed
// side by side keep their positions.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QLatin1String(item);
    return out;
}

// The profile, fakes and data directory are declared before the table, so they are in place while
// it is built and outlive it. The store comes last because its callback writes into changed.
class DomainResultStoreTest : public ::testing::Test
{
protected:
    DomainResultStoreTest()
    {
        // Added straight to the table, not through the store, so changed is still empty when a
        // test starts. This is row 0, the row cell() reads.
        table.AddDomainWithCategory(QStringLiteral("example.com"), QString());
    }
    QString cell(const QString& column) const { return table.GetString(0, column); }
    void enable(const char* key)
    {
        WriteProfileInt(QStringLiteral("Alert Settings"), QLatin1String(key), 1);
    }

    TempProfile profile;
    ScopedUiFakes fakes;
    ScopedDataDir dataDir;
    CDomainManagerData table;
    std::vector<int> changed;
    DomainResultStore store{table, [this](int row) { changed.push_back(row); }};
};

TEST_F(DomainResultStoreTest, DnsCheckStoresHostsAndAlertsOnlyOnALaterChange)
{
    enable("On DNS Change");
    const QString domain = QStringLiteral("example.com");
    // The three lists run in parallel. Host "" at index 0 fills the plain IP and PTR columns, and
    // "www" at index 1 fills columns that carry its name.
    ASSERT_TRUE(store.StoreDnsResult(domain, list({"", "www"}), list({"192.0.2.1", "192.0.2.2"}),
                                     list({"a.example.net", "b.example.net"})));
    EXPECT_EQ(cell(Col::Ip), QStringLiteral("192.0.2.1"));
    EXPECT_EQ(cell(Col::Ptr), QStringLiteral("a.example.net"));
    EXPECT_EQ(cell(QStringLiteral("www IP")), QStringLiteral("192.0.2.2"));
    EXPECT_EQ(cell(QStringLiteral("www PTR")), QStringLiteral("b.example.net"));
    EXPECT_EQ(table.alerts().count(), 0) << "the first check never alerts";
    // Four cells were written, but the callback reports the row once per stored result.
    EXPECT_EQ(changed, std::vector<int>{0});

    store.StoreDnsResult(domain, list({""}), list({"192.0.2.9"}), list({""}));
    ASSERT_EQ(table.alerts().count(), 1);
    EXPECT_EQ(table.alerts().at(0).GetText(),
              QStringLiteral("Domain: example.com, DNS Change (Old:192.0.2.1, New:192.0.2.9) @ ") +
                  FormatDateTime(fakes.clock.local) + QStringLiteral("\r\n"));

    store.StoreIpAddress(domain, QStringLiteral("192.0.2.9"));
    EXPECT_EQ(table.alerts().count(), 1) << "same address";
}

TEST_F(DomainResultStoreTest, RefusedResultsWriteNothing)
{
    const QString domain = QStringLiteral("example.com");
    const int headings = table.GetHeadingCount();
    // Two hosts with one address and one PTR do not line up, so the whole result is refused,
    // including the part for "" that would fit.
    EXPECT_FALSE(store.StoreDnsResult(domain, list({"", "www"}), list({"192.0.2.1"}), list({""})));
    EXPECT_FALSE(store.StoreDnsResult(domain, {}, {}, {}));
    EXPECT_FALSE(store.SetDomainValue(QStringLiteral("absent.com"), QStringLiteral("API Profile"),
                                      OleVariant::fromString(QStringLiteral("GoDaddy"))));
    EXPECT_FALSE(store.StoreTtl(QStringLiteral("absent.com"), 5));
    EXPECT_EQ(table.GetHeadingCount(), headings);
    EXPECT_TRUE(changed.empty());
}

TEST_F(DomainResultStoreTest, PingFailureAlertsEvenForAnUnknownDomain)
{
    enable("On Ping Failure");
    // The return value only says whether a row took the result. No row exists here, so it is
    // false, yet the failed ping (-1) still queues its alert.
    EXPECT_FALSE(store.StorePingResult(QStringLiteral("absent.com"), -1));
    EXPECT_EQ(table.alerts().count(), 1);
    EXPECT_TRUE(store.StorePingResult(QStringLiteral("example.com"), 42));
    EXPECT_EQ(table.GetValue(0, Col::PingTime).intValue(), 42);
    EXPECT_EQ(table.alerts().count(), 1);
}

TEST_F(DomainResultStoreTest, ListsFillTheirNumberedColumns)
{
    const QString domain = QStringLiteral("example.com");
    // A longer earlier list is imitated, to show that storing three servers also clears the
    // columns after the third.
    table.SetString(0, Col::NameServer(5), QStringLiteral("old"));
    store.StoreNameServers(domain, list({"a", "b", "c"}));
    EXPECT_EQ(cell(Col::NameServer(3)), QStringLiteral("c"));
    EXPECT_EQ(cell(Col::NameServer(5)), QString());
    // Empty parts between commas are skipped, so "mx1,,mx2," puts mx2 in column 2, not 3. With a
    // single address given, the second address column stays empty.
    store.StoreMxRecords(domain, QStringLiteral("mx1,,mx2,"), QStringLiteral("1.1.1.1"));
    EXPECT_EQ(cell(Col::MailExchanger(2)), QStringLiteral("mx2"));
    EXPECT_EQ(cell(Col::MailExchangerIp(1)), QStringLiteral("1.1.1.1"));
    EXPECT_EQ(cell(Col::MailExchangerIp(2)), QString());
    EXPECT_EQ(table.GetValue(0, Col::MxCheckedAt).dateValue(), fakes.clock.local);
}

TEST_F(DomainResultStoreTest, HomePageCheck)
{
    enable("On Http Failure");
    // This status line has 13 + 200 = 213 characters, of which the cell keeps the first 120.
    const QString status = QStringLiteral("HTTP/1.1 200 ") + QString(200, u'x');
    const QString headers =
        status + QStringLiteral("\r\nLast-Modified: Sun, 01 Mar 2026 10:00:00 GMT\r\n");
    // The title inside the script string must be passed over. The real one is stored without its
    // outer spaces.
    const QString page = QStringLiteral("<html><head><script>var t='<title>no</title>';</script>"
                                        "<title> Shop </title></head></html>");
    ASSERT_TRUE(store.StoreHomePageCheck(QStringLiteral("example.com"), page, headers, true));
    EXPECT_EQ(cell(Col::HomePageStatus), status.left(120));
    EXPECT_EQ(cell(Col::HomePageTitle), QStringLiteral("Shop"));
    EXPECT_EQ(table.GetValue(0, Col::HomePageSize).intValue(), page.size());
    EXPECT_EQ(table.GetValue(0, Col::HomePageModified).dateValue().date(), QDate(2026, 3, 1));
    EXPECT_EQ(table.alerts().count(), 0);

    // The same call with false as its last argument and no headers counts as a failure and queues
    // the alert that the successful check did not.
    store.StoreHomePageCheck(QStringLiteral("example.com"),
                             QStringLiteral("The server name or address could not be resolved"),
                             QString(), false);
    EXPECT_EQ(table.alerts().count(), 1);
}

} // namespace
