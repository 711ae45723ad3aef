// Replies stored into a domain's row: which columns a registry and a
// registrar reply write, failed lookups, write protection, date order
// learning, and the raw texts read back.

#include "WhoisResultFixture.h"

#include "domaindata/CEventAlertArray.h"
#include "lookup/RdapFlattener.h"
#include "lookup/WhoisServerSettings.h"
#include "platform/RegistryProfile.h"

namespace Col = DomainTableColumns;

namespace {

// Registry and registrar sample of the same domain, google.com, as paths that sample() takes; most
// tests below start from the first one.
const char* kWhoisRowStoreRegistryReply = "whois.verisign-grs.com/com/status_registered.txt";
const char* kWhoisRowStoreRegistrarReply = "whois.markmonitor.com/com/status_registered.txt";

using WhoisRowStoreTest = WhoisResultFixture;

// The last argument of StoreWhoisText is the kind of reply, 1 for a registry and 2 for a
// registrar. A registry reply starts the row afresh, and a registrar reply is laid over it.
TEST_F(WhoisRowStoreTest, RegistrarValuesWinAndRegistryValuesStayWhereTheRegistrarHasNone)
{
    const int row = addDomain("google.com");
    // Leftovers of an earlier state, planted in places the registry reply has no value for;
    // storing it has to clear all three.
    table.SetString(row, Col::NameServer(6), QStringLiteral("old6.example"));
    table.SetDate(row, Col::RegistrarExpiry, OleDateTime(2019, 1, 1));
    table.SetByte(row, Col::Edited, 1);

    // The result is 0 once the reply was dealt with, a recorded failure included, and -1 when the
    // row was refused.
    ASSERT_EQ(store.StoreWhoisText(row, sample(kWhoisRowStoreRegistryReply), QString(), 1), 0);
    EXPECT_EQ(cell(row, Col::Registrar), QStringLiteral("MarkMonitor Inc"));
    EXPECT_EQ(cell(row, Col::WhoisServer), QStringLiteral("whois.verisign-grs.com"));
    EXPECT_EQ(cell(row, Col::Availability), QStringLiteral("NA"));
    EXPECT_EQ(date(row, Col::RegistryExpiry).date(), QDate(2020, 9, 14));
    EXPECT_EQ(date(row, Col::RegistryCreated).date(), QDate(1997, 9, 15));
    EXPECT_TRUE(table.GetValue(row, Col::RegistrarExpiry).isEmpty());
    EXPECT_EQ(cell(row, Col::NameServer(4)), QStringLiteral("NS4.GOOGLE.COM"));
    EXPECT_EQ(cell(row, Col::NameServer(6)), QString()); // emptied beyond the list
    EXPECT_EQ(cell(row, Col::RegistrantEmail), QString());
    EXPECT_EQ(table.GetValue(row, Col::Edited).byteValue(), 0);
    EXPECT_EQ(date(row, Col::Lookedup), fakes.clock.local);
    const QString registryStatus = cell(row, Col::Status);
    EXPECT_TRUE(registryStatus.contains(QStringLiteral("serverDeleteProhibited")));

    // Planted again between the two replies: the registrar reply must leave this slot alone, where
    // the registry reply above emptied it.
    table.SetString(row, Col::NameServer(6), QStringLiteral("kept6.example"));
    // Without this step both replies would carry the same time, and the later Lookedup check could
    // not tell whether the second reply wrote it.
    fakes.clock.advanceMinutes(1);
    ASSERT_EQ(store.StoreWhoisText(row, sample(kWhoisRowStoreRegistrarReply), QString(), 2), 0);
    EXPECT_EQ(cell(row, Col::Registrar), QStringLiteral("MarkMonitor, Inc"));
    EXPECT_EQ(cell(row, Col::WhoisServer), QStringLiteral("whois.markmonitor.com"));
    EXPECT_EQ(cell(row, Col::RegistrantEmail), QStringLiteral("dns-admin@google.com"));
    EXPECT_EQ(cell(row, Col::Organization), QStringLiteral("Google Inc"));
    EXPECT_EQ(date(row, Col::RegistrarExpiry).date(), QDate(2020, 9, 13));
    EXPECT_EQ(date(row, Col::RegistryExpiry).date(), QDate(2020, 9, 14));
    EXPECT_EQ(cell(row, Col::NameServer(6)), QStringLiteral("kept6.example"));
    EXPECT_EQ(cell(row, Col::RegistryWhois), sample(kWhoisRowStoreRegistryReply));
    EXPECT_EQ(date(row, Col::Lookedup), fakes.clock.local);

    // The next registry reply writes every column again.
    ASSERT_EQ(store.StoreWhoisText(row, sample(kWhoisRowStoreRegistryReply), QString(), 1), 0);
    EXPECT_EQ(cell(row, Col::Registrar), QStringLiteral("MarkMonitor Inc"));
    EXPECT_EQ(cell(row, Col::RegistrantEmail), QString());
    EXPECT_EQ(cell(row, Col::Organization), QString());
    EXPECT_TRUE(table.GetValue(row, Col::RegistrarExpiry).isEmpty());
    EXPECT_EQ(cell(row, Col::NameServer(6)), QString());
    // The whole text has to match the first registry result, so nothing merged in from the
    // registrar reply may remain.
    EXPECT_EQ(cell(row, Col::Status), registryStatus);
}

TEST_F(WhoisRowStoreTest, RegistrarStatusIsMergedWithTheStoredOne)
{
    useTestTld();
    const int row = addDomain("example.test");
    table.SetString(row, Col::Status, QStringLiteral("clientTransferProhibited,serverHold"));
    // Empty fields leave their lines out of the reply, which keeps the test to the status. The
    // status given twice appears once, and serverHold stays although this reply does not name it.
    store.StoreWhoisText(
        row,
        SmallReply{.expiry = "", .status = "clientTransferProhibited", .nameServers = ""}.text(),
        {}, 2);
    EXPECT_EQ(cell(row, Col::Status), QStringLiteral("clientTransferProhibited,serverHold"));

    table.SetString(row, Col::Status, QStringLiteral("ok,serverHold"));
    // A status the row does not have yet joins the stored ones; here it comes to stand in front of
    // them.
    store.StoreWhoisText(
        row, SmallReply{.expiry = "", .status = "clientHold", .nameServers = ""}.text(), {}, 2);
    EXPECT_EQ(cell(row, Col::Status), QStringLiteral("clientHold,ok,serverHold"));

    // A registrar reply without a status line must not empty the merged list.
    store.StoreWhoisText(row, SmallReply{.expiry = "", .status = "", .nameServers = ""}.text(), {},
                         2);
    EXPECT_EQ(cell(row, Col::Status), QStringLiteral("clientHold,ok,serverHold"));
}

TEST_F(WhoisRowStoreTest, AvailableRegistryReplyEmptiesBothExpiries)
{
    const int row = addDomain("google.com");
    table.SetDate(row, Col::RegistryExpiry, OleDateTime(2030, 1, 1));
    // The registrar's date is planted too because a registry reply alone has to empty it: a free
    // name has no expiry of either kind.
    table.SetDate(row, Col::RegistrarExpiry, OleDateTime(2030, 1, 1));
    store.StoreWhoisText(row, sample("whois.verisign-grs.com/com/status_available.txt"), {}, 1);
    EXPECT_EQ(cell(row, Col::Availability), QStringLiteral("Available"));
    EXPECT_TRUE(table.GetValue(row, Col::RegistryExpiry).isEmpty());
    EXPECT_TRUE(table.GetValue(row, Col::RegistrarExpiry).isEmpty());
}

TEST_F(WhoisRowStoreTest, RdapExpirationEventBeatsTheTokenAndTheTokenIsTheFallback)
{
    // The server of the TLD is a web address here, which matches the RDAP head line of the replies
    // below.
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("test"),
                                                      QStringLiteral("https://rdap.nic.test/"));
    const int row = addDomain("example.test");
    const QString head = QStringLiteral("RDAP: https://rdap.nic.test/domain/example.test\n\n"
                                        "ldhName: example.test\n");
    // The token's date is the later one and stands before the event in the reply, so neither the
    // first line nor the latest date would give the expected 2030-01-02.
    const QString token = QStringLiteral("Expiration Date: 2031-05-05\n");
    const QString event =
        QStringLiteral("events:eventAction: expiration\nevents:eventDate: 2030-01-02T00:00:00Z\n");

