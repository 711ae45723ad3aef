// Real whois and RDAP replies written by registries and registrars (see
// tests/data/whois/SOURCE.md), read with the built-in token lists and the
// built-in server settings, as a fresh installation reads them.

#include "foundation/DateParser.h"
#include "lookup/BuiltInTokenList.h"
#include "lookup/LookupWhoisReader.h"
#include "lookup/RdapFlattener.h"
#include "lookup/WhoisAvailability.h"
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisReferral.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisTokenLanguage.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "ParamTestName.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// KESTRAVA_TEST_DATA must be a string literal supplied by the build, because it is joined to
// "/whois/" at compile time. The trailing slash matters twice: sample paths are appended directly,
// and the directory walk cuts kDataRoot.size() characters to get back to a relative path. Without
// the slash those paths would start with one, and serverOf would return an empty server name.
const QString kDataRoot = QStringLiteral(KESTRAVA_TEST_DATA "/whois/");
// Flattened RDAP replies are asked of this base address.
const QString kRdapServer = QStringLiteral("https://rdap.example/");

/// The reply as the parser gets it: a whois reply as received, an RDAP
/// reply flattened as the RDAP transport does.
QString readSample(const QString& relativePath)
{
    QFile file(kDataRoot + relativePath);
    // EXPECT rather than ASSERT, since ASSERT macros only work in functions returning void. When
    // the file does not open, the failure is recorded with its path and the function goes on with
    // no bytes, so the caller's own checks then fail or pass on an empty reply.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath.toStdString();
    const QByteArray bytes = file.readAll();
    // The extension alone decides the route. Anything not ending in .json is decoded as UTF-8,
    // where invalid bytes turn into replacement characters instead of stopping the read.
    if (!relativePath.endsWith(u".json"))
        return QString::fromUtf8(bytes);
    // flatten fills this list and reports success separately, so a failed flattening is recorded
    // and the text is still built from whatever lines are there.
    QStringList lines;
    EXPECT_TRUE(RdapFlattener::flatten(bytes, lines));
    // The flattened text starts with an "RDAP: " line holding the request address, then a blank
    // line, then the flattened lines, each ended by a line feed. The requested name is "x" for
    // every sample, so a domain name seen in a result comes from the reply itself and not from
    // this header.
    return QStringLiteral("RDAP: ") + kRdapServer + QStringLiteral("domain/x\n\n") +
           lines.join(u'\n') + u'\n';
}

/// The server that answered: the first folder of the sample's path.
QString serverOf(const QString& relativePath)
{
    // For example, "whois.nic.fr/fr/status_registered.txt" gives "whois.nic.fr", while
    // "rdap/domain-afnic.fr.json" gives kRdapServer. The result is the name under which the
    // parsers and the date setting look up the server, so sample folders must be named exactly
    // like the servers.
    const QString folder = relativePath.section(u'/', 0, 0);
    return folder == u"rdap" ? kRdapServer : folder;
}

// Turns a token key constant into the QString the extractor takes. The constant must end with a
// null character, because no length is passed.
QString key(const char16_t* k)
{
    return QString::fromUtf16(k);
}

