/*
 * These tests read whois server settings through typed getters and then look at the raw profile
 * store behind them, where each server name is a section. Both sides share the fixture's store, so
 * a test can plant a value directly and see whether a getter keeps it, overrides it or fills in
 * what is missing. Most of the checks concern that side effect: the first read of a server with
 * built-in rows writes them back, while an unknown server gets defaults and no stored keys.
 */
#include "lookup/WhoisServerSettings.h"

#include "lookup/WhoisDefaults.h"
#include "CompanyStoreFixture.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

const QString kWhoisServerSettingsVerisign = QStringLiteral("whois.verisign-grs.com");

// Key names are null-terminated UTF-16 constants, while the store takes QString. With no length
// given, fromUtf16 reads up to the terminating null.
QString key(const char16_t* k)
{
    return QString::fromUtf16(k);
}

class WhoisServerSettingsTest : public CompanyStoreFixture
{
protected:
    // The base class is constructed before this member, so store is already initialised when
    // settings is built from it.
    WhoisServerSettings settings{store};
};

TEST_F(WhoisServerSettingsTest, MissingSearchTokenRestoresTheServerRow)
{
    // No search token is stored, and that gap marks the row as missing. The port and command line
    // planted here are therefore expected to be overwritten: 4343 becomes 43 and "custom" becomes
    // "domain".
    store->writeInt(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kPort), 4343);
    store->writeString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kCommandLine),
                       QStringLiteral("custom"));
    // The mixed-case name has to find the same server, because the later reads use the lower-case
    // spelling.
    EXPECT_EQ(settings.GetServerSearchToken(QStringLiteral("WHOIS.Verisign-GRS.com")),
              QStringLiteral("No match for"));
    EXPECT_EQ(settings.GetServerPort(kWhoisServerSettingsVerisign), 43);
    EXPECT_EQ(settings.GetServerCommandLine(kWhoisServerSettingsVerisign),
              QStringLiteral("domain"));
    EXPECT_EQ(store->readString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kSearchToken)),
              QStringLiteral("No match for"));
}

TEST_F(WhoisServerSettingsTest, FirstReadOfAnyGetterRestoresTheServerRow)
{
    // Whichever getter a lookup reads first, the query goes out complete.
    const QString denic = QStringLiteral("whois.denic.de");
    EXPECT_EQ(settings.GetServerCommandLine(denic), QStringLiteral("-T dn"));
    EXPECT_EQ(store->readString(denic, key(WhoisServerKeys::kCommandLine)),
              QStringLiteral("-T dn"));

    const QString jprs = QStringLiteral("whois.jprs.jp");
    // 43 is also the port of an unknown server, so this result alone would not show a restore. The
    // stored command line checked next does.
    EXPECT_EQ(settings.GetServerPort(jprs), 43);
    EXPECT_EQ(store->readString(jprs, key(WhoisServerKeys::kCommandLine)),
              QStringLiteral("{D} /e"));

    // A user's own template of a seeded server stays.
    store->writeString(denic, key(WhoisServerKeys::kCommandLine), QStringLiteral("-T dn,ace"));
    // The first read above has already restored this row, so its search token is no longer missing
    // and the later edit is not overwritten.
    EXPECT_EQ(settings.GetServerCommandLine(denic), QStringLiteral("-T dn,ace"));
}

TEST_F(WhoisServerSettingsTest, DashMeansNoSearchTokenAndIsKept)
{
    // A lone dash counts as a stored token, so the row is not taken for a missing one. The getter
    // turns it into an empty string for the caller, while the store keeps the dash. Port 4343
    // survives for the same reason, unlike in the test with no token at all.
    settings.SetServerSearchToken(kWhoisServerSettingsVerisign, QStringLiteral("-"));
    store->writeInt(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kPort), 4343);
    EXPECT_EQ(settings.GetServerSearchToken(kWhoisServerSettingsVerisign), QString());
    EXPECT_EQ(store->readString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kSearchToken)),
              QStringLiteral("-"));
    EXPECT_EQ(settings.GetServerPort(kWhoisServerSettingsVerisign), 4343);
}