    store.StoreWhoisText(row, head + token + event, {}, 1);
    EXPECT_EQ(date(row, Col::RegistryExpiry).date(), QDate(2030, 1, 2));
    EXPECT_EQ(cell(row, Col::Availability), QStringLiteral("NA"));

    // The same reply without the event: now the token line is the only source and its 2031 date is
    // taken.
    store.StoreWhoisText(row, head + token, {}, 1);
    EXPECT_EQ(date(row, Col::RegistryExpiry).date(), QDate(2031, 5, 5));
}

TEST_F(WhoisRowStoreTest, FlattenedRdapReplyOfARegistry)
{
    const QString base = QStringLiteral("https://rdap.example/");
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("com"), base);
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/whois/rdap/domain-hhgames.com.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines;
    ASSERT_TRUE(RdapFlattener::flatten(file.readAll(), lines));
    // The flattened lines follow the same kind of head line and blank line as the hand-written
    // reply in the test above.
    const QString reply = QStringLiteral("RDAP: ") + base +
                          QStringLiteral("domain/hhgames.com\n\n") + lines.join(u'\n') + u'\n';
    const int row = addDomain("hhgames.com");
    ASSERT_EQ(store.StoreWhoisText(row, reply, {}, 1), 0);
    EXPECT_EQ(cell(row, Col::Availability), QStringLiteral("NA"));
    EXPECT_EQ(cell(row, Col::Registrar), QStringLiteral("Sea Wasp, LLC"));
    EXPECT_EQ(date(row, Col::RegistryExpiry).date(), QDate(2026, 7, 4));
    EXPECT_EQ(date(row, Col::CreatedOn).date(), QDate(2002, 7, 4));
    EXPECT_EQ(date(row, Col::LastUpdate).date(), QDate(2025, 4, 16));
    EXPECT_EQ(cell(row, Col::NameServer(4)).toUpper(), QStringLiteral("NS4.FABULOUS.COM"));
    // The cell holds the configured base address, not the full one in the head line that ends in
    // domain/hhgames.com.
    EXPECT_EQ(cell(row, Col::WhoisServer), base);
}