/// A fresh profile with the parsers over it.
struct Fixture
{
    // Members are built in the order written here: the store needs a path from the profile, the
    // settings need the store, and the three parsers need the settings. Moving one above what it
    // depends on would initialise it from a member that does not exist yet. Destruction runs the
    // other way, so the profile outlasts the members built on it.
    TempProfile profile;
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("company.ini")));
    // The three parsers share this one object over one store, so they work from the same settings.
    // date() and registrar() below use the same store and settings for the same reason.
    std::shared_ptr<WhoisTokenSettings> settings = std::make_shared<WhoisTokenSettings>(store);
    WhoisFieldExtractor extractor{settings};
    WhoisAvailability availability{settings};
    WhoisReferral referral{settings};

    /// The date after the token as yyyymmdd, 0 when none parses.
    int date(const WhoisReply& reply, const QString& server, const char16_t* tokenKey, int list)
    {
        const QString value = extractor.ExtractWhoisField(reply, server, key(tokenKey), list);
        // The hint is looked up under the server name that was used to extract the value, so a
        // date is read with the date setting of the server that sent the reply.
        DateOrderHint hint = WhoisServerSettings(store).GetServerDateFormat(server);
        OleDateTime parsed;
        if (!ParseDate(value, parsed, hint))
            return 0;
        // Packs the date into one decimal number: 2 August 2018 becomes 20180000 + 800 + 2 =
        // 20180802. Any time of day is dropped. The 0 returned above for text that does not parse
        // cannot be mistaken for a real date.
        return parsed.GetYear() * 10000 + parsed.GetMonth() * 100 + parsed.GetDay();
    }

    QString registrar(const WhoisReply& reply, const QString& server)
    {
        // The two formats take different routes. A whois reply is asked for the one registrar
        // token; an RDAP reply goes through LookupWhoisReader, which reads the values of a whole
        // row, and only the registrar is kept. The reader is a temporary, and the string is copied
        // out before it is gone.
        if (!reply.isRdap())
            return extractor.ExtractWhoisField(reply, server, key(WhoisTokenKeys::kRegistrarToken),
                                               BuiltInTokenListNumber::kRegistrar);
        return LookupWhoisReader(settings, nullptr)
            .readRowValues(reply.text(), server, false, false)
            .registrar;
    }
};

/// What a registered reply says. 0 or null: a value the built-in lists do
/// not read in that layout (a server setting is the remedy), or one the
/// reply lacks.
struct RegisteredSample
{
    // Relative to kDataRoot. It does three jobs: it locates the file, its first folder names the
    // server, and it becomes the name of the test case.
    const char* path;
    // Written as Fixture::date returns it, yyyymmdd. 0 turns the check off; it does not assert
    // that the date is missing.
    int expiry;
    int created;
    // nullptr turns the check off, whereas u"" would demand an empty result. The same holds for
    // nameServers and status.
    const char16_t* registrar;
    // Joined with commas and no spaces, in the order and letter case the extractor yields. The
    // whois.dns.be row starts with ns4 and ns3, for instance, and some rows are in capitals, so
    // sorting or lowercasing in the extractor would break these rows.
    const char16_t* nameServers;
    // One string as returned, commas included. RDAP rows have spaced words such as "client
    // transfer prohibited", whois rows the wording of the server, such as
    // "clientTransferProhibited" or "connect".
    const char16_t* status;
    // Unlike the other columns this one is compared in every row, so nullptr would not skip the
    // check. u"" states that no registrar server must be found.
    const char16_t* referral;
};

