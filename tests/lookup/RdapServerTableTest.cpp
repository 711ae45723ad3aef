/*
 * Checks the table that gives the RDAP address for a domain's top-level domain. Values are written
 * through the table or straight into its store, then read back by domain name, so that seeding,
 * the https rule and the ASCII form of names are seen from both sides.
 */
#include "lookup/RdapServerTable.h"

#include "lookup/RdapDefaults.h"
#include "CompanyStoreFixture.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

const QString kRdap = QStringLiteral("RDAP");

class RdapServerTableTest : public CompanyStoreFixture
{
protected:
    // Built from the base class's store, which exists by then because base members are constructed
    // first.
    RdapServerTable rdap{store};
};

TEST_F(RdapServerTableTest, SeedsOnceAndKeepsTheUsersValues)
{
    // Written before the first seeding, which must fill in the other rows around it.
    store->writeString(kRdap, QStringLiteral("com"), QStringLiteral("https://mine.test/"));
    rdap.SeedRdapServerTable();
    const int rows = static_cast<int>(RdapDefaults::table().size());
    EXPECT_EQ(store->readInt(kRdap, QStringLiteral("Count"), 0), rows);
    EXPECT_EQ(rdap.GetRdapServer(QStringLiteral("example.com")),
              QStringLiteral("https://mine.test/"));
    EXPECT_EQ(rdap.GetRdapServer(QStringLiteral("example.NET")),
              QStringLiteral("https://rdap.verisign.com/net/v1/"));

    // An emptied entry is also a user's choice: the second seeding must not bring the default
    // back.
    rdap.SetRdapServer(QStringLiteral("NET"), QString());
    rdap.SeedRdapServerTable();
    EXPECT_EQ(rdap.GetRdapServer(QStringLiteral("example.net")), QString());
}

TEST_F(RdapServerTableTest, HandsOutHttpsAddressesOnly)
{
    rdap.SetRdapServer(QStringLiteral("aa"), QStringLiteral("http://rdap.aa.test/"));
    // Blanks around the address are dropped and the scheme is matched in any case, but its
    // capitals are handed out as stored.
    rdap.SetRdapServer(QStringLiteral("bb"), QStringLiteral(" HTTPS://rdap.bb.test/ "));
    rdap.SetRdapServer(QStringLiteral("cc"), QStringLiteral("ftp://rdap.cc.test/"));
    EXPECT_EQ(rdap.GetRdapServer(QStringLiteral("x.aa")), QString());
    EXPECT_EQ(rdap.GetRdapServer(QStringLiteral("x.bb")), QStringLiteral("HTTPS://rdap.bb.test/"));
    EXPECT_EQ(rdap.GetRdapServer(QStringLiteral("x.cc")), QString());
    // A bare "bb" has no dot and so no top-level domain to look up, although the entry exists.
    EXPECT_EQ(rdap.GetRdapServer(QStringLiteral("bb")), QString());
}

TEST_F(RdapServerTableTest, InternationalTldsUseTheirAsciiForm)
{
    // Stored in Cyrillic capitals, the entry lands under the lower-case key "xn--p1ai", which the
    // lower-case domain below finds too.
    rdap.SetRdapServer(QStringLiteral("\u0420\u0424"), QStringLiteral("https://rdap.rf.test/"));
    EXPECT_EQ(store->readString(kRdap, QStringLiteral("xn--p1ai")),
              QStringLiteral("https://rdap.rf.test/"));
    EXPECT_EQ(
        rdap.GetRdapServer(QStringLiteral("\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444")),
        QStringLiteral("https://rdap.rf.test/"));
    EXPECT_EQ(RdapServerTable::asciiTld(QStringLiteral("COM")), QStringLiteral("com"));
}

} // namespace
