/*
 * Checks how the extractor picks name servers, phones, mail addresses, statuses and the owner out
 * of whois replies, and how it cuts the text around a reply. The fixture gives each test a fresh
 * extractor on settings kept in a temporary profile, so a test can write its own markers to the
 * store before the call. Name servers come from two kinds of text, plain replies and flattened
 * RDAP, with different rules for addresses and for the number of names. The functions that pick a
 * single word out of a line are also called directly.
 */
#include "lookup/WhoisFieldExtractor.h"

#include "lookup/BuiltInTokenList.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisTokenSettings.h"
#include "lookup/WhoisWords.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

QString q(const char16_t* s)
{
    return QString::fromUtf16(s);
}

// Members are built in the order they are declared: store takes its path from profile, and
// extractor takes store. Moving extractor up would make it use store before that exists.
class WhoisFieldExtractorTest : public ::testing::Test
{
protected:
    QStringList nameServers(const QString& text)
    {
        QStringList list;
        // The list is empty before the call, so the count returned must equal the names found.
        const int count = extractor.ExtractNameServers(WhoisReply(text), server, list);
        EXPECT_EQ(count, list.size());
        return list;
    }

    TempProfile profile;
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("company.ini")));
    WhoisFieldExtractor extractor{std::make_shared<WhoisTokenSettings>(store)};
    const QString server = QStringLiteral("whois.example.test");
};

struct NameServerCase
{
    const char* name;
    const char16_t* reply;
    QStringList expected;
};

TEST_F(WhoisFieldExtractorTest, NameServersFromWhoisReplies)
{
    // In the second case the label also makes the lines after it count, so the dotted word behind
    // "Registrar URL:" is taken as a server. In the third the label line itself holds no name; the
    // four lines after it are read and ns5.a.test is left out. Names are neither lower-cased nor
    // made unique, as the fourth case shows with NS1.A.TEST twice.
    const NameServerCase cases[] = {
        {"one label, lines without dotted words",
         u"Name Server: ns1.example.test\nStatus: ok\nend\n",
         {QStringLiteral("ns1.example.test")}},
        {"one label, a dotted word on a later line counts",
         u"Name Server: ns1.example.test\nRegistrar URL: registrar.example.test\nend\n",
         {QStringLiteral("ns1.example.test"), QStringLiteral("registrar.example.test")}},
        {"label then the other servers on the next lines, up to four",
         u"Name servers:\n ns1.a.test\n ns2.a.test\n ns3.a.test\n ns4.a.test\n ns5.a.test\n\nend\n",
         {QStringLiteral("ns1.a.test"), QStringLiteral("ns2.a.test"), QStringLiteral("ns3.a.test"),
          QStringLiteral("ns4.a.test")}},
        {"repeated label, case kept, repeats kept",
         u"Name Server: NS1.A.TEST\nName Server: ns2.a.test\nName Server: NS1.A.TEST\nDNSSEC: no\n",
         {QStringLiteral("NS1.A.TEST"), QStringLiteral("ns2.a.test"),
          QStringLiteral("NS1.A.TEST")}},
        {"an IPv4 address is no name server", u"Name Server: 192.0.2.1\nend\n", {}},
        {"the host before or after an address",
         u"Name Server: ns1.a.test 192.0.2.1\nnserver: 192.0.2.2 ns2.a.test\nend\n",
         {QStringLiteral("ns1.a.test"), QStringLiteral("ns2.a.test")}},
        {"no label", u"Domain: a.test\n", {}},
    };
    for (const NameServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameServers(q(c.reply)), c.expected);
    }
}

TEST_F(WhoisFieldExtractorTest, NameServersFromFlattenedRdap)
{
    const QString rdap =
        QStringLiteral("RDAP: https://rdap.example.test/domain/a.test\n\nldhName: a.test\n\n"
                       "nameservers:objectClassName: nameserver\nnameservers:ldhName: NS1.A.TEST\n"
                       "nameservers:objectClassName: nameserver\nnameservers:ldhName: 192.0.2.1\n"
                       "nameservers:objectClassName: nameserver\nnameservers:ldhName: ns3.a.test\n"
                       "nameservers:objectClassName: nameserver\nnameservers:ldhName: ns4.a.test\n"
                       "nameservers:objectClassName: nameserver\nnameservers:ldhName: ns5.a.test\n"
                       "status: active\n");
    EXPECT_EQ(nameServers(rdap),
              (QStringList{QStringLiteral("NS1.A.TEST"), QStringLiteral("192.0.2.1"),
                           QStringLiteral("ns3.a.test"), QStringLiteral("ns4.a.test"),
                           QStringLiteral("ns5.a.test")}));

    // Without the object class line the name loses full stops and spaces.
    const QString bare =
        QStringLiteral("RDAP: https://rdap.a.test/domain/a.test\n\nnameservers:ldhName: "
                       "ns1.a.test.\nstatus: active\n");
    EXPECT_EQ(nameServers(bare), QStringList{QStringLiteral("ns1.a.test")});

    // The count returned is the size of the whole list and not the number of names added: one
    // entry was there before, the reply adds one, and the result is 2.
    QStringList appended{QStringLiteral("kept")};
    EXPECT_EQ(extractor.ExtractNameServers(WhoisReply(bare), server, appended), 2);
}

