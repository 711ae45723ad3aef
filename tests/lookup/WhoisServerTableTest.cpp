/*
 * These tests cover the table that maps a top-level domain to its whois server, and the lookup
 * that picks a server for a domain. The table lives in one profile section as a count plus
 * numbered pairs of keys, which the fixture reads directly to compare with what the table object
 * returns. A fresh profile is filled with the built-in entries on first use, and built-in entries
 * deleted later come back when a lookup or a merging load needs them. An RDAP address can take the
 * place of the whois server, but only when it belongs to the domain's whole suffix.
 */
#include "lookup/WhoisServerTable.h"

#include "lookup/CompanyProfileStore.h"
#include "lookup/RdapDefaults.h"
#include "lookup/WhoisDefaults.h"
#include "CompanyStoreFixture.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"

#include <QSet>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const QString kList = QStringLiteral("TLD List");
const QString kWhoisServerTableVerisign = QStringLiteral("whois.verisign-grs.com");
const QString kCentralNic = QStringLiteral("whois.centralnic.com");

class WhoisServerTableTest : public CompanyStoreFixture
{
protected:
    WhoisServerTable table{store};

    // Entry numbers in the store run from 1 to Count: key "n" holds the TLD and "Whois Server-n"
    // its server. FindTldIndex counts from 0, so tests add 1 to its result before reading an
    // entry.
    int count() const { return store->readInt(kList, QStringLiteral("Count"), 0); }
    QString entryTld(int n) const { return store->readString(kList, QString::number(n)); }
    QString entryServer(int n) const
    {
        return store->readString(kList, QStringLiteral("Whois Server-%1").arg(n));
    }
    // Takes the expected address from the built-in table, so the cases need not repeat it. The
    // comparison is case-sensitive, and a TLD without a row gives an empty string.
    QString rdapOf(const char* tld) const
    {
        for (const RdapServerDefault& row : RdapDefaults::table())
            if (qstrcmp(row.tld, tld) == 0)
                return QLatin1String(row.url);
        return QString();
    }
};

TEST_F(WhoisServerTableTest, FirstReaderFillsAFreshProfileWithTheBuiltInServers)
{
    QStringList tlds;
    EXPECT_EQ(table.LoadWhoisTldList(tlds), 174);
    EXPECT_EQ(count(), 174);
    EXPECT_EQ(entryTld(1), QStringLiteral("com"));
    EXPECT_EQ(entryServer(1), kWhoisServerTableVerisign);
    // The Cyrillic TLD is stored as Unicode text, not in its ASCII form.
    EXPECT_EQ(entryTld(45), QStringLiteral("\u0440\u0444"));
    EXPECT_EQ(entryTld(174), QStringLiteral("cm"));
    EXPECT_EQ(tlds.size(), 174);
    EXPECT_EQ(tlds.first(), QStringLiteral("com"));

    QStringList pairTlds, servers;
    EXPECT_EQ(table.LoadWhoisServerPairs(pairTlds, servers), 174);
    EXPECT_EQ(servers.size(), 174);
    // Both lists share one index, so a TLD's position in the first finds its server in the second.
    EXPECT_EQ(servers[pairTlds.indexOf(QStringLiteral("gb.com"))], kCentralNic);
}