// clang-format off
const RegisteredSample kRegisteredSamples[] = {
    {"rdap/domain-EXAMPLE.COM-rct-valid.json", 0, 0, u"Example Inc.",
     u"NS1.EXAMPLE.COM,NS2.EXAMPLE.COM,NS3.EXAMPLE.COM,NS4.EXAMPLE.COM",
     u"client delete prohibited,client transfer prohibited,client update prohibited,server delete prohibited,server transfer prohibited,server update prohibited",
     u"https://rdap.markmonitor.com/rdap/domain/EXAMPLE.COM"},
    {"rdap/domain-afnic.fr.json", 0, 0, u"Registry Operations",
     u"ns2.nic.fr,ns1.nic.fr,ns3.nic.fr",
     u"active",
     u""},
    {"rdap/domain-example.com-redacted.json", 0, 0, u"Example Registrar Inc.",
     u"ns1.example.com,ns2.example.com",
     u"client transfer prohibited,server delete prohibited,server transfer prohibited,server update prohibited",
     u""},
    {"rdap/domain-example.cz.json", 0, 0, nullptr,
     u"ns2.pipni.cz,ns3.pipni.cz,ns.pipni.cz",
     u"active",
     u""},
    {"rdap/domain-hhgames.com.json", 0, 0, u"Sea Wasp, LLC",
     u"NS1.FABULOUS.COM,NS2.FABULOUS.COM,NS3.FABULOUS.COM,NS4.FABULOUS.COM",
     u"client delete prohibited,client transfer prohibited,client update prohibited",
     u"https://rdap.fabulous.com/rdap/domain/HHGAMES.COM"},
    {"rdap/domain-home.moscow.json", 0, 0, nullptr,
     u"ns1.reg.ru,ns2.reg.ru",
     u"client transfer prohibited",
     u""},
    {"rdap/domain-lemonde.fr.json", 0, 0, u"NAMESHIELD",
     u"ns-cloud-b4.googledomains.com,ns-cloud-b2.googledomains.com,ns-cloud-b3.googledomains.com,ns-cloud-b1.googledomains.com",
     u"server delete prohibited,server recover prohibited,server transfer prohibited,server update prohibited",
     u""},
    {"rdap/domain-microsoft.click.json", 0, 0, u"MarkMonitor Inc.",
     u"ns4-08.azure-dns.info,ns2-08.azure-dns.net,ns3-08.azure-dns.org,ns1-08.azure-dns.com",
     u"client delete prohibited,client transfer prohibited,client update prohibited",
     u""},
    {"rdap/domain-nomeo.com.json", 0, 0, u"Nomeo BV",
     u"ns53.be",
     u"active",
     u""},
    {"tvwhois.verisign-grs.com/tv/status_registered.txt", 20180802, 20020802, u"MARKMONITOR INC",
     u"NS1.GOOGLE.COM,NS2.GOOGLE.COM,NS3.GOOGLE.COM",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited,serverDeleteProhibited,serverTransferProhibited,serverUpdateProhibited",
     u"whois.markmonitor.com"},
    {"whois.afilias.net/info/status_registered.txt", 20140731, 20010731, u"MarkMonitor Inc. (R151-LRMS)",
     u"NS1.GOOGLE.COM,NS2.GOOGLE.COM,NS3.GOOGLE.COM,NS4.GOOGLE.COM",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited",
     u""},
    {"whois.afilias.net/pro/status_registered.txt", 20160908, 20080722, u"MarkMonitor Inc",
     u"NS1.GOOGLE.COM,NS2.GOOGLE.COM",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited",
     u""},
    {"whois.audns.net.au/au/status_registered.txt", 0, 0, u"MarkMonitor Inc",
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     nullptr,
     u""},
    {"whois.biz/biz/status_registered.txt", 20180326, 20020327, u"MarkMonitor, Inc",
     u"ns1.google.com,ns2.google.com,ns4.google.com,ns3.google.com",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited",
     u""},
    {"whois.centralnic.com/uk.com/status_registered.txt", 20150831, 20010831, nullptr,
     u"NS37.EUKDNS.COM,NS38.EUKDNS.COM",
     u"ok",
     u""},
    {"whois.centralnic.com/us.com/status_registered.txt", 20141020, 20031020, nullptr,
     u"NS1.P17.DYNECT.NET,NS2.P17.DYNECT.NET,NS3.P17.DYNECT.NET,NS4.P17.DYNECT.NET",
     u"ok",
     u""},
    {"whois.cira.ca/ca/status_registered.txt", 20150428, 20001003, nullptr,
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     u"registered",
     u""},
    {"whois.cnnic.cn/cn/status_registered.txt", 20170317, 20030317, u"MarkMonitor Inc",
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited,serverDeleteProhibited,serverTransferProhibited,serverUpdateProhibited",
     u""},
    {"whois.denic.de/de/status_registered.txt", 0, 0, nullptr,
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     u"connect",
     u""},
    {"whois.dk-hostmaster.dk/dk/status_registered.txt", 20100331, 19990110, nullptr,
     nullptr,
     u"Active",
     u""},
    {"whois.dns.be/be/status_registered.txt", 0, 20001212, nullptr,
     u"ns4.google.com,ns3.google.com,ns1.google.com,ns2.google.com",
     u"NOT AVAILABLE",
     u""},
    {"whois.dns.pl/pl/status_registered.txt", 20141014, 20020919, nullptr,
     nullptr,
     nullptr,
     u""},
    {"whois.domain-registry.nl/nl/status_registered.txt", 0, 19990527, u"MarkMonitor International LTD",
     nullptr,
     u"active",
     u""},
    {"whois.donuts.co/bike/status_registered.txt", 20180226, 20160226, u"GoDaddy.com, LLC",
     u"ns68.domaincontrol.com,ns67.domaincontrol.com",
     u"clientDeleteProhibited,clientRenewProhibited,clientTransferProhibited,clientUpdateProhibited",
     u""},
    {"whois.educause.edu/edu/status_registered.txt", 20140731, 19990510, nullptr,
     u"NS-1484.AWSDNS-57.ORG,NS-225.AWSDNS-28.COM,NS-1850.AWSDNS-39.CO.UK,NS-629.AWSDNS-14.NET",
     nullptr,
     u""},
    {"whois.enom.com/status_registered.txt", 0, 19971024, u"eNom, Inc",
     u"Dns11.enom.com,Dns12.enom.com,Dns13.enom.com",
     nullptr,
     u""},
    {"whois.eu/eu/status_registered.txt", 0, 0, nullptr,
     u"ns3.google.com,ns4.google.com,ns1.google.com,ns2.google.com",
     nullptr,
     u""},
    {"whois.gandi.net/status_registered.txt", 20230521, 20000223, u"GANDI SAS",
     u"DNS0.GANDI.NET,DNS1.GANDI.NET,DNS2.GANDI.NET,DNS3.GANDI.NET",
     nullptr,
     u"whois.gandi.net"},
    {"whois.godaddy.com/status_registered.txt", 20211101, 19990302, u"GoDaddy.com, LLC",
     u"CNS1.GODADDY.COM,CNS2.GODADDY.COM,CNS3.GODADDY.COM,A11-64.AKAM.NET,A1-245.AKAM.NET,A20-65.AKAM.NET,A6-66.AKAM.NET,A8-67.AKAM.NET,A9-67.AKAM.NET",
     u"clientDeleteProhibited,clientRenewProhibited,clientTransferProhibited,clientUpdateProhibited",
     u"whois.godaddy.com"},
    {"whois.iana.org/arpa/status_registered.txt", 0, 20011110, u"IANA",
     u"A.IP6-SERVERS.ARPA,B.IP6-SERVERS.ARPA,C.IP6-SERVERS.ARPA,D.IP6-SERVERS.ARPA,E.IP6-SERVERS.ARPA,F.IP6-SERVERS.ARPA",
     nullptr,
     u""},
    {"whois.iana.org/int/status_registered.txt", 0, 19970826, u"IANA",
     u"GLOBE.NC3A.NATO.INT,MAX.NRA.NATO.INT,MAXIMA.NRA.NATO.INT,NS.NAMSA.NATO.INT,NS.SACLANTC.NATO.INT,NS1.CS.UCL.AC.UK,NS1.DRENET.DND.CA",
     nullptr,
     u""},
    {"whois.iis.se/se/status_registered.txt", 20141020, 20081020, u"MarkMonitor Inc",
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     u"serverDeleteProhibited,serverTransferProhibited,serverUpdateProhibited",
     u""},
    {"whois.jprs.jp/jp/status_registered.txt", 20140531, 20050530, nullptr,
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     u"Active",
     u""},
    {"whois.jprs.jp/ne.jp/status_registered.txt", 0, 0, nullptr,
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     nullptr,
     u""},
    {"whois.kr/kr/status_registered.txt", 20150302, 20070302, nullptr,
     u"ns1.google.com,ns2.google.com",
     nullptr,
     u""},
    {"whois.markmonitor.com/com/status_registered.txt", 20200913, 19970915, u"MarkMonitor, Inc",
     u"ns1.google.com,ns3.google.com,ns2.google.com,ns4.google.com",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited,serverDeleteProhibited,serverTransferProhibited,serverUpdateProhibited",
     u"whois.markmonitor.com"},
    {"whois.markmonitor.com/status_registered.txt", 20200913, 20021002, u"MarkMonitor, Inc",
     u"ns2.google.com,ns1.google.com,ns3.google.com,ns4.google.com",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited",
     u"whois.markmonitor.com"},
    {"whois.networksolutions.com/status_registered.txt", 20140609, 19970610, u"NETWORK SOLUTIONS, LLC",
     u"NS01.XIF.COM,NS-EAST.CERF.NET,NS-WEST.CERF.NET",
     u"clientTransferProhibited",
     u"whois.networksolutions.com"},
    {"whois.nic.at/at/status_registered.txt", 0, 0, u"AT-DOM",
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     nullptr,
     u""},
    {"whois.nic.ch/ch/status_registered.txt", 0, 0, nullptr,
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     nullptr,
     u""},
    {"whois.nic.co/co/status_registered.txt", 20160425, 20100426, u"CSC CORPORATE DOMAINS",
     u"NS1.P34.DYNECT.NET,NS2.P34.DYNECT.NET,NS3.P34.DYNECT.NET,NS4.P34.DYNECT.NET",
     u"clientTransferProhibited",
     u""},
    {"whois.nic.cz/cz/status_registered.txt", 20140722, 20110518, u"REG-MARKMONITOR",
     u"ns2.google.com,ns4.google.com,ns3.google.com,ns1.google.com",
     nullptr,
     u""},
    {"whois.nic.es/es/status_registered.txt", 20140916, 20030916, nullptr,
     u"ns2.google.com,ns1.google.com",
     nullptr,
     u""},
    {"whois.nic.fr/fr/status_registered.txt", 20171230, 20000727, u"MARKMONITOR Inc",
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     u"ACTIVE",
     u""},
    {"whois.nic.io/io/status_registered.txt", 20200528, 20100528, u"Name.com LLC",
     u"NS2KQZ.NAME.COM,NS1DJS.NAME.COM,NS4BHT.NAME.COM,NS3CKL.NAME.COM",
     u"clientTransferProhibited",
     u"whois.name.com"},
    {"whois.nic.it/it/status_registered.txt", 20140421, 19991210, nullptr,
     nullptr,
     u"ok",
     u""},
    {"whois.nic.me/me/status_registered.txt", 20140613, 20080613, u"MarkMonitor Inc R45-ME",
     u"NS2.GOOGLE.COM,NS1.GOOGLE.COM,NS4.GOOGLE.COM,NS3.GOOGLE.COM",
     u"CLIENT DELETE PROHIBITED,CLIENT TRANSFER PROHIBITED,CLIENT UPDATE PROHIBITED,DELETE PROHIBITED,TRANSFER PROHIBITED,UPDATE PROHIBITED",
     u""},
    {"whois.nic.uk/uk/status_registered.txt", 20150214, 19990214, u"Markmonitor Inc. t/a Markmonitor [Tag = MARKMONITOR]",
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     u"Registered until expiry date",
     u""},
    {"whois.nic.us/us/status_registered.txt", 20140418, 20020419, u"MARKMONITOR, INC",
     u"NS1.GOOGLE.COM,NS2.GOOGLE.COM,NS3.GOOGLE.COM,NS4.GOOGLE.COM",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited",
     u""},
    {"whois.nic.xyz/xyz/status_registered.txt", 20250320, 20140320, u"MarkMonitor, Inc (TLDs)",
     u"NS2.GOOGLE.COM,NS4.GOOGLE.COM,NS3.GOOGLE.COM,NS1.GOOGLE.COM",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited",
     u""},
    {"whois.norid.no/no/status_registered.txt", 0, 20010226, nullptr,
     nullptr,
     nullptr,
     u""},
    {"whois.pir.org/org/status_registered.txt", 20141020, 19981021, u"MarkMonitor Inc. (R37-LROR)",
     u"NS2.GOOGLE.COM,NS1.GOOGLE.COM,NS3.GOOGLE.COM,NS4.GOOGLE.COM",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited",
     u""},
    {"whois.registro.br/br/status_registered.txt", 20180518, 19990518, nullptr,
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     u"published",
     u""},
    {"whois.srs.net.nz/nz/status_registered.txt", 20140217, 19990217, u"MarkMonitor",
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     nullptr,
     u""},
    {"whois.tcinet.ru/ru/status_registered.txt", 20150305, 20040304, u"RU-CENTER-REG-RIPN",
     u"ns1.google.com,ns2.google.com,ns3.google.com,ns4.google.com",
     nullptr,
     u""},
    {"whois.tcinet.ru/su/status_registered.txt", 20101016, 20051016, u"RUCENTER-REG-FID",
     u"ns1073.hostgator.com,ns1074.hostgator.com",
     nullptr,
     u""},
    {"whois.tcinet.ru/xn--p1ai/status_registered.txt", 20111112, 20101112, u"R01-REG-RF",
     u"ns1.redsoft.ru,ns2.redsoft.ru,ns2.r01.ru",
     nullptr,
     u""},
    {"whois.tucows.com/status_registered.txt", 20140906, 19950907, u"TUCOWS, INC",
     u"NS3.TUCOWS.COM,NS1.TUCOWS.COM,NS2.TUCOWS.COM",
     u"clientTransferProhibited,clientUpdateProhibited,serverDeleteProhibited,serverTransferProhibited,serverUpdateProhibited",
     u"whois.tucows.com"},
    {"whois.twnic.net.tw/tw/status_registered.txt", 20111109, 20000829, nullptr,
     nullptr,
     nullptr,
     u""},
    {"whois.verisign-grs.com/com/status_registered.txt", 20200914, 19970915, u"MarkMonitor Inc",
     u"NS1.GOOGLE.COM,NS2.GOOGLE.COM,NS3.GOOGLE.COM,NS4.GOOGLE.COM",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited,serverDeleteProhibited,serverTransferProhibited,serverUpdateProhibited",
     u"whois.markmonitor.com"},
    {"whois.verisign-grs.com/net/status_registered.txt", 20180315, 19990315, u"MarkMonitor Inc",
     u"NS1.GOOGLE.COM,NS2.GOOGLE.COM,NS3.GOOGLE.COM,NS4.GOOGLE.COM",
     u"clientDeleteProhibited,clientTransferProhibited,clientUpdateProhibited,serverDeleteProhibited,serverTransferProhibited,serverUpdateProhibited",
     u"whois.markmonitor.com"},
};
// clang-format on

