/*
 * Checks the built-in label lists and how they combine with per-server settings when a field is
 * taken from a whois reply. The first tests read the lists directly; the fixture tests write a
 * server's own setting into a temporary store and read it back through the settings object or the
 * field extractor. All objects of the fixture share that one store, so a write must show in the
 * next lookup.
 */
#include "lookup/BuiltInTokenList.h"

#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisTokenLanguage.h"
#include "lookup/WhoisTokenSetting.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

// Reads up to the terminating zero, so the constant passed in must have one.
QString q(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// A list number with the count of labels expected in it.
struct ListSize
{
    int number;
    std::size_t lines;
};

TEST(BuiltInTokenList, EveryFieldHasItsListOfLabels)
{
    const ListSize sizes[] = {{412, 38}, {413, 36}, {414, 22}, {441, 6},  {415, 38}, {416, 19},
                              {417, 3},  {418, 22}, {419, 16}, {420, 14}, {421, 15}, {422, 15},
                              {440, 12}, {425, 2},  {426, 2},  {432, 10}, {433, 27}};
    for (const ListSize& size : sizes) {
        SCOPED_TRACE(size.number);
        const QStringList lines = BuiltInTokenList::lines(size.number);
        EXPECT_EQ(std::size_t(lines.size()), size.lines);
        // The joined text is parsed the way a stored setting is, so the equal counts show that
        // each line becomes exactly one alternative: none is split, merged or lost on the way.
        const WhoisTokenSetting setting(BuiltInTokenList::text(size.number));
        EXPECT_EQ(setting.alternatives().size(), size.lines);
        for (const QString& line : lines)
            EXPECT_EQ(line, line.trimmed());
    }
    // 423 is not among the numbers above. An unknown number gives an empty list and an empty text
    // instead of an error.
    EXPECT_TRUE(BuiltInTokenList::lines(423).empty());
    EXPECT_TRUE(BuiltInTokenList::text(423).isEmpty());
}

TEST(BuiltInTokenList, KeepsNonAsciiLabels)
{
    const QStringList expiry = BuiltInTokenList::lines(BuiltInTokenListNumber::kExpiryDate);
    EXPECT_EQ(expiry.front(), QStringLiteral("Record will be expiring on date"));
    // The fixed indexes pin the order of the labels as well as their spelling. The escapes keep
    // the accented letters independent of the encoding of the source file.
    EXPECT_EQ(expiry[36],
              QStringLiteral("Data de expira\u00e7\u00e3o / Expiration Date (dd/mm/yyyy):"));
    EXPECT_EQ(expiry.back(), QStringLiteral("{lf}Expiration Time:"));
    EXPECT_EQ(BuiltInTokenList::lines(BuiltInTokenListNumber::kRegistrantAddress)[4],
              QStringLiteral("nic-hdl:@@#ML#contact:#address:#country:#"));
}

// The members are built in the order they are declared and each needs the one before it: the store
// needs the profile's path, the settings need the store and the extractor needs the settings.
// Reordering them would use an object before it exists.
class TokenSettingsTest : public ::testing::Test
{
protected:
    TempProfile profile;
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("company.ini")));
    std::shared_ptr<WhoisTokenSettings> settings = std::make_shared<WhoisTokenSettings>(store);
    WhoisFieldExtractor extractor{settings};
    const QString server = QStringLiteral("whois.example.test");
    const QString statusKey = q(WhoisTokenKeys::kStatusToken);
};

TEST_F(TokenSettingsTest, StatusOnAFirstLineIsFoundOnlyByTheLabelWithoutLineStart)
{
    // In this reply a line break stands before "Domain Status:", which "{lf}" can match. In the
    // next reply the label is the very first text, so there is no line break to match.
    const WhoisReply inside(QStringLiteral("Domain Name: example.test\nDomain Status: ok\nx\n"));
    const WhoisReply first(QStringLiteral("Domain Status: ok\nx\n"));
    const auto status = BuiltInTokenList::lines(BuiltInTokenListNumber::kStatus);
    EXPECT_EQ(status[6], QStringLiteral("{lf}Domain Status:"));
    EXPECT_EQ(
        extractor.ExtractWhoisField(inside, server, statusKey, BuiltInTokenListNumber::kStatus),
        QStringLiteral("ok"));
    EXPECT_EQ(
        extractor.ExtractWhoisField(first, server, statusKey, BuiltInTokenListNumber::kStatus),
        QStringLiteral("ok"));

    // The first line is reached only through the alternative without "{lf}".
    WhoisTokenSetting withoutLast(BuiltInTokenList::text(BuiltInTokenListNumber::kStatus)
                                      .replace(QStringLiteral("\r\nDomain Status:"), QString()));
    // The removal above does not touch "{lf}Domain Status:", because there "{lf}" stands between
    // the line break and the label. That alternative is still tried on this text, and the empty
    // result shows that it cannot match at the very start.
    QString text = first.text();
    EXPECT_EQ(ExtractTokenValue(text, withoutLast, true), QString());
}