TEST_F(WhoisServerTableTest, ResolvesDomainsByLongestTldWithRdapOnlyForTheWholeSuffix)
{
    table.rdap().SeedRdapServerTable();
    table.SetWhoisServerForTld(QStringLiteral("co"), QStringLiteral("whois.co.test"));
    table.SetWhoisServerForTld(QStringLiteral("uk"), QStringLiteral("whois.uk.test"));
    // Empty addresses switch RDAP off for co and uk. Otherwise a seeded address could win and the
    // whois servers set above would not be seen.
    table.rdap().SetRdapServer(QStringLiteral("co"), QString());
    table.rdap().SetRdapServer(QStringLiteral("uk"), QString());
    // This address uses http and not https, and the x.kg case still expects the whois server.
    table.rdap().SetRdapServer(QStringLiteral("kg"), QStringLiteral("http://rdap.kg.test/"));
    table.SetWhoisServerForTld(QStringLiteral("kg"), QStringLiteral("whois.kg.test"));

    // Suffixes are tried from the longest down. For x.com.co there is no com.co entry, so co
    // decides; the com inside the name plays no part. For x.gb.com the whole suffix gb.com has a
    // whois entry but no RDAP address, and the address of com must not be used in its place.
    struct Case
    {
        const char* domain;
        QString server;
    } const cases[] = {
        {"example.com", rdapOf("com")},
        {"EXAMPLE.COM", rdapOf("com")},
        {"example.edu", kWhoisServerTableVerisign},
        {"x.gb.com", kCentralNic},
        {"a.b.us.com", kCentralNic},
        {"x.com.co", QStringLiteral("whois.co.test")},
        {"x.co.uk", QStringLiteral("whois.uk.test")},
        {"x.gov.uk", QStringLiteral("whois.ja.net")},
        {"x.kg", QStringLiteral("whois.kg.test")},
        {"\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80.\xd0\xa0\xd0\xa4",
         QStringLiteral("whois.tcinet.ru")},
        {"example.invalid-tld", QStringLiteral("unknown")},
        {"localhost", QStringLiteral("unknown")},
        {"", QStringLiteral("unknown")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        // The escaped case is UTF-8 with an upper-case TLD, while the stored entry is lower case,
        // so letter case must be ignored beyond ASCII as well.
        EXPECT_EQ(table.GetWhoisServerForDomain(QString::fromUtf8(c.domain)), c.server);
    }

    // With its own entry, com.co is now the longest match and wins over co, which answered for the
    // same domain above.
    table.SetWhoisServerForTld(QStringLiteral("com.co"), QStringLiteral("whois.comco.test"));
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("x.com.co")),
              QStringLiteral("whois.comco.test"));
    // Now the whole suffix has an RDAP address, and that goes before the whois server just set for
    // it.
    table.rdap().SetRdapServer(QStringLiteral("com.co"),
                               QStringLiteral("https://rdap.comco.test/"));
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("x.Com.Co")),
              QStringLiteral("https://rdap.comco.test/"));
}

TEST_F(WhoisServerTableTest, SplitsNamesAtTheLongestConfiguredTld)
{
    struct Case
    {
        const char* name;
        bool found;
        const char* base;
        const char* tld;
    } const cases[] = {
        {"shop.example.gb.com", true, "shop.example", "gb.com"},
        {"Example.CO.UK", true, "Example.CO", "uk"},
        {"example.GOV.uk", true, "example", "gov.uk"},
        {"example.nosuchtld", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString base, tld;
        // The base keeps the caller's letter case while the TLD comes back in lower case, as in
        // the list: Example.CO.UK splits into "Example.CO" and "uk", since co.uk is not an entry.
        ASSERT_EQ(table.SplitDomainAtKnownTld(QLatin1String(c.name), base, tld), c.found);
        if (c.found) {
            EXPECT_EQ(base, QLatin1String(c.base));
            EXPECT_EQ(tld, QLatin1String(c.tld));
        }
    }
}

TEST_F(WhoisServerTableTest, EqualTldsResolveToTheFirstEntry)
{
    table.WriteWhoisServerTable({QStringLiteral("test"), QStringLiteral("TEST")},
                                {QStringLiteral("first.test"), QStringLiteral("second.test")});
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("a.test")),
              QStringLiteral("first.test"));
    EXPECT_EQ(table.FindTldIndex(QStringLiteral("Test")), 0);
}

TEST_F(WhoisServerTableTest, DeletedBuiltInTldComesBackOnLookupAndAtStart)
{
    QStringList tlds, servers;
    table.LoadWhoisServerPairs(tlds, servers);
    const qsizetype de = tlds.indexOf(QStringLiteral("de"));
    const qsizetype ch = tlds.indexOf(QStringLiteral("ch"));
    tlds.removeAt(de);
    servers.removeAt(de);
    // Removing de has moved ch down by one place. This holds only while de stands before ch in the
    // built-in order.
    tlds.removeAt(ch - 1);
    servers.removeAt(ch - 1);
    table.WriteWhoisServerTable(tlds, servers);
    ASSERT_EQ(count(), 172);
    // Searching for an index must not restore anything, or the lookup below would have nothing to
    // bring back.
    ASSERT_EQ(table.FindTldIndex(QStringLiteral("de")), -1);

    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("example.de")),
              QStringLiteral("whois.denic.de"));
    // The restored entry is appended and does not return to its old place: 172 entries become 173,
    // with de as the last.
    EXPECT_EQ(count(), 173);
    EXPECT_EQ(entryTld(173), QStringLiteral("de"));

    QStringList merged;
    // Passing true also merges in every built-in TLD that is missing. Only ch still is, so it
    // becomes entry 174.
    EXPECT_EQ(table.LoadWhoisTldList(merged, true), 174);
    EXPECT_EQ(count(), 174);
    EXPECT_EQ(entryTld(174), QStringLiteral("ch"));
    EXPECT_EQ(entryServer(174), QStringLiteral("whois.nic.ch"));
    EXPECT_EQ(merged.last(), QStringLiteral("ch"));
}