TEST_F(WhoisServerSettingsTest, DefaultsOfServersWithoutSettings)
{
    const QString other = QStringLiteral("whois.nowhere.test");
    EXPECT_EQ(settings.GetServerPort(other), 43);
    EXPECT_EQ(settings.GetServerCommandLine(other), QString());
    // Nothing is stored for this server either, yet it has a built-in row, so its command line is
    // "domain" and not the empty default.
    EXPECT_EQ(settings.GetServerCommandLine(kWhoisServerSettingsVerisign),
              QStringLiteral("domain"));
    EXPECT_EQ(settings.GetServerSearchToken(other), QString());
    EXPECT_EQ(settings.GetServerCleanupToken(other, false), QString());
    EXPECT_EQ(settings.GetServerDateFormat(other), QString());
    EXPECT_EQ(settings.GetServerMaxConnections(other), 1);
    EXPECT_EQ(settings.GetServerInterval(other), 10);
    EXPECT_EQ(settings.GetServerHttpProxy(other), QString());
    EXPECT_EQ(settings.GetServerWhoisServerToken(other), QString());
    // A server without built-in rows gets nothing written.
    EXPECT_TRUE(store->keyNames(other).isEmpty());
}

TEST_F(WhoisServerSettingsTest, EmptyServerGivesDefaultsAndRestoresNothing)
{
    // The restorers take an empty server name to mean every server. If a getter passed its empty
    // argument on to them, this planted token would be replaced by the built-in one.
    store->writeString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kSearchToken),
                       QStringLiteral("mine"));
    EXPECT_EQ(settings.GetServerSearchToken(QString()), QString());
    EXPECT_EQ(settings.GetServerCleanupToken(QString(), true), QString());
    EXPECT_EQ(settings.GetServerDateFormat(QString()), QString());
    EXPECT_EQ(settings.GetServerMaxConnections(QString()), 1);
    EXPECT_EQ(settings.GetServerInterval(QString()), 10);
    EXPECT_EQ(settings.GetServerPort(QString()), 43);
    EXPECT_EQ(store->readString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kSearchToken)),
              QStringLiteral("mine"));
    // An exact match of the section list shows that neither a section with an empty name nor rows
    // of other servers were written.
    EXPECT_EQ(store->sectionNames(), QStringList{kWhoisServerSettingsVerisign});
}

TEST_F(WhoisServerSettingsTest, QuestionMarkRestoresOneCleanupMarker)
{
    // A stored "?" asks for the built-in marker back. The second marker gets its own text to show
    // that only the one asked for is restored.
    store->writeString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kCleanupToken1),
                       QStringLiteral("?"));
    store->writeString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kCleanupToken2),
                       QStringLiteral("mine"));
    // The flag picks the marker: false reads the first, true the second. The restored text also
    // replaces the "?" in the store.
    EXPECT_EQ(settings.GetServerCleanupToken(kWhoisServerSettingsVerisign, false),
              QStringLiteral("for detailed information."));
    EXPECT_EQ(store->readString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kCleanupToken1)),
              QStringLiteral("for detailed information."));
    EXPECT_EQ(settings.GetServerCleanupToken(kWhoisServerSettingsVerisign, true),
              QStringLiteral("mine"));

    const QString arin = QString::fromUtf16(WhoisDefaults::kDefaultIpWhoisServer);
    store->writeString(arin, key(WhoisServerKeys::kCleanupToken2), QStringLiteral("?"));
    EXPECT_EQ(settings.GetServerCleanupToken(arin, true),
              QStringLiteral("# Enter ? for additional hints"));
    EXPECT_EQ(settings.GetServerCleanupToken(arin, false), QString());
}