TEST_F(WhoisFieldExtractorTest, PhoneFromTheValueOrFromTheAdministrativeBlock)
{
    const QString key = q(WhoisTokenKeys::kAdminPhoneToken);
    // The label and its value share a line here, so the number is read directly after the token.
    const WhoisReply whole(QStringLiteral("Admin Phone: +1.5555551234\nend\n"));
    EXPECT_EQ(extractor.ExtractWhoisPhone(whole, server, key, 433, 420),
              QStringLiteral("+1.5555551234"));

    // No "Admin Phone" label here, so the number has to come from the lines under the
    // administrative heading. Only the phone word is returned and "ext 2" is dropped.
    const WhoisReply withExtension(QStringLiteral(
        "Administrative Contact:\n  Jane Doe\n  Tel: +1.5555551234 ext 2\n\nTechnical Contact:\n"));
    EXPECT_EQ(extractor.ExtractWhoisPhone(withExtension, server, key, 433, 420),
              QStringLiteral("+1.5555551234"));
    // Comparing with QString() accepts an empty string as well as a null one.
    EXPECT_EQ(
        extractor.ExtractWhoisPhone(WhoisReply(QStringLiteral("nothing\n")), server, key, 433, 420),
        QString());
}

TEST_F(WhoisFieldExtractorTest, EmailFromTheValueOrTheBlock)
{
    const QString key = q(WhoisTokenKeys::kTechEmailToken);
    EXPECT_EQ(extractor.ExtractWhoisEmail(
                  WhoisReply(QStringLiteral("Tech Email: tech@a.test\nx\n")), server, key, 422),
              QStringLiteral("tech@a.test"));
    // Without a "Tech Email" label the address is found in the contact block, and the angle
    // brackets around it are removed.
    EXPECT_EQ(extractor.ExtractWhoisEmail(
                  WhoisReply(QStringLiteral("Technical Contact:\n  Joe\n  <joe@a.test>\n\nx\n")),
                  server, key, 422),
              QStringLiteral("joe@a.test"));
    // A word that starts with @ is a handle and not an address, so the search goes on to the next
    // word.
    EXPECT_EQ(FirstEmailWord(u"@handle a@b.test"), QStringLiteral("a@b.test"));
    EXPECT_EQ(FirstEmailWord(u"@handle only"), QString());
}

TEST_F(WhoisFieldExtractorTest, StatusesAreCleanedSortedAndUnique)
{
    QString result;
    // The three links differ in scheme and in the www prefix, and all of them have to go before
    // duplicates can be recognised. The transfer status comes first in the reply but second in the
    // result, which shows the sorting.
    const WhoisReply reply(QStringLiteral(
        "Domain Name: a.test\n"
        "Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited\n"
        "Domain Status: clientDeleteProhibited https://www.icann.org/epp#clientDeleteProhibited\n"
        "Domain Status: clientTransferProhibited "
        "http://www.icann.org/epp#clientTransferProhibited\n"
        "end\n"));
    EXPECT_EQ(extractor.ExtractWhoisStatus(reply, server, result),
              QStringLiteral("clientDeleteProhibited,clientTransferProhibited"));
    EXPECT_EQ(result, QStringLiteral("clientDeleteProhibited,clientTransferProhibited"));

    // Nine statuses are written from si down to sa. The result holds eight, and the missing one is
    // sa, the last in the reply although the first in the alphabet. So the limit of eight applies
    // in the order of the reply, and sorting comes after it.
    QString nine;
    QString lines = QStringLiteral("x\n");
    for (char c = 'i'; c >= 'a'; --c)
        lines += QStringLiteral("Domain Status: s%1\n").arg(QLatin1Char(c));
    lines += QStringLiteral("end\n");
    EXPECT_EQ(extractor.ExtractWhoisStatus(WhoisReply(lines), server, nine),
              QStringLiteral("sb,sc,sd,se,sf,sg,sh,si"));

    QString single;
    EXPECT_EQ(extractor.ExtractWhoisStatus(WhoisReply(QStringLiteral("x\nStatus: ok\nend\n")),
                                           server, single),
              QStringLiteral("ok"));
}