class RegisteredSamples : public ::testing::TestWithParam<RegisteredSample>
{
};

// Runs once for each row of kRegisteredSamples. The availability is checked first, then the fields
// the row gives a value for, and last the referral. Every check is an EXPECT, so one wrong field
// does not hide the others of the same reply.
TEST_P(RegisteredSamples, GiveTheValuesOfTheReply)
{
    const RegisteredSample& sample = GetParam();
    const QString path = QString::fromLatin1(sample.path);
    const QString server = serverOf(path);
    const WhoisReply reply(readSample(path));
    // A new profile for each row, so nothing stored while reading one reply can affect another,
    // and rows can run alone or in any order.
    Fixture f;

    // Checked beside IsDomainRegistered because "registered" alone proves little: a wording no
    // token fits can read as registered too, as noted at kAvailableWithoutFittingToken.
    EXPECT_TRUE(WhoisAvailability::CanDecideAvailability(reply.text()));
    EXPECT_TRUE(f.availability.IsDomainRegistered(reply.text(), server));
    // The whois.denic.de row has 0 for both dates and nullptr for the registrar, so for it only
    // the name servers, the status and the referral are compared.
    if (sample.expiry) {
        EXPECT_EQ(f.date(reply, server, WhoisTokenKeys::kExpiryDateToken,
                         BuiltInTokenListNumber::kExpiryDate),
                  sample.expiry);
    }
    if (sample.created) {
        EXPECT_EQ(f.date(reply, server, WhoisTokenKeys::kCreatedDateToken,
                         BuiltInTokenListNumber::kCreatedDate),
                  sample.created);
    }
    if (sample.registrar) {
        EXPECT_EQ(f.registrar(reply, server), QString::fromUtf16(sample.registrar));
    }
    // The extractor fills a list. Joining it into one string compares count, order and letter case
    // at once, and a failure prints both lists in full.
    if (sample.nameServers) {
        QStringList list;
        f.extractor.ExtractNameServers(reply, server, list);
        EXPECT_EQ(list.join(u','), QString::fromUtf16(sample.nameServers));
    }
    // ExtractWhoisStatus takes a string to fill and also returns one; the check is on the returned
    // one.
    if (sample.status) {
        QString status;
        EXPECT_EQ(f.extractor.ExtractWhoisStatus(reply, server, status),
                  QString::fromUtf16(sample.status));
    }
    // No guard here. The whois.verisign-grs.com rows expect whois.markmonitor.com, the
    // whois.gandi.net row expects its own name, and the RDAP rows expect either a link to the
    // registrar's RDAP record or nothing.
    EXPECT_EQ(f.referral.GetRegistrarWhoisServer(reply.text(), server),
              QString::fromUtf16(sample.referral));
}