TEST_F(WhoisRowStoreTest, WriteProtectedRowIsLeftExactlyAsItWas)
{
    const int row = addDomain("google.com");
    table.SetString(row, Col::WriteProtect, QStringLiteral("YES"));
    table.SetString(row, Col::Registrar, QStringLiteral("Before"));
    // Copied after the protection and the registrar are set, so both belong to the state that must
    // survive. The headings are counted as well, because a refused reply must not add columns
    // either.
    const CGenericDataRow before = table.row(row);
    const int headings = table.GetHeadingCount();

    EXPECT_EQ(store.StoreWhoisText(row, sample(kWhoisRowStoreRegistryReply), {}, 1), -1);
    EXPECT_EQ(table.GetHeadingCount(), headings);
    // An ASSERT, since the loop below reads both rows by the same cell numbers and needs them to
    // be equally long.
    ASSERT_EQ(table.row(row).GetCount(), before.GetCount());
    for (int c = 0; c < before.GetCount(); ++c)
        EXPECT_EQ(table.row(row).GetCell(c), before.GetCell(c)) << c;
}

TEST_F(WhoisRowStoreTest, OnlyKindsOneAndTwoAndRowsOfTheTableAreStored)
{
    const int row = addDomain("google.com");
    EXPECT_EQ(store.StoreWhoisText(row, sample(kWhoisRowStoreRegistryReply), {}, 3), -1);
    // The table has one row, so -1 and row + 1 are the nearest numbers outside it on either side.
    EXPECT_EQ(store.StoreWhoisText(-1, sample(kWhoisRowStoreRegistryReply), {}, 1), -1);
    EXPECT_EQ(store.StoreWhoisText(row + 1, sample(kWhoisRowStoreRegistryReply), {}, 1), -1);
    // Checks the row itself, so that a refused kind cannot have left its text behind while
    // returning -1.
    EXPECT_EQ(cell(row, Col::RegistryWhois), QString());
}