TEST_F(WhoisServerTableTest, MergeNumbersAfterTheOldCountEvenPastEmptyEntries)
{
    // The second entry has an empty TLD but still counts as a number in use. The merge adds the
    // 173 built-in TLDs other than com after it, so the count is 2 + 173 = 175, while the returned
    // list skips the empty one and has 174.
    table.WriteWhoisServerTable({QStringLiteral("com"), QString()},
                                {kWhoisServerTableVerisign, QStringLiteral("ignored")});
    QStringList tlds;
    EXPECT_EQ(table.LoadWhoisTldList(tlds, true), 174);
    EXPECT_EQ(count(), 175);
    EXPECT_EQ(entryTld(2), QString());
    EXPECT_EQ(entryTld(3), QStringLiteral("net"));
}

TEST_F(WhoisServerTableTest, RetiredDefaultServersMoveToTheBuiltInOnes)
{
    // The upper-case spelling shows that retired servers are recognised in any letter case.
    table.SetWhoisServerForTld(QStringLiteral("pro"), QStringLiteral("WHOIS.REGISTRYPRO.PRO"));
    table.SetWhoisServerForTld(QStringLiteral("sg"),
                               QString::fromUtf16(WhoisDefaults::kRetiredSgServer));
    QStringList tlds;
    table.LoadWhoisTldList(tlds);
    EXPECT_EQ(entryServer(table.FindTldIndex(QStringLiteral("pro")) + 1),
              QStringLiteral("whois.afilias.net"));
    EXPECT_EQ(entryServer(table.FindTldIndex(QStringLiteral("sg")) + 1),
              QStringLiteral("whois.sgnic.sg"));

    // biz is looked up over RDAP once the RDAP table is seeded; without it
    // the retired whois server is replaced when a domain resolves to it.
    table.SetWhoisServerForTld(QStringLiteral("biz"),
                               QString::fromUtf16(WhoisDefaults::kRetiredBizServer));
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("example.biz")),
              QStringLiteral("whois.biz"));
    // The lookup changes the stored entry too, not just its own answer.
    EXPECT_EQ(entryServer(table.FindTldIndex(QStringLiteral("biz")) + 1),
              QStringLiteral("whois.biz"));
}

TEST_F(WhoisServerTableTest, WriteWhoisServerTableIgnoresUnequalOrEmptyArrays)
{
    QStringList tlds;
    table.LoadWhoisTldList(tlds);
    // Both calls must leave the 174 entries alone: lists of unequal length cannot be paired, and
    // empty ones would wipe the table.
    table.WriteWhoisServerTable({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("x")});
    table.WriteWhoisServerTable({}, {});
    EXPECT_EQ(count(), 174);
    EXPECT_EQ(entryTld(1), QStringLiteral("com"));

    table.WriteWhoisServerTable({QStringLiteral("a")}, {QStringLiteral("whois.a.test")});
    // A valid write replaces the whole table and does not add to it, so the count drops from 174
    // to 1.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("x.a")), QStringLiteral("whois.a.test"));
}

TEST_F(WhoisServerTableTest, RestoresOnlyBuiltInTlds)
{
    table.WriteWhoisServerTable({QStringLiteral("a")}, {QStringLiteral("whois.a.test")});
    // The built-in server is found in any letter case, but the new entry keeps the caller's
    // spelling "NZ".
    EXPECT_EQ(table.RestoreDefaultWhoisServer(QStringLiteral("NZ")),
              QStringLiteral("whois.srs.net.nz"));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(entryTld(2), QStringLiteral("NZ"));
    // An unknown TLD gives an empty string and leaves the count as it was.
    EXPECT_EQ(table.RestoreDefaultWhoisServer(QStringLiteral("nosuch")), QString());
    EXPECT_EQ(count(), 2);
}

