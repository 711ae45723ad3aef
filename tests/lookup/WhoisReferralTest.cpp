/*
 * Checks how a referral is taken out of a lookup reply: the registrar server of a domain reply,
 * the related link of an RDAP reply, and the next server, port and query of an IP reply. The
 * referral object reads its label per server from a profile store, and the tests write that same
 * store between calls, so a changed setting has to count on the next call. AcceptedReferral needs
 * no object and gets the bare referral text. An empty string is the expected answer wherever no
 * usable referral is found.
 */
#include "lookup/WhoisReferral.h"

#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

class WhoisReferralTest : public ::testing::Test
{
protected:
    TempProfile profile;
    // Must stay between profile, which supplies the file path, and referral, whose token settings
    // share this store: members are initialised in the order of declaration.
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("company.ini")));
    WhoisReferral referral{std::make_shared<WhoisTokenSettings>(store)};
    const QString server = QStringLiteral("whois.registry.test");
    const QString tokenKey = QString::fromUtf16(WhoisServerKeys::kWhoisServerToken);
};

TEST_F(WhoisReferralTest, RegistrarServerFromTheDefaultLabel)
{
    struct Case
    {
        const char* name;
        QString reply;
        QString referral;
    };
    // The value has to end in a line break: the same kind of host without one gives no referral.
    // Blanks around the host are dropped and its upper case is kept. A semicolon list or a value
    // with an inner space is refused whole, not cut down to its first host.
    const Case cases[] = {
        {"host", QStringLiteral("Registrar WHOIS Server: Whois.Registrar.test \r\nx"),
         QStringLiteral("Whois.Registrar.test")},
        {"web link", QStringLiteral("Registrar WHOIS Server: https://registrar.test/whois\nx"),
         QString()},
        {"no line end", QStringLiteral("Registrar WHOIS Server: whois.registrar.test"), QString()},
        {"empty value", QStringLiteral("Registrar WHOIS Server:\nx"), QString()},
        {"list of hosts", QStringLiteral("Registrar WHOIS Server: a.test;b.test\nx"), QString()},
        {"spaces inside", QStringLiteral("Registrar WHOIS Server: a.test b.test\nx"), QString()},
        {"no label", QStringLiteral("Domain Name: a.test\n"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(referral.GetRegistrarWhoisServer(c.reply, server), c.referral);
    }
}

TEST_F(WhoisReferralTest, ServerTokenComesFirstAndIgnoreTurnsReferralsOff)
{
    const QString reply =
        QStringLiteral("Whois Server: whois.one.test\nRegistrar WHOIS Server: whois.two.test\n");
    // The reply carries both labels, so the host that comes back tells which label was used.
    store->writeString(server, tokenKey, QStringLiteral("Whois Server:"));
    EXPECT_EQ(referral.GetRegistrarWhoisServer(reply, server), QStringLiteral("whois.one.test"));

    // With this token the default label is not tried either, although its line is still in the
    // reply.
    store->writeString(server, tokenKey, QStringLiteral("{ignore}"));
    EXPECT_EQ(referral.GetRegistrarWhoisServer(reply, server), QString());
}

TEST_F(WhoisReferralTest, MissingServerTokenKeepsTheSetting)
{
    // This token does not occur in the reply, so the default label is the fallback; finding a host
    // that way must not overwrite the stored token.
    store->writeString(server, tokenKey, QStringLiteral("Referral:"));
    const QString reply = QStringLiteral("Registrar WHOIS Server: whois.two.test\n");
    EXPECT_EQ(referral.GetRegistrarWhoisServer(reply, server), QStringLiteral("whois.two.test"));
    EXPECT_EQ(store->readString(server, tokenKey), QStringLiteral("Referral:"));
}

TEST_F(WhoisReferralTest, RdapRelatedLink)
{
    const QString rdap = QStringLiteral(
        "RDAP: https://rdap.registry.test/domain/a.test\n\nlinks:value: x\nlinks:rel: related\n"
        "links:href: https://rdap.Registrar.test/domain/A.test\nlinks:type: "
        "application/rdap+json\n");
    EXPECT_EQ(referral.GetRegistrarWhoisServer(rdap, server),
              QStringLiteral("https://rdap.Registrar.test/domain/A.test"));

    // The link is marked as related like the one above, so only the scheme of its address can make
    // the result empty.
    const QString unsafe = QStringLiteral("RDAP: https://rdap.registry.test/domain/a.test\n\n"
                                          "links:rel: related\nlinks:href: file:///etc/passwd\n");
    EXPECT_EQ(referral.GetRegistrarWhoisServer(unsafe, server), QString());
}

TEST_F(WhoisReferralTest, AcceptedReferralForms)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* accepted;
    };
    const QString longLabel(64, QLatin1Char('a'));
    const Case cases[] = {
        {u" whois.example.test ", u"whois.example.test"},
        {u"WHOIS.Example.TEST", u"WHOIS.Example.TEST"},
        {u"https://rdap.example.test/v1/", u"https://rdap.example.test/v1/"},
        {u"http://rdap.example.test/", u""},
        {u"whois.example.test/x", u""},
        {u"-bad.example.test", u""},
        {u"a..test", u""},
        {u"whois_server.test", u""},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(WhoisReferral::AcceptedReferral(QString::fromUtf16(c.text)),
                  QString::fromUtf16(c.accepted));
    }
    // One label may hold 63 characters: 64 letters are refused here, and the next check passes
    // with 63.
    EXPECT_EQ(WhoisReferral::AcceptedReferral(longLabel + QStringLiteral(".test")), QString());
    EXPECT_EQ(
        WhoisReferral::AcceptedReferral(QString(63, QLatin1Char('a')) + QStringLiteral(".test")),
        QString(63, QLatin1Char('a')) + QStringLiteral(".test"));
    // Sixty-four times four characters plus the ending makes 260, so every label is short and only
    // the length of the whole name can be the reason for the refusal.
    QString tooLong;
    for (int i = 0; i < 64; ++i)
        tooLong += QStringLiteral("abc.");
    EXPECT_EQ(WhoisReferral::AcceptedReferral(tooLong + QStringLiteral("test")), QString());
}