// One good reply sets the baseline, then five bad replies and one reported failure must change
// nothing but the failure columns.
TEST_F(WhoisRowStoreTest, FailedLookupKeepsTheValuesAndRaisesNoAlert)
{
    const int row = addDomain("google.com");
    const QString good = sample(kWhoisRowStoreRegistryReply);
    store.StoreWhoisText(row, good, {}, 1);
    const OleDateTime lookedUp = date(row, Col::Lookedup);
    const QString registrar = cell(row, Col::Registrar);
    const OleDateTime expiry = date(row, Col::RegistryExpiry);

    // Failure texts, an empty reply, and replies that are no whois replies.
    const struct
    {
        // The text handed to the store; the field after it is what the LookupFailure cell must
        // show. Known failure texts are shown as they are, while an empty or foreign reply gets a
        // message of its own.
        QString reply;
        QString failure;
    } cases[] = {
        {QStringLiteral("Lookup Failed"), QStringLiteral("Lookup Failed")},
        {QString(), QStringLiteral("The server sent an empty reply")},
        {QStringLiteral("Unable to do whois lookup because the whois server is not known or not "
                        "configured."),
         QStringLiteral("Unable to do whois lookup because the whois server is not known or not "
                        "configured.")},
        {QStringLiteral("<html><body>502 Bad Gateway</body></html>\r\n"),
         QStringLiteral("The reply holds no whois data")},
        {QStringLiteral("% This is a garbage line\r\n%% and another one\r\n"),
         QStringLiteral("The reply holds no whois data")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        // Each case gets its own time, so LookupFailedAt has to be written anew every time and
        // cannot be mistaken for the Lookedup of the good reply.
        fakes.clock.advanceMinutes(5);
        EXPECT_EQ(store.StoreWhoisText(row, c.reply, {}, 1), 0);
        EXPECT_EQ(cell(row, Col::LookupFailure), c.failure);
        EXPECT_EQ(date(row, Col::LookupFailedAt), fakes.clock.local);
        EXPECT_EQ(cell(row, Col::RegistryWhois), good);
        // Not looked up: the domain is due again once its retry delay is over.
        EXPECT_EQ(date(row, Col::Lookedup), lookedUp);
        EXPECT_EQ(cell(row, Col::Registrar), registrar);
        EXPECT_EQ(cell(row, Col::Availability), QStringLiteral("NA"));
        EXPECT_EQ(date(row, Col::RegistryExpiry), expiry);
        EXPECT_EQ(cell(row, Col::NameServer(1)), QStringLiteral("NS1.GOOGLE.COM"));
    }
    // A failure of kind 2 gets a prefix in the same cell, which tells it apart from a registry
    // failure.
    EXPECT_EQ(store.StoreWhoisFailure(row, QStringLiteral("No reply"), 2), 0);
    EXPECT_EQ(cell(row, Col::LookupFailure), QStringLiteral("Registrar whois: No reply"));
    EXPECT_EQ(table.alerts().count(), 0);

    // The next good reply is compared with the last good one, not with the
    // failures, and clears the failure.
    QString renewed = good;
    // Only the expiry is changed, from 2020 to 2029, so the single alert must name the expiry and
    // must not name the registrar.
    renewed.replace(QStringLiteral("2020-09-14T04:00:00Z"), QStringLiteral("2029-06-30T04:00:00Z"));
    store.StoreWhoisText(row, renewed, {}, 1);
    EXPECT_EQ(cell(row, Col::LookupFailure), QString());
    EXPECT_EQ(date(row, Col::Lookedup), fakes.clock.local);
    ASSERT_EQ(table.alerts().count(), 1);
    EXPECT_TRUE(table.alerts().at(0).GetText().contains(QStringLiteral("Expiry Different")));
    EXPECT_FALSE(table.alerts().at(0).GetText().contains(QStringLiteral("Registrars Different")));
    EXPECT_FALSE(changeLogBytes().isEmpty());
}

TEST_F(WhoisRowStoreTest, NameServersFromDnsChecksAreNotTouched)
{
    // With this setting on, name servers come from DNS checks, and a whois reply may neither
    // replace the first one nor add others.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Find Name Servers on DNS Check"),
                    1);
    const int row = addDomain("google.com");
    table.SetString(row, Col::NameServer(1), QStringLiteral("ns.from-dns.example"));
    store.StoreWhoisText(row, sample(kWhoisRowStoreRegistryReply), {}, 1);
    EXPECT_EQ(cell(row, Col::NameServer(1)), QStringLiteral("ns.from-dns.example"));
    // The second name server's column is not even created: -1 means there is no such heading.
    EXPECT_EQ(table.FindHeading(Col::NameServer(2)), -1);
}