TEST_F(TokenSettingsTest, OwnSettingReplacesTheBuiltInListWithoutFallback)
{
    // The reply holds a label of the built-in list as well as the server's own label, so the value
    // returned tells which list was used: "ok" for the built-in one, "active" for the setting.
    const WhoisReply reply(QStringLiteral("x\nDomain Status: ok\nState: active\nend\n"));
    store->writeString(server, statusKey, QStringLiteral("State:"));
    EXPECT_EQ(settings->setting(server, statusKey, BuiltInTokenListNumber::kStatus)->text(),
              QStringLiteral("State:"));
    EXPECT_EQ(
        extractor.ExtractWhoisField(reply, server, statusKey, BuiltInTokenListNumber::kStatus),
        QStringLiteral("active"));

    // A label that is not in the reply must give nothing. If the built-in list were tried next,
    // "ok" would come back.
    store->writeString(server, statusKey, QStringLiteral("Nowhere:"));
    EXPECT_EQ(
        extractor.ExtractWhoisField(reply, server, statusKey, BuiltInTokenListNumber::kStatus),
        QString());
    // The built-in list is never written into the server's section.
    EXPECT_EQ(settings->setting(QStringLiteral("other.test"), statusKey, 416)->text(),
              BuiltInTokenList::text(416));
    // This comes after the lookup on purpose, since a lookup that saved its default would have
    // left the key behind by now.
    EXPECT_FALSE(store->contains(QStringLiteral("other.test"), statusKey));
}

TEST_F(TokenSettingsTest, ParsedSettingsFollowChangesOfTheStore)
{
    const auto before = settings->setting(server, statusKey, BuiltInTokenListNumber::kStatus);
    // Compares the returned pointers, not the texts: while the store is unchanged, the same parsed
    // object is handed out again.
    EXPECT_EQ(settings->setting(server, statusKey, BuiltInTokenListNumber::kStatus), before);
    store->writeString(server, statusKey, QStringLiteral("State:"));
    const auto after = settings->setting(server, statusKey, BuiltInTokenListNumber::kStatus);
    EXPECT_EQ(after->text(), QStringLiteral("State:"));
    // Section names ignore case, like the settings store.
    EXPECT_EQ(
        settings->setting(server.toUpper(), statusKey, BuiltInTokenListNumber::kStatus)->text(),
        QStringLiteral("State:"));
}

TEST_F(TokenSettingsTest, ServerValuesFollowChangesOfTheStore)
{
    const QString searchKey = QStringLiteral("Search Token");
    const QString dateKey = QStringLiteral("Date Format");
    store->writeString(server, searchKey, QStringLiteral("No match"));
    store->writeString(server, dateKey, QStringLiteral("ddmm"));
    // Both values are read before the next write, so that a remembered value would show up as
    // stale afterwards.
    EXPECT_EQ(settings->searchToken(server), QStringLiteral("No match"));
    EXPECT_EQ(settings->dateFormat(server), QStringLiteral("ddmm"));
    // A stored "-" stands for no token and reads as an empty string, which differs from the "No
    // match" read just before.
    store->writeString(server, searchKey, QStringLiteral("-"));
    EXPECT_EQ(settings->searchToken(server), QString());
    EXPECT_EQ(settings->cleanupToken(server, false), QString());
    // Nothing is written for this server in the test, so the label comes from a built-in default.
    EXPECT_EQ(settings->whoisServerToken(QStringLiteral("whois.verisign-grs.com")),
              QStringLiteral("Registrar WHOIS Server:"));
}

TEST_F(TokenSettingsTest, UnknownListAndNoSettingGiveNothing)
{
    const WhoisReply reply(QStringLiteral("Anything: here\n"));
    // Number 999 has neither a stored setting nor a built-in list. The second lookup names a known
    // list but has an empty server name. Both must end in an empty string.
    EXPECT_EQ(extractor.ExtractWhoisField(reply, server, QStringLiteral("Unknown Token"), 999),
              QString());
    EXPECT_EQ(
        extractor.ExtractWhoisField(reply, QString(), statusKey, BuiltInTokenListNumber::kStatus),
        QString());
}

} // namespace
