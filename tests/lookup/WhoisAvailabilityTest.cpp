/*
 * Checks how the text of a whois reply is judged: registered, not found, failed or refused. The
 * fixture writes a search token for one server into an ini store that the tested object reads
 * through its token settings, so a test can change the token and ask again. Where no token
 * decides, built-in phrases do, and a matching phrase may be stored as the server's token; tests
 * that go on after that remove the key first. Many cases are asked again with a prepared reply,
 * which must never change the answer.
 */
#include "lookup/WhoisAvailability.h"

#include "lookup/WhoisReply.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class WhoisAvailabilityTest : public ::testing::Test
{
protected:
    void setToken(const QString& token) { store->writeString(server, searchKey, token); }
    QString storedToken() const { return store->readString(server, searchKey); }
    bool registered(const QString& reply) { return availability.IsDomainRegistered(reply, server); }
    /// The answers with the reply prepared, alone and as a piece of a
    /// longer reply; each must be the plain answer.
    std::array<bool, 2> registeredPrepared(const QString& reply)
    {
        const WhoisReply alone(reply);
        // The added lines change where the reply starts and ends in the longer text. A phrase at
        // the very start or end of the reply must still be judged by the reply's own bounds.
        const WhoisReply whole(QStringLiteral("% header\n") + reply + QStringLiteral("\n% end\n"));
        // Declared after the longer reply it is built from, so it is destroyed first.
        const WhoisReply piece(reply, whole);
        return {availability.IsDomainRegistered(reply, server, &alone),
                availability.IsDomainRegistered(reply, server, &piece)};
    }

    // Must stay above the store, whose initializer asks it for the file path.
    TempProfile profile;
    // Shared with the tested object, so a token written by a test is seen by the next question.
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("company.ini")));
    WhoisAvailability availability{std::make_shared<WhoisTokenSettings>(store)};
    // Not a server of the built-in tables, so nothing is restored for it.
    const QString server = QStringLiteral("whois.registry.test");
    const QString searchKey = QString::fromUtf16(WhoisServerKeys::kSearchToken);
};

TEST_F(WhoisAvailabilityTest, RdapNotFoundIsNeverRegistered)
{
    setToken(QStringLiteral("~Domain Name:"));
    EXPECT_FALSE(registered(QStringLiteral("\n\nRDAP: 404:Domain not found\n")));
    // This token does not occur in the reply. For an ordinary reply a missing phrase can mean
    // registered, but the RDAP not-found text has to win over it.
    setToken(QStringLiteral("nothing like it"));
    EXPECT_FALSE(registered(QStringLiteral("\n\nRDAP: 404:Domain not found\n")));
}