TEST_F(WhoisFieldExtractorTest, StatusLinksAreCut)
{
    // The status is changed in place: the link goes, then the dash, the spaces and the parentheses
    // left around the word.
    QString status = QStringLiteral("(clientHold) - https://www.icann.org/epp#clientHold");
    StripEppStatusLinks(status);
    EXPECT_EQ(status, QStringLiteral("clientHold"));
    status = QStringLiteral("\tok\r\n");
    StripEppStatusLinks(status);
    EXPECT_EQ(status, QStringLiteral("ok"));
}

TEST_F(WhoisFieldExtractorTest, OwnerHandleIsReplacedOnlyForTheHandleRegistrar)
{
    // The first line of the reply is what marks the registrar whose owner field holds only a
    // handle in brackets. For it the owner is read from the contact lines further down and cut
    // before the mail address. One of the two spaces in front of the address stays, hence the
    // trailing space in the expected text.
    const QString handleReply = QStringLiteral(
        "Moniker Whois Server\nRegistrant [ABC123]\n\n   Jane Doe  jane@a.test\n   Street\n"
        "Administrative Contact\n");
    EXPECT_EQ(extractor.ExtractWhoisOwner(WhoisReply(handleReply), server),
              QStringLiteral("Jane Doe "));

    // Without that first line the bracketed value is returned as it is.
    const QString other = QStringLiteral("Registrant: [ABC123]\nend\n");
    EXPECT_EQ(extractor.ExtractWhoisOwner(WhoisReply(other), server), QStringLiteral("[ABC123]"));
    EXPECT_EQ(extractor.ExtractWhoisOwner(
                  WhoisReply(QStringLiteral("Registrant Name: Jane Doe\nx\n")), server),
              QStringLiteral("Jane Doe"));
}

TEST_F(WhoisFieldExtractorTest, CleanupMarkersCutOnlyWhenEnoughRemains)
{
    // The markers are stored in the section named after the server, so they apply to this server
    // alone. The extractor already exists at this point and still sees them.
    store->writeString(server, q(WhoisServerKeys::kCleanupToken1), QStringLiteral("BANNER END"));
    store->writeString(server, q(WhoisServerKeys::kCleanupToken2),
                       QStringLiteral(">>> Last update"));
    // Exactly 256 characters must survive for both cuts to be made; the next block repeats the
    // test with one fewer.
    const QString body(256, QLatin1Char('b'));

    QString text = QStringLiteral("banner BANNER END\n") + body +
                   QStringLiteral("\n>>> Last update <<<\nlegal");
    EXPECT_EQ(extractor.ApplyCleanupTokens(text, server), body);
    EXPECT_EQ(text, body);

    // After the tail cut 18 + 255 = 273 characters are left, which is enough. Cutting the head as
    // well would leave a body of 255, so the banner stays.
    const QString shortBody(255, QLatin1Char('b'));
    QString shortText =
        QStringLiteral("banner BANNER END\n") + shortBody + QStringLiteral("\n>>> Last update");
    // The tail cut leaves enough, the head cut would not.
    EXPECT_EQ(extractor.ApplyCleanupTokens(shortText, server),
              QStringLiteral("banner BANNER END\n") + shortBody);

    QString empty;
    EXPECT_EQ(extractor.ApplyCleanupTokens(empty, server), QString());
    // The text is trimmed even when the server has no markers.
    QString untouched = QStringLiteral("  no markers  ");
    EXPECT_EQ(extractor.ApplyCleanupTokens(untouched, QStringLiteral("other.test")),
              QStringLiteral("no markers"));
}

TEST(WhoisWords, PickHostsAndPhones)
{
    EXPECT_EQ(FirstHostNameWord(u"ns1.example.test 192.0.2.1"), QStringLiteral("ns1.example.test"));
    EXPECT_EQ(FirstHostNameWord(u"192.0.2.1 ns1.example.test"), QStringLiteral("ns1.example.test"));
    EXPECT_EQ(FirstHostNameWord(u"\t 192.0.2.1\r\n"), QString());
    EXPECT_EQ(FirstHostNameWord(u"nodots here"), QString());
    // 999 is too large for an IPv4 part, yet the four-part word is still passed over as an
    // address. 1.2.3 has three parts and counts as a host name.
    EXPECT_EQ(FirstHostNameWord(u"999.1.1.1 1.2.3 "), QStringLiteral("1.2.3"));
    EXPECT_EQ(FirstPhoneWord(u"Tel: +1.5555551234 ext 2"), QStringLiteral("+1.5555551234"));
    // A number that starts with a parenthesis is not taken, while a label in front and a comma
    // behind, as in the next line, are cut off.
    EXPECT_EQ(FirstPhoneWord(u"(555)5551234"), QString());
    EXPECT_EQ(FirstPhoneWord(u"fax:+44.2071234567,"), QStringLiteral("+44.2071234567"));
}

} // namespace
