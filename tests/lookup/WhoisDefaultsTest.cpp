/*
 * Pins down the built-in lookup tables by their row counts, by a few telling rows and by relations
 * between rows, so that a row lost or added while editing a table fails a test. The whois rows
 * hold UTF-16 text, which text() turns into QString before it is compared, and serverOf() finds
 * the server of a TLD in the server table. The tables are read straight from WhoisDefaults and
 * RdapDefaults, so the tests share no state and need no order.
 */
#include "lookup/RdapDefaults.h"
#include "lookup/WhoisDefaults.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Walks the table from the top and returns the server of the first row whose TLD matches exactly,
// case included. A TLD without a row gives a null string.
QString serverOf(const QString& tld)
{
    for (const WhoisServerDefault& row : WhoisDefaults::serverTable())
        if (text(row.tld) == tld)
            return text(row.server);
    return QString();
}

TEST(WhoisDefaults, ServerTableKeepsItsRowsAndSharedServers)
{
    const auto rows = WhoisDefaults::serverTable();
    // Fatal on a mismatch, since front() and back() below need at least one row.
    ASSERT_EQ(rows.size(), 174u);
    EXPECT_EQ(text(rows.front().tld), QStringLiteral("com"));
    EXPECT_EQ(text(rows.back().tld), QStringLiteral("cm"));
    QSet<QString> tlds;
    QSet<QString> servers;
    for (const WhoisServerDefault& row : rows) {
        tlds.insert(text(row.tld));
        // Lower-cased before counting, so two spellings that differ only in case count as one
        // host; the 174 rows come down to 71 servers.
        servers.insert(text(row.server).toLower());
    }
    EXPECT_EQ(tlds.size(), 174);
    EXPECT_EQ(servers.size(), 71);

    // Groups that share one registry server; every other row has its own.
    const QList<QStringList> groups = {
        {QStringLiteral("com"), QStringLiteral("net"), QStringLiteral("edu")},
        {QStringLiteral("info"), QStringLiteral("pro")},
        {QStringLiteral("su"), QStringLiteral("\u0440\u0444")},
        {QStringLiteral("gb.com"), QStringLiteral("us.org"), QStringLiteral("pw")},
        {QStringLiteral("ventures"), QStringLiteral("guru"), QStringLiteral("expert")},
        {QStringLiteral("reviews"), QStringLiteral("democrat"), QStringLiteral("social")},
        {QStringLiteral("sexy"), QStringLiteral("photo")},
        {QStringLiteral("engineer"), QStringLiteral("navy")},
        {QStringLiteral("host"), QStringLiteral("press")},
    };
    for (const QStringList& group : groups) {
        SCOPED_TRACE(group.join(QLatin1Char(' ')).toStdString());
        for (const QString& tld : group)
            EXPECT_EQ(serverOf(tld), serverOf(group.front()));
    }
    EXPECT_NE(serverOf(QStringLiteral("ru")), serverOf(QStringLiteral("su")));
    EXPECT_NE(serverOf(QStringLiteral("reviews")), serverOf(QStringLiteral("engineer")));
}

TEST(WhoisDefaults, SettingsTablesHaveTheirSizesAndTellingRows)
{
    const auto settings = WhoisDefaults::serverSettings();
    ASSERT_EQ(settings.size(), 76u);
    EXPECT_EQ(text(settings.front().server), serverOf(QStringLiteral("com")));
    EXPECT_EQ(text(settings.front().commandLine), QStringLiteral("domain"));
    EXPECT_EQ(text(settings.front().searchToken), QStringLiteral("No match for"));
    int withCommandLine = 0;
    for (const ServerSettingsDefault& row : settings) {
        EXPECT_EQ(text(row.port), QStringLiteral("43"));
        EXPECT_FALSE(text(row.searchToken).isEmpty()) << text(row.server).toStdString();
        // An empty command line is allowed: 71 of the 76 rows have none.
        withCommandLine += text(row.commandLine).isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(withCommandLine, 5);

    EXPECT_EQ(WhoisDefaults::whoisServerTokens().size(), 7u);
    EXPECT_EQ(WhoisDefaults::dateFormats().size(), 19u);
    EXPECT_EQ(WhoisDefaults::connectionLimits().size(), 3u);

    const auto cleanup = WhoisDefaults::cleanupTokens();
    ASSERT_EQ(cleanup.size(), 55u);
    // The counters overlap, as a row with both tokens also counts under first and under second. So
    // 36 + 27 - 14 = 49 rows have at least one token, and the 6 rows with neither bring the sum to
    // the 55 rows of the table.
    int first = 0, second = 0, both = 0, neither = 0;
    for (const CleanupTokenDefault& row : cleanup) {
        const bool a = !text(row.first).isEmpty();
        const bool b = !text(row.second).isEmpty();
        first += a;
        second += b;
        both += a && b;
        neither += !a && !b;
    }
    EXPECT_EQ(first, 36);
    EXPECT_EQ(second, 27);
    EXPECT_EQ(both, 14);
    EXPECT_EQ(neither, 6);
}

TEST(WhoisDefaults, RdapTableHoldsAsciiTldsAndBaseAddresses)
{
    const auto rows = RdapDefaults::table();
    ASSERT_GT(rows.size(), 1000u);
    QSet<QString> seen;
    int notHttps = 0;
    for (const RdapServerDefault& row : rows) {
        const QString tld = QLatin1String(row.tld);
        const QString url = QLatin1String(row.url);
        SCOPED_TRACE(tld.toStdString());
        EXPECT_EQ(tld, tld.toLower());
        EXPECT_FALSE(tld.contains(QLatin1Char('.')));
        // Must come before the insert, after which the TLD would be found for every row.
        EXPECT_FALSE(seen.contains(tld));
        seen.insert(tld);
        EXPECT_TRUE(url.endsWith(QLatin1Char('/')));
        notHttps += url.startsWith(QLatin1String("https://")) ? 0 : 1;
    }
    EXPECT_LE(notHttps, 3);
    for (const char* tld : {"com", "net", "org", "info", "biz", "pro", "uk", "xyz"})
        EXPECT_TRUE(seen.contains(QLatin1String(tld))) << tld;
}

} // namespace