TEST_F(WhoisRowStoreTest, ServerLearnsItsDayMonthOrderFromTheFirstDateThatSettlesIt)
{
    useTestTld();
    const QString server = QStringLiteral("whois.nic.test");
    const int row = addDomain("example.test");
    // Reads the same token store as the reader, so it sees what storing a reply has learnt.
    WhoisServerSettings settings(WhoisTokenSettings::current()->store());
    ASSERT_EQ(settings.GetServerDateFormat(server), QString());

    // There is no month 25, so this date can only be day first, and the order is saved for the
    // server as ddmm.
    store.StoreWhoisText(row, SmallReply{.expiry = "25/03/2026"}.text(), {}, 1);
    EXPECT_EQ(date(row, Col::RegistryExpiry).date(), QDate(2026, 3, 25));
    EXPECT_EQ(settings.GetServerDateFormat(server), QStringLiteral("ddmm"));

    // 04/05/2026 fits both orders; with the order learnt above it becomes 4 May and not 5 April.
    // This reply therefore has to come second.
    store.StoreWhoisText(row, SmallReply{.expiry = "04/05/2026"}.text(), {}, 1);
    EXPECT_EQ(date(row, Col::RegistryExpiry).date(), QDate(2026, 5, 4));
}

TEST_F(WhoisRowStoreTest, RegistrarReplyWithoutReferralIsReadByTheApiProfileMarker)
{
    useTestTld();
    const int row = addDomain("example.test");
    // No registry reply was stored, so there is no referral to name the server; the marker at the
    // end of the text supplies whois.api.example.
    const QString apiText = QStringLiteral("Domain: example.test\nRegistrar: Api Registrar\n") +
                            WhoisRowStore::ApiProfileMarker(QStringLiteral("whois.api.example"));
    store.StoreWhoisText(row, apiText, {}, 2);
    EXPECT_EQ(cell(row, Col::WhoisServer), QStringLiteral("whois.api.example"));
    EXPECT_EQ(cell(row, Col::Registrar), QStringLiteral("Api Registrar"));
}

TEST_F(WhoisRowStoreTest, RawTextsAreReadBackByKind)
{
    useTestTld();
    const int row = addDomain("example.test");
    table.SetString(row, Col::RegistrarWhois, QStringLiteral("registrar text"));
    struct Case
    {
        int kind;
        const char* expected;
    };
    // With only the registrar text present, kind 0 returns it without a separator, kind 1 stays
    // empty and kind 4 falls back to it. A kind such as 7 gives an empty text.
    const Case onlyRegistrar[] = {{0, "registrar text"}, {1, ""},
                                  {2, "registrar text"}, {3, "registrar text"},
                                  {4, "registrar text"}, {7, ""}};
    for (const Case& c : onlyRegistrar)
        EXPECT_EQ(store.GetRowRawWhois(row, c.kind, false), QLatin1String(c.expected)) << c.kind;

    table.SetString(row, Col::RegistryWhois, QStringLiteral("registry text"));
    // With both texts, kind 0 joins them with the registry first and a dashed line between. Kinds
    // 3 and 4, which gave the same text above, now differ: 3 returns the registrar's and 4 the
    // registry's.
    const Case both[] = {{0, "registry text\r\n\r\n------\r\n\r\nregistrar text"},
                         {3, "registrar text"},
                         {4, "registry text"}};
    for (const Case& c : both)
        EXPECT_EQ(store.GetRowRawWhois(row, c.kind, false), QLatin1String(c.expected)) << c.kind;
    // This call finds the row by domain name; a name that is not in the table gives an empty text,
    // as the next check shows.
    EXPECT_EQ(store.GetRawWhoisText(QStringLiteral("example.test"), 1, false),
              QStringLiteral("registry text"));
    EXPECT_EQ(store.GetRawWhoisText(QStringLiteral("absent.test"), 1, false), QString());
}

} // namespace