TEST_F(WhoisReferralTest, IpReferrals)
{
    const QString arin = QStringLiteral("whois.arin.net");
    int port = 43;
    QString query = QStringLiteral("192.0.2.1");
    // Port and query are passed in and may be changed by the call, which is why the port is put
    // back to 43 before the next case.
    EXPECT_EQ(referral.GetIpWhoisReferral(
                  QStringLiteral("ReferralServer: rwhois://rwhois.isp.test:4321\n"),
                  QStringLiteral("WHOIS.ARIN.NET"), port, query),
              QStringLiteral("rwhois.isp.test"));
    EXPECT_EQ(port, 4321);

    port = 43;
    // The host holds a space and 99999 is above 65535, the highest port; a refused referral must
    // leave the caller's port as it was.
    EXPECT_EQ(referral.GetIpWhoisReferral(
                  QStringLiteral("ReferralServer: whois://bad host:99999\n"), arin, port, query),
              QString());
    EXPECT_EQ(port, 43);

    EXPECT_EQ(referral.GetIpWhoisReferral(QStringLiteral("NetType:    Allocated to RIPE NCC\n"),
                                          arin, port, query),
              QStringLiteral("whois.ripe.net"));

    // Of the two handles the last one becomes the new query, and the server passed in comes back
    // as the one to ask.
    const QString handles = QStringLiteral("Org (NET-192-0-0-0-1) and Sub (NET-192-0-2-0-1)\n");
    EXPECT_EQ(referral.GetIpWhoisReferral(handles, QStringLiteral("whois.other.test"), port, query),
              QStringLiteral("whois.other.test"));
    EXPECT_EQ(query, QStringLiteral("NET-192-0-2-0-1"));
    EXPECT_EQ(referral.GetIpWhoisReferral(QStringLiteral("nothing"), arin, port, query), QString());
}

} // namespace