// googletest accepts only letters, digits and underscores in these names and needs each to be
// unique, so a path with its dots and slashes has to be converted first. Two rows whose paths
// convert to the same name would stop the suite from running.
INSTANTIATE_TEST_SUITE_P(WhoisSamples, RegisteredSamples, ::testing::ValuesIn(kRegisteredSamples),
                         [](const auto& info) { return ParamTestName(info.param.path); });

// Registrar servers answer the second lookup; the availability is decided
// from the registry's reply only.
const QStringList kRegistrarServers = {
    QStringLiteral("whois.enom.com"),
    QStringLiteral("whois.gandi.net"),
    QStringLiteral("whois.godaddy.com"),
    QStringLiteral("whois.markmonitor.com"),
    QStringLiteral("whois.networksolutions.com"),
    QStringLiteral("whois.tucows.com"),
};

// Servers whose "not registered" wording in these replies neither the
// built-in server settings nor the built-in phrases know: they read
// "registered" (or "Setup Error") until their search token is set.
const QStringList kAvailableWithoutFittingToken = {
    QStringLiteral("whois.eu/eu/status_available.txt"),
    QStringLiteral("whois.iana.org/arpa/status_available.txt"),
    QStringLiteral("whois.iana.org/int/status_available.txt"),
    QStringLiteral("whois.nic.es/es/status_available.txt"),
};