TEST_F(WhoisServerSettingsTest, LastRowOfAServerDecides)
{
    const QString dynadot = QStringLiteral("whois.dynadot.com");
    // Without this planted value the check on the first marker would pass even if nothing were
    // written. The default that applies here is empty, and it must overwrite "mine" rather than be
    // skipped.
    store->writeString(dynadot, key(WhoisServerKeys::kCleanupToken1), QStringLiteral("mine"));
    settings.WriteDefaultCleanupTokens(dynadot, 3);
    EXPECT_EQ(store->readString(dynadot, key(WhoisServerKeys::kCleanupToken1)), QString());
    EXPECT_EQ(store->readString(dynadot, key(WhoisServerKeys::kCleanupToken2)), QString());
}

TEST_F(WhoisServerSettingsTest, LimitsAndDateFormatsComeFromTheirTables)
{
    // Names match in any letter case. The interval of 0 is a real table value and must not be
    // taken for a missing one, which would give 10.
    EXPECT_EQ(settings.GetServerMaxConnections(QStringLiteral("DNS")), 10);
    EXPECT_EQ(settings.GetServerInterval(QStringLiteral("dns")), 0);
    EXPECT_EQ(settings.GetServerMaxConnections(kWhoisServerSettingsVerisign), 4);
    EXPECT_EQ(settings.GetServerInterval(QStringLiteral("whois.nic.xyz")), 601);
    // The fallback of -1 tells a stored limit from an absent one, so this proves that the read
    // wrote the limit to the store.
    EXPECT_EQ(store->readInt(QStringLiteral("dns"), key(WhoisServerKeys::kMaxConnections), -1), 10);

    EXPECT_EQ(settings.GetServerDateFormat(QStringLiteral("whois.nic.fr")), QStringLiteral("ddmm"));
    EXPECT_EQ(settings.GetServerDateFormat(QStringLiteral("whois.srs.net.nz")),
              QStringLiteral("mmdd"));
    // A stored format wins over the table, so the same server now gives "mmdd" instead of "ddmm".
    settings.SetServerDateFormat(QStringLiteral("whois.nic.fr"), QStringLiteral("mmdd"));
    EXPECT_EQ(settings.GetServerDateFormat(QStringLiteral("whois.nic.fr")), QStringLiteral("mmdd"));
}

TEST_F(WhoisServerSettingsTest, SeedingLimitsKeepsStoredValues)
{
    const QString arin = QString::fromUtf16(WhoisDefaults::kDefaultIpWhoisServer);
    store->writeInt(arin, key(WhoisServerKeys::kInterval), 7);
    // Each limit is seeded on its own: the stored interval 7 stays although 1 is offered, and the
    // missing connection limit becomes 5.
    settings.SeedServerConnectionLimits(arin, 5, 1);
    EXPECT_EQ(settings.GetServerInterval(arin), 7);
    EXPECT_EQ(settings.GetServerMaxConnections(arin), 5);
}

TEST_F(WhoisServerSettingsTest, RestorersWriteEveryRowForNoServerAndReturnTheirSizes)
{
    // An empty name writes the rows of every server. The results are table sizes, so adding or
    // removing a built-in row means changing the number here too.
    EXPECT_EQ(settings.WriteDefaultServerSettings(QString()), 76);
    EXPECT_EQ(settings.WriteDefaultCleanupTokens(QString(), 3), 55);
    EXPECT_EQ(settings.WriteDefaultDateFormats(QString()), 19);
    EXPECT_EQ(settings.WriteDefaultConnectionLimits(QString()), 3);
    EXPECT_EQ(
        store->readString(QStringLiteral("whois.denic.de"), key(WhoisServerKeys::kCommandLine)),
        QStringLiteral("-T dn"));
    EXPECT_EQ(
        store->readString(QStringLiteral("whois.jprs.jp"), key(WhoisServerKeys::kCommandLine)),
        QStringLiteral("{D} /e"));
    // The tab in this token and the leading blank in the next one are part of the text to match,
    // so the store must hand both back untrimmed.
    EXPECT_EQ(store->readString(QStringLiteral("whois.dns.be"), key(WhoisServerKeys::kSearchToken)),
              QStringLiteral("Status:\tAVAILABLE"));
    EXPECT_EQ(
        store->readString(QStringLiteral("whois.neulevel.biz"), key(WhoisServerKeys::kSearchToken)),
        QStringLiteral(" is available for"));
}

