// Row states and cell display texts of the domain list, with a fixed clock.

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainRowDisplay.h"
#include "domaindata/DomainTableColumns.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace Col = DomainTableColumns;

namespace {

// Gives each test a table with one domain in row 0, a profile of its own for settings and a fixed
// clock, so that limits counted in days can be tested on the exact edge.
class RowDisplayTest : public ::testing::Test
{
protected:
    RowDisplayTest()
    {
        table.AddDomainWithCategory(QStringLiteral("example.co.uk"), QString());
        table.SetFilter(CBINDomainManagerData::AllDomainsFilter());
    }
    int state() const { return display.GetRowState(table, 0, QStringLiteral("#")); }
    // The text starts as untouched, so a call that reports success without writing a text is
    // noticed.
    QString shown(const QString& column)
    {
        QString text = QStringLiteral("untouched");
        EXPECT_TRUE(display.GetCellDisplayText(table, 0, column, text));
        return text;
    }
    OleDateTime now() const { return fakes.clock.local; }

    TempProfile profile;
    ScopedUiFakes fakes;
    CDomainManagerData table;
    // Stands in for the lookup of short registrar names: one long name has a short form, others
    // come back unchanged. The stored cell keeps the long name; only the shown text differs.
    DomainRowDisplay display{[](const QString& name) {
        return name == u"Long Registrar Name LLC" ? QStringLiteral("LRN") : name;
    }};
    const int row = 0;
};

TEST_F(RowDisplayTest, StateOfARow)
{
    struct Case
    {
        const char* name;
        std::function<void(CBINDomainManagerData&, const OleDateTime&)> setUp;
        // The state for a row that is not write protected; -1 means no highlight. The loop derives
        // the protected value from it.
        int expected;
    };
    const auto setDate = [](const QString& column, double days) {
        return [column, days](CBINDomainManagerData& t, const OleDateTime& now) {
            t.SetDate(0, column, now.addDays(days));
        };
    };
    const auto setText = [](const QString& column, const char* value) {
        return [column, value](CBINDomainManagerData& t, const OleDateTime&) {
            t.SetString(0, column, QLatin1String(value));
        };
    };
    // Dates are moved in days, so an hour is 1/24. Thus 30 - hour is 29 days and 23 hours, just
    // inside the 30-day limit.
    const double hour = 1.0 / 24;
    // The date limits are tested from both sides: exactly 30 days ahead gives no state, a lookup
    // exactly 180 days old does and one of 179 days does not. Expiry dates in 1970 or 2300 are
    // ignored, though the first is long past. Availability wins over expiry, and status tokens are
    // found between commas regardless of case and spaces.
    const Case cases[] = {
        {"nothing", [](auto&, auto&) {}, -1},
        {"expiry 29 days 23 hours ahead", setDate(Col::RegistryExpiry, 30 - hour), 0},
        {"expiry 30 days ahead", setDate(Col::RegistryExpiry, 30), -1},
        {"expiry an hour ago", setDate(Col::RegistryExpiry, -hour), 0},
        {"expiry in 1970",
         [](CBINDomainManagerData& t, const OleDateTime&) {
             t.SetDate(0, Col::RegistryExpiry, OleDateTime(1970, 6, 1));
         },
         -1},
        {"expiry in 2300",
         [](CBINDomainManagerData& t, const OleDateTime&) {
             t.SetDate(0, Col::RegistryExpiry, OleDateTime(2300, 6, 1));
         },
         -1},
        {"registrar expiry near", setDate(Col::RegistrarExpiry, 3), 9},
        {"available and expired",
         [](CBINDomainManagerData& t, const OleDateTime& now) {
             t.SetString(0, Col::Availability, QStringLiteral("AVAILABLE"));
             t.SetDate(0, Col::RegistryExpiry, now.addDays(-3));
         },
         4},
        {"status token in other case", setText(Col::Status, "ok, ServerHold , x"), 11},
        {"looked up 180 days ago", setDate(Col::Lookedup, -180), 2},
        {"looked up 179 days ago", setDate(Col::Lookedup, -179), -1},
        {"looked up in the future", setDate(Col::Lookedup, 400), -1},
        {"edited", [](CBINDomainManagerData& t, auto&) { t.SetByte(0, Col::Edited, 1); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool writeProtected : {false, true}) {
            CDomainManagerData fresh;
            fresh.AddDomainWithCategory(QStringLiteral("example.com"), QString());
            fresh.SetFilter(CBINDomainManagerData::AllDomainsFilter());
            c.setUp(fresh, now());
            fresh.SetByte(0, Col::WriteProtect, writeProtected ? 1 : 0);
            // Write protection turns a row without a state into 8 and raises any other state by
            // one, so 0 becomes 1 and 9 becomes 10.
            const int expected = c.expected == -1 ? (writeProtected ? 8 : -1)
                                                  : c.expected + (writeProtected ? 1 : 0);
            EXPECT_EQ(display.GetRowState(fresh, 0, QStringLiteral("#")), expected)
                << "write protected " << writeProtected;
        }
    }
}

TEST_F(RowDisplayTest, StateSettingsAndColumns)
{
    table.SetDate(row, Col::RegistrarExpiry, now().addDays(2));
    EXPECT_EQ(state(), 9);
    // The same display object must follow the change at once, so settings may not be kept from an
    // earlier call.
    WriteProfileInt(QStringLiteral("Settings"),
                    QStringLiteral("Highlight on Registrar Expiry Also"), 0);
    EXPECT_EQ(state(), -1);

    // 40 days lies outside the usual 30 but inside the 45 set next, so the state can only come
    // from the changed setting.
    table.SetDate(row, Col::RegistryExpiry, now().addDays(40));
    WriteProfileInt(QStringLiteral("Alert Settings"), QStringLiteral("Expiry Highlight (Days)"),
                    45);
    EXPECT_EQ(state(), 0);

    table.SetString(row, Col::Status, QStringLiteral("serverHold"));
    // Empties the expiry date, which would otherwise still give state 0 and hide the result of the
    // token test.
    table.SetValue(row, Col::RegistryExpiry, OleVariant());
    // A setting made of separators alone holds no tokens. An empty piece between two commas must
    // not count as one, since empty text can be found in any status.
    WriteProfileString(QStringLiteral("Settings"),
                       QStringLiteral("Domain Status Alert String Tokens"),
                       QStringLiteral(",,\r\n,"));
    EXPECT_EQ(state(), -1);

    table.SetString(row, Col::Availability, QStringLiteral("Available"));
    // The state belongs to the # column only. Other columns and row numbers outside the table give
    // -1 rather than an error.
    EXPECT_EQ(display.GetRowState(table, 0, QStringLiteral("Domain")), -1);
    EXPECT_EQ(display.GetRowState(table, 1, QStringLiteral("#")), -1);
    EXPECT_EQ(display.GetRowState(table, -1, QStringLiteral("#")), -1);
}

TEST_F(RowDisplayTest, DisplayTexts)
{
    table.SetString(row, Col::NameServer(1), QStringLiteral("NS1.Example.NET"));
    table.SetString(row, QStringLiteral("ns2"), QStringLiteral("NS2.Example.NET"));
    table.SetByte(row, Col::CategoryFlagColumn(QStringLiteral("Shop")), 0);
    table.SetByte(row, Col::CategoryFlagColumn(QStringLiteral("Web")), 1);
    table.SetInt(row, Col::PingTime, -1);
    table.SetInt(row, Col::Ttl, 0);
    table.SetInt(row, Col::AlexaRank, -1);
    table.SetInt(row, QStringLiteral("Other"), 0);
    table.SetString(row, Col::Registrar, QStringLiteral("Long Registrar Name LLC"));
    struct Case
    {
        QString column;
        const char* expected;
    };
    // Special values depend on the column: -1 is Fail for a ping but blank for the rank, and 0 is
    // blank for Ttl but shown in Other. The # column counts from 1, registrar is found despite its
    // lower case, and an unknown column succeeds with empty text.
    const Case cases[] = {
        {QStringLiteral("#"), "1"},
        {Col::NameServer(1), "ns1.example.net"},
        {QStringLiteral("ns2"), "NS2.Example.NET"},
        {Col::CategoryFlagColumn(QStringLiteral("Shop")), ""},
        {Col::CategoryFlagColumn(QStringLiteral("Web")), "1"},
        {Col::PingTime, "Fail"},
        {Col::Ttl, ""},
        {Col::AlexaRank, ""},
        {QStringLiteral("Other"), "0"},
        {QStringLiteral("registrar"), "LRN"},
        {QStringLiteral("Missing"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.column), QLatin1String(c.expected)) << c.column.toStdString();

    // A ping of 0 is a valid time and must stay distinct from the failed -1.
    table.SetInt(row, Col::PingTime, 0);
    EXPECT_EQ(shown(Col::PingTime), QStringLiteral("0"));
    QString text = QStringLiteral("untouched");
    // Row 1 does not exist, so the call fails and leaves the caller's text alone.
    EXPECT_FALSE(display.GetCellDisplayText(table, 1, Col::Domain, text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
}

TEST_F(RowDisplayTest, EmptyTldCellIsFilledFromTheDomain)
{
    bool modified = false;
    QString text;
    // Asking for the text also fills the empty cell: example.co.uk gives uk, the part after the
    // last dot, and the flag tells the caller that the table has changed.
    ASSERT_TRUE(display.GetCellDisplayText(table, 0, QStringLiteral("TLD"), text, &modified));
    EXPECT_EQ(text, QStringLiteral("uk"));
    EXPECT_TRUE(modified);
    EXPECT_EQ(table.GetString(row, Col::Tld), QStringLiteral("uk"));

    table.SetString(row, Col::Domain, QStringLiteral("localhost"));
    // The first call stored uk, so the cell is emptied again; a filled cell would not be derived
    // anew. As localhost has no dot, nothing is stored and the flag stays false.
    table.SetString(row, Col::Tld, QString());
    modified = false;
    ASSERT_TRUE(display.GetCellDisplayText(table, 0, Col::Tld, text, &modified));
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(modified);
}

} // namespace