// Finds its samples by walking the data folder instead of reading a table, so a new .txt reply of
// a registry is judged without a change here. The expected answer comes from the file name alone,
// which makes the naming of samples part of the test.
TEST(WhoisSamples, AvailabilityOfEveryRegistryReply)
{
    // Per server in the order a user meets them: a free name first (which
    // may teach the server its token), then a registered one, then a refusal.
    std::map<QString, QStringList> byServer;
    // Samples lie one or more folders deep, hence the search through subdirectories. The iterator
    // promises no order; the map orders the servers and the sort below orders each server's
    // replies.
    QDirIterator it(kDataRoot, {QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Cuts the root off, leaving a path such as "whois.eu/eu/status_available.txt", the form
        // that readSample, serverOf and kAvailableWithoutFittingToken expect.
        const QString path = it.next().mid(kDataRoot.size());
        if (path.startsWith(u"rdap/") || kRegistrarServers.contains(serverOf(path)))
            continue;
        byServer[serverOf(path)].append(path);
    }
    // Without this floor a missing or misplaced data folder would leave the map empty, and the
    // loops below would have nothing to check. ASSERT ends the test at once in that case.
    ASSERT_GE(byServer.size(), 35u);

    int judged = 0;
    for (auto& [server, paths] : byServer) {
        // Sorts in place, which is why paths is bound by reference. Only the rank counts: a free
        // name gets 0, a registered one 1, and everything else, throttled replies included, 2.
        // Files of equal rank may come in any order, as std::sort is not stable.
        std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
            const auto rank = [](const QString& p) {
                return p.contains(u"status_available")    ? 0
                       : p.contains(u"status_registered") ? 1
                                                          : 2;
            };
            return rank(a) < rank(b);
        });
        // One profile per server, created outside the path loop. What the free name's reply stores
        // is then still there for the later replies of that server but does not reach the next
        // server. Moving this into the inner loop would lose the effect the sort prepares.
        Fixture f;
        for (const QString& path : paths) {
            // Failures in this loop would all point to the same few lines; the trace adds the
            // sample's path to each.
            SCOPED_TRACE(path.toStdString());
            const QString reply = readSample(path);
            const bool decidable = WhoisAvailability::CanDecideAvailability(reply);
            // Called for every reply, even one that cannot be decided, so each sample passes
            // through the same profile in the sorted order.
            const bool registered = f.availability.IsDomainRegistered(reply, server);
            // A refusal may be undecidable, or decidable and registered. The only failing pair is
            // decidable and not registered, which would show a taken name as free.
            if (path.contains(u"response_throttled")) {
                EXPECT_TRUE(!decidable || registered) << "a refusal reads as a free name";
            } else if (path.contains(u"status_registered")) {
                EXPECT_TRUE(decidable);
                EXPECT_TRUE(registered);
            } else if (!kAvailableWithoutFittingToken.contains(path)) {
                // Reached by every name that is neither throttled nor registered, so a sample
                // named in some other way is also judged as a free name. The exceptions in
                // kAvailableWithoutFittingToken are read like the rest but carry no expectation.
                EXPECT_TRUE(decidable);
                EXPECT_FALSE(registered);
            }
            // Counts every reply read, including those exceptions.
            ++judged;
        }
    }
    // Complements the floor on servers: a server that lost all but one of its samples would still
    // count there, but would lower this total.
    EXPECT_GE(judged, 90);
}