TEST_F(WhoisAvailabilityTest, SearchTokenAlternatives)
{
    struct Case
    {
        const char* name;
        QString token;
        QString reply;
        bool registered;
    };
    // Alternatives are split at "|" and compared with regard to letter case. A plain phrase that
    // is present means not registered; "~" marks text whose absence means the same. With
    // "Registrar:|~Domain Name:", the reply "Domain Name: a.test" is registered, but adding
    // "Registrar: x" makes it not registered. Blank alternatives have to be dropped, since an
    // empty phrase would be found in every reply. "{lf}" stands for a line feed inside a phrase
    // and is trimmed at its ends, so "{lf}gone{lf}" matches "xgoney".
    const Case cases[] = {
        {"phrase present", QStringLiteral("No match for"),
         QStringLiteral("No match for \"A.TEST\".\n"), false},
        {"phrase in other case", QStringLiteral("No match for"),
         QStringLiteral("NO MATCH FOR a.test\n"), true},
        {"absent required text", QStringLiteral("Registrar:|~Domain Name:"),
         QStringLiteral("nothing\n"), false},
        {"required text without the phrase", QStringLiteral("Registrar:|~Domain Name:"),
         QStringLiteral("Domain Name: a.test\n"), true},
        {"required text and the phrase", QStringLiteral("Registrar:|~Domain Name:"),
         QStringLiteral("Domain Name: a.test\nRegistrar: x\n"), false},
        {"required text only", QStringLiteral("~Domain Name:"), QStringLiteral("Whatever\n"),
         false},
        {"required text last of several", QStringLiteral("A1|B2|~Domain Name:"),
         QStringLiteral("Whatever\n"), false},
        {"required text present", QStringLiteral("~Domain Name:"),
         QStringLiteral("Domain Name: a\n"), true},
        {"escaped line feed between words", QStringLiteral("not{lf}found"),
         QStringLiteral("x not\nfound y"), false},
        {"escape at the ends is trimmed", QStringLiteral("{lf}gone{lf}"), QStringLiteral("xgoney"),
         false},
        {"empty alternatives are skipped", QStringLiteral("| |gone"), QStringLiteral("here"), true},
        {"phrase shorter than three characters", QStringLiteral("no"), QStringLiteral("a: no\n"),
         false},
        {"phrase spanning the whole reply", QStringLiteral("Not found"),
         QStringLiteral("Not found"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setToken(c.token);
        EXPECT_EQ(registered(c.reply), c.registered);
        // Both prepared forms are compared at once, the reply alone first and the piece second.
        EXPECT_EQ(registeredPrepared(c.reply), (std::array{c.registered, c.registered}));
    }
}

TEST_F(WhoisAvailabilityTest, DashTokenFallsBackToTheBuiltInPhrases)
{
    // A lone dash is not searched for as text: the first reply is judged by a built-in phrase in
    // the middle of its line, and the second holds none and counts as registered.
    setToken(QStringLiteral("-"));
    EXPECT_FALSE(registered(QStringLiteral("% No match for a.test\n")));
    EXPECT_TRUE(registered(QStringLiteral("Domain Name: a.test\n")));
}

TEST_F(WhoisAvailabilityTest, BuiltInPhrasesTeachTheServerItsToken)
{
    // No token is stored yet, so the built-in phrases decide and leave the one that matched
    // behind.
    EXPECT_FALSE(registered(QStringLiteral("NOT FOUND")));
    EXPECT_EQ(storedToken(), QStringLiteral("NOT FOUND"));

    // Without this the token learnt above would still be stored, and the next reply would not be
    // met by an untaught server.
    store->removeKey(server, searchKey);
    EXPECT_FALSE(registered(QStringLiteral(">>> Domain not found: a.test\n")));
    // Only the phrase is stored, without the leading ">>>" or the domain name, so that it also
    // fits replies about other domains.
    EXPECT_EQ(storedToken(), QStringLiteral("Domain not found"));

    store->removeKey(server, searchKey);
    EXPECT_FALSE(registered(QStringLiteral("Status:\tAVAILABLE\n")));
    // The tab inside the phrase is kept, as the token has to match the raw reply later.
    EXPECT_EQ(storedToken(), QStringLiteral("Status:\tAVAILABLE"));
}

TEST_F(WhoisAvailabilityTest, APreparedReplyTeachesTheSameToken)
{
    struct Case
    {
        QString reply;
        bool notFound;
        // The token found in the store afterwards; empty where nothing was learnt, which may also
        // happen for a reply that is not found.
        QString token;
    };
    const Case cases[] = {
        {QStringLiteral("NOT FOUND"), true, QStringLiteral("NOT FOUND")},
        {QStringLiteral(">>> Domain not found: a.test\n"), true, QStringLiteral("Domain not found")},
        {QStringLiteral("Status:\tAVAILABLE\n"), true, QStringLiteral("Status:\tAVAILABLE")},
        // The phrase first in the list wins, not the one first in the reply.
        {QStringLiteral("NO MATCH for domain a.test\nDomain not found\n"), true,
         QStringLiteral("Domain not found")},
        {QStringLiteral("a.test: no data found\r\nmore text of the reply follows"), true, QString()},
        {QStringLiteral("Domain Name: a.test\nRegistrar: x\n"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        const WhoisReply alone(c.reply);
        const WhoisReply whole(QStringLiteral("% header\n") + c.reply +
                               QStringLiteral("\n% end\n"));
        const WhoisReply piece(c.reply, whole);
        for (const WhoisReply* prepared : {&alone, &piece}) {
            // Each prepared form starts with an untaught server, so the second cannot pass on the
            // token left by the first.
            store->removeKey(server, searchKey);
            EXPECT_EQ(availability.MatchesNotFoundPhrases(c.reply, server, prepared), c.notFound);
            EXPECT_EQ(store->readString(server, searchKey), c.token);
            // The static check takes no server and must reach the same verdict from the reply
            // alone.
            EXPECT_EQ(WhoisAvailability::HoldsNotFoundPhrase(c.reply, prepared), c.notFound);
        }
    }
}

TEST_F(WhoisAvailabilityTest, LineEndAndShortPhrasesLeaveNoToken)
{
    struct Case
    {
        const char* name;
        QString reply;
        bool notFound;
    };
    // Some phrases count only under a condition, which a stored token could not express. "no data
    // found" has to stand at a line end, and "not found" in any letter case is accepted in the 16
    // characters of "Object NOT found" but not in the 42 of the last reply.
    const Case cases[] = {
        {"line-end phrase",
         QStringLiteral("a.test: no data found\r\nmore text of the reply follows"), true},
        {"line-end phrase not at a line end",
         QStringLiteral("no data found here, and much more text"), false},
        {"short reply in other case", QStringLiteral("Object NOT found"), true},
        {"long reply with not found.", QStringLiteral("The object was not found. Try again later!"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(availability.MatchesNotFoundPhrases(c.reply, server), c.notFound);
        // The key must be missing altogether, not just empty. As no case stores one, nothing has
        // to be removed between them.
        EXPECT_FALSE(store->contains(server, searchKey));
    }
}

TEST_F(WhoisAvailabilityTest, FailedLookupTextsDecideNothing)
{
    // Empty text and text of white space alone count as failed lookups, just like the fixed
    // messages below.
    EXPECT_TRUE(WhoisAvailability::IsFailedLookupText(u""));
    EXPECT_TRUE(WhoisAvailability::IsFailedLookupText(u" \r\n"));
    EXPECT_TRUE(WhoisAvailability::IsFailedLookupText(u"lookup failed"));
    EXPECT_TRUE(WhoisAvailability::IsFailedLookupText(QStringView(kUnknownWhoisServerText)));
    // A longer text that merely starts with similar words is not taken for the failure message.
    EXPECT_FALSE(WhoisAvailability::IsFailedLookupText(u"Lookup Failed because of rate limits"));
}

TEST(WhoisRefusedQuery, APreparedReplyGivesThePlainAnswer)
{
    // Refusals in any letter case, also with the long s, which folds to
    // "s", and texts that come close to one.
    const QString longS(QChar(0x017F));
    // The refused texts carry the phrase at the start, in the middle or at the end. The others
    // stay below it: one shares only the words "Too many", one breaks off a letter before "quota"
    // is complete, and one is empty.
    const struct
    {
        QString text;
        bool refused;
    } cases[] = {
        {QStringLiteral("Error: Too many requests, try later"), true},
        {QStringLiteral("TOO MANY CONNECTIONS from your address"), true},
        {QStringLiteral("query quota exceeded\n"), true},
        {QStringLiteral("Your ACCESS CONTROL LIMIT REACHED"), true},
        {QStringLiteral("%% request denied"), true},
        {QStringLiteral("Still in Grace Period"), true},
        {QStringLiteral("Too many reque") + longS + QStringLiteral("t") + longS, true},
        {QStringLiteral("acce") + longS + QStringLiteral("s control limit reached"), true},
        {longS + QStringLiteral("TILL IN GRACE PERIOD"), true},
        {QStringLiteral("Domain Name: EXAMPLE.TEST\nRegistrar: Example\n"), false},
        {QStringLiteral("Too many queries are forbidden by the terms of use"), false},
        {QStringLiteral("query quot"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        const WhoisReply alone(c.text);
        const WhoisReply whole(QStringLiteral("% header\n") + c.text +
                               QStringLiteral("\n% end\n"));
        // The piece must be judged by its own text, although the longer reply around it is
        // prepared.
        const WhoisReply piece(c.text, whole);
        EXPECT_EQ(WhoisAvailability::IsRefusedQuery(c.text), c.refused) << c.text.toStdString();
        EXPECT_EQ(WhoisAvailability::IsRefusedQuery(c.text, alone), c.refused)
            << c.text.toStdString();
        EXPECT_EQ(WhoisAvailability::IsRefusedQuery(c.text, piece), c.refused)
            << c.text.toStdString();
        // No fixed answer is expected here; the prepared reply only has to agree with the plain
        // one.
        EXPECT_EQ(WhoisAvailability::CanDecideAvailability(c.text, piece),
                  WhoisAvailability::CanDecideAvailability(c.text))
            << c.text.toStdString();
    }
}

} // namespace