TEST_F(WhoisServerSettingsTest, WhoisServerTokenFallsBackToTheBuiltInOne)
{
    EXPECT_EQ(settings.GetServerWhoisServerToken(QStringLiteral("ccwhois.verisign-grs.com")),
              QStringLiteral("Registrar WHOIS Server:"));
    store->writeString(kWhoisServerSettingsVerisign, key(WhoisServerKeys::kWhoisServerToken),
                       QStringLiteral("Whois:"));
    EXPECT_EQ(settings.GetServerWhoisServerToken(kWhoisServerSettingsVerisign),
              QStringLiteral("Whois:"));
    // The static function has no store to consult, so it still gives the built-in token after
    // "Whois:" was stored.
    EXPECT_EQ(WhoisServerSettings::GetDefaultWhoisServerToken(kWhoisServerSettingsVerisign),
              QStringLiteral("Registrar WHOIS Server:"));
    // Unlike the search token, this fallback is only returned and never written to the section.
    EXPECT_TRUE(store->keyNames(QStringLiteral("ccwhois.verisign-grs.com")).isEmpty());
}

TEST_F(WhoisServerSettingsTest, TokenSettingsAreReadPerServer)
{
    const QString statusKey = QStringLiteral("Status Token");
    // The value holds two labels parted by a line feed, which has to come back from the store
    // unchanged.
    store->writeString(kWhoisServerSettingsVerisign, statusKey,
                       QStringLiteral("Domain Status:\nStatus:"));
    EXPECT_EQ(settings.GetServerTokenSetting(kWhoisServerSettingsVerisign, statusKey, 416),
              QStringLiteral("Domain Status:\nStatus:"));
    // Without a stored value the built-in list is used and nothing is stored.
    settings.GetServerTokenSetting(QStringLiteral("whois.other.test"), statusKey, 416);
    EXPECT_TRUE(store->keyNames(QStringLiteral("whois.other.test")).isEmpty());
}

TEST_F(WhoisServerSettingsTest, ServerUrlsAndHostListsAreSectionsOfTheirOwn)
{
    const QString url = QStringLiteral("https://rdap.example.test/v1/");
    const QString hosts = QStringLiteral("whois.a.test;whois.b.test");
    // The whole string names the section, slashes, colons and semicolons included. A host list is
    // not split, so whois.a.test on its own still gets port 43 and not the list's 4343.
    store->writeString(url, key(WhoisServerKeys::kHttpProxy),
                       QStringLiteral("https://proxy.test/?q={D}"));
    store->writeInt(hosts, key(WhoisServerKeys::kPort), 4343);
    EXPECT_EQ(settings.GetServerHttpProxy(url), QStringLiteral("https://proxy.test/?q={D}"));
    EXPECT_EQ(settings.GetServerPort(hosts), 4343);
    EXPECT_EQ(settings.GetServerPort(QStringLiteral("whois.a.test")), 43);
    // The first store is still open here, so its writes must already be visible to a second store
    // on the same path, with the URL intact as a section name.
    ProfileStore reopened(store->filePath());
    EXPECT_TRUE(reopened.sectionNames().contains(url));
    EXPECT_EQ(reopened.readString(url, key(WhoisServerKeys::kHttpProxy)),
              QStringLiteral("https://proxy.test/?q={D}"));
}

} // namespace