TEST(WhoisSamples, AnEmptyRegistrarReplyDecidesNothing)
{
    // The walk above skips this server because it is in kRegistrarServers, so its free-name reply
    // is checked here. CanDecideAvailability is static and looks only at the text, so no Fixture
    // is needed.
    const QString reply = readSample(QStringLiteral("whois.gandi.net/status_available.txt"));
    EXPECT_FALSE(WhoisAvailability::CanDecideAvailability(reply));
}

// Reads the contact fields that kRegisteredSamples has no columns for, from a reply that also has
// a row there.
TEST(WhoisSamples, ContactsOfAFullRegistryReply)
{
    const QString server = QStringLiteral("whois.donuts.co");
    const WhoisReply reply(
        readSample(QStringLiteral("whois.donuts.co/bike/status_registered.txt")));
    Fixture f;
    // Both helpers hold the reply, the server and the fixture by reference and differ only in the
    // extractor method they call. The token key and the list number passed to them must name the
    // same field.
    const auto field = [&](const char16_t* tokenKey, int list) {
        return f.extractor.ExtractWhoisField(reply, server, key(tokenKey), list);
    };
    const auto email = [&](const char16_t* tokenKey, int list) {
        return f.extractor.ExtractWhoisEmail(reply, server, key(tokenKey), list);
    };
    EXPECT_EQ(f.extractor.ExtractWhoisOwner(reply, server), QStringLiteral("Marko Matenda"));
    EXPECT_EQ(field(WhoisTokenKeys::kCountryToken, BuiltInTokenListNumber::kCountry),
              QStringLiteral("HR"));
    // The identifier is expected whole, with the registry's suffix after the hyphen.
    EXPECT_EQ(field(WhoisTokenKeys::kDomainIdToken, BuiltInTokenListNumber::kDomainId),
              QStringLiteral("e25432d5c94440c4a8ca0e5ecbc13904-DONUTS"));
    // This reply has the same address for the registrant, admin and tech contacts, so one constant
    // serves all three checks.
    const QString address = QStringLiteral("marko.matenda@gmail.com");
    EXPECT_EQ(
        email(WhoisTokenKeys::kRegistrantEmailToken, BuiltInTokenListNumber::kRegistrantEmail),
        address);
    EXPECT_EQ(email(WhoisTokenKeys::kAdminEmailToken, BuiltInTokenListNumber::kAdminEmail),
              address);
    EXPECT_EQ(email(WhoisTokenKeys::kTechEmailToken, BuiltInTokenListNumber::kTechEmail), address);
    // The phone lookup takes two list numbers, the one for the admin phone and the one for the
    // admin email. The number is expected as the reply writes it, with the plus sign and the dot
    // after the country code.
    EXPECT_EQ(f.extractor.ExtractWhoisPhone(reply, server, key(WhoisTokenKeys::kAdminPhoneToken),
                                            BuiltInTokenListNumber::kAdminPhone,
                                            BuiltInTokenListNumber::kAdminEmail),
              QStringLiteral("+385.916283632"));
    // The built-in address layouts know "Registrant State:" and "Registrant
    // PostalCode:", not this reply's "State/Province" and "Postal Code".
    EXPECT_EQ(f.extractor.ExtractMultiLineField(reply, server,
                                                key(WhoisTokenKeys::kRegistrantAddressToken),
                                                BuiltInTokenListNumber::kRegistrantAddress),
              QStringLiteral("Ante Starcevica 9\nBjelovar\nHR"));
}

} // namespace