TEST_F(WhoisServerTableTest, ChangesMadeThroughTheStoreReachTheNextLookup)
{
    // This first lookup gives the table a chance to keep what it read. The write below goes past
    // the table object, so an answer from an outdated copy would show.
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("x.gb.com")), kCentralNic);
    const int gb = table.FindTldIndex(QStringLiteral("gb.com")) + 1;
    store->writeString(kList, QStringLiteral("Whois Server-%1").arg(gb),
                       QStringLiteral("whois.gb.test"));
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("x.gb.com")),
              QStringLiteral("whois.gb.test"));

    table.rdap().SetRdapServer(QStringLiteral("nz"), QStringLiteral("https://rdap.nz.test/"));
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("x.nz")),
              QStringLiteral("https://rdap.nz.test/"));
}

TEST_F(WhoisServerTableTest, SectionsInAnotherLetterCaseAreOneSection)
{
    // Three spellings of the section and changed case in the keys together make up one entry. If
    // they were kept apart, the lookup would not find both the count and the server.
    store->writeInt(QStringLiteral("tld list"), QStringLiteral("COUNT"), 1);
    store->writeString(QStringLiteral("TLD LIST"), QStringLiteral("1"), QStringLiteral("zz"));
    store->writeString(QStringLiteral("Tld List"), QStringLiteral("WHOIS SERVER-1"),
                       QStringLiteral("whois.zz.test"));
    EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("x.zz")),
              QStringLiteral("whois.zz.test"));
    // A count still at 1 also shows that the built-in servers were not filled in over this table.
    EXPECT_EQ(count(), 1);
}

TEST_F(WhoisServerTableTest, ConcurrentSettersLeaveOneEntryPerTld)
{
    QStringList before;
    // Filling the table first keeps the built-in entries out of the race, so the threads compete
    // only over the new ones.
    table.LoadWhoisTldList(before);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The loop variable changes while threads run, so t is captured by value. Eight threads
        // each set the same six TLDs, which makes 48 calls for 6 new entries.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 6; ++i)
                table.SetWhoisServerForTld(QStringLiteral("new%1").arg(i),
                                           QStringLiteral("whois%1.test").arg(t));
        });
    }
    for (std::thread& th : threads)
        th.join();
    // 174 + 6 = 180. Finding a TLD and appending it must be one step under a lock, or two threads
    // could both miss it and add it twice. Which thread's server remains depends on timing and is
    // not checked.
    EXPECT_EQ(count(), 180);
    QStringList tlds;
    table.LoadWhoisTldList(tlds);
    // The set drops duplicates, so 180 distinct names mean that no entry was doubled or
    // overwritten by another.
    EXPECT_EQ(QSet<QString>(tlds.begin(), tlds.end()).size(), 180);
}

TEST_F(WhoisServerTableTest, ConcurrentLookupsRestoreADeletedTldOnce)
{
    table.WriteWhoisServerTable({QStringLiteral("com")}, {kWhoisServerTableVerisign});
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this] {
            EXPECT_EQ(table.GetWhoisServerForDomain(QStringLiteral("example.de")),
                      QStringLiteral("whois.denic.de"));
        });
    for (std::thread& th : threads)
        th.join();
    // One entry for com and one for de: of eight lookups that may all find de missing, only one
    // may append it.
    EXPECT_EQ(count(), 2);
}

TEST(WhoisServerTableCurrent, FollowsTheWhoisProfile)
{
    TempProfile profile;
    auto first = WhoisServerTable::current();
    // Repeated calls under the same profile must hand out the same table object.
    EXPECT_EQ(first, WhoisServerTable::current());
    first->SetWhoisServerForTld(QStringLiteral("zz"), QStringLiteral("whois.zz.test"));
    // Number 175 follows from the order of work: the setter first fills the fresh profile with 174
    // built-in entries and then appends zz.
    EXPECT_EQ(
        ReadCompanyProfileString(QStringLiteral("TLD List"), QStringLiteral("Whois Server-175")),
        QStringLiteral("whois.zz.test"));

    SetCompanyProfileName(QStringLiteral("Other Profile"));
    auto other = WhoisServerTable::current();
    // Switching the profile name must give another table, and the zz entry set under the first
    // profile must not appear in it.
    EXPECT_NE(other, first);
    EXPECT_EQ(other->FindTldIndex(QStringLiteral("zz")), -1);
}

} // namespace
