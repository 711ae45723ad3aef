/*
 * Tests the finder list, whose entries are plain strings: either a bare domain name or twelve
 * fields joined by a separator. WithNames fills a list through the batch calls, and WithEntries
 * writes a file and loads it, which is how looked-up entries with chosen statuses and times get
 * in. ApplyLookupResult turns a bare entry into a full one, with FixedReader standing in for the
 * parsing of replies. The tests then read entries back as texts, dates, sort orders, file bytes
 * and clipboard content.
 */
#include "DocumentTestSupport.h"

#include "domaindata/CDomainFinderData.h"
#include "domaindata/FinderReplyReader.h"
#include "foundation/DateHelpers.h"
#include "support/TestFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>

#include <gtest/gtest.h>

namespace {

/// Whois parsing with fixed answers.
class FixedReader final : public FinderReplyReader
{
public:
    QString searchToken(const QString&) const override { return token; }
    bool isRegistered(const QString&, const QString&, const QString&) const override
    {
        return registered;
    }
    QStringList nameServers(const QString&, const QString&) const override { return servers; }
    // Answers just the two keys a test can preset; other keys get an empty string, as if the reply
    // lacked them.
    QString extractField(const QString&, const QString&, const QString& key) const override
    {
        if (key == QLatin1String("Registrar Token"))
            return registrar;
        if (key == QLatin1String("Expiry Date Token"))
            return expiry;
        return QString();
    }
    QString dateOrder(const QString&) const override { return QStringLiteral("mmdd"); }
    // The reply passes through untouched, so a change seen in the stored text was made by the
    // finder list itself.
    QString cleanReply(const QString&, const QString& reply) const override { return reply; }

    QString token = QStringLiteral("No match");
    bool registered = true;
    QStringList servers;
    QString registrar;
    QString expiry;
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CDomainFinderData WithNames(const QStringList& names)
{
    CDomainFinderData finder;
    finder.AddDomainBatched(QString(), CDomainFinderData::BeginBatch);
    for (const QString& name : names)
        finder.AddDomainBatched(name, CDomainFinderData::AddOne);
    finder.AddDomainBatched(QString(), CDomainFinderData::EndBatch);
    return finder;
}

/// A looked-up entry with the given status and Lookedup seconds.
QString Entry(const QString& name, const QString& status, const QString& lookedup)
{
    // The order of the fields is the stored format. Name, status, lookup time, server and raw
    // reply take places 0 to 4, the name servers 8 and 9, and the registrar 11. A shift here would
    // make the tests read the wrong field.
    return QStringList{name,
                       status,
                       lookedup,
                       QStringLiteral("whois.example"),
                       QString(),
                       QStringLiteral("0"),
                       QStringLiteral("0"),
                       QStringLiteral("0"),
                       QStringLiteral("-"),
                       QStringLiteral("-"),
                       QStringLiteral("-"),
                       QString()}
        .join(CDomainFinderData::Separator());
}

CDomainFinderData WithEntries(const QStringList& entries)
{
    QTemporaryDir dir;
    CDomainFinderData finder;
    // Entries go in through the file, as a project open brings them.
    QFile file(dir.filePath(QStringLiteral("f.bin")));
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and so does not
    // compile in a function that returns one.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(4, '\0');
    // The file starts with a four-byte count, low byte first. Only that byte is set, which limits
    // this helper to 255 entries.
    bytes[0] = static_cast<char>(entries.size());
    for (const QString& e : entries) {
        bytes += QByteArray("\xff\xfe\xff", 3);
        // One length byte is enough while an entry stays below 255 characters; the value FF would
        // announce the longer form.
        bytes += static_cast<char>(e.size());
        bytes += QByteArray(reinterpret_cast<const char*>(e.utf16()), e.size() * 2);
    }
    file.write(bytes);
    file.close();
    EXPECT_TRUE(finder.LoadFromFile(file.fileName()));
    return finder;
}

} // namespace

TEST(CDomainFinderData, BatchAppendsNewNamesOnceWithoutRegardToCase)
{
    CDomainFinderData finder = WithNames({QStringLiteral("a.com"), QStringLiteral("b.com")});
    finder.AddDomainBatched(QString(), CDomainFinderData::BeginBatch);
    EXPECT_FALSE(finder.AddDomainBatched(QStringLiteral("A.COM"), CDomainFinderData::AddOne));
    EXPECT_TRUE(finder.AddDomainBatched(QStringLiteral("c.com"), CDomainFinderData::AddOne));
    EXPECT_FALSE(finder.AddDomainBatched(QStringLiteral("c.com"), CDomainFinderData::AddOne));
    // Ending the batch returns false even though c.com went in, so additions are reported by the
    // single add calls.
    EXPECT_FALSE(finder.AddDomainBatched(QString(), CDomainFinderData::EndBatch));
    EXPECT_EQ(finder.entries(), (QStringList{QStringLiteral("a.com"), QStringLiteral("b.com"),
                                             QStringLiteral("c.com")}));
}

TEST(CDomainFinderData, FieldTextsOfBareAndLookedUpEntries)
{
    ScopedUiFakes ui;
    CDomainFinderData finder =
        WithEntries({QStringLiteral("a.com"),
                     Entry(QStringLiteral("b.net"), QStringLiteral("NA"), QStringLiteral("0"))});
    struct Case
    {
        int index;
        const char* field;
        QString expected;
    };
    // The # field is the index plus one. Field names match in any case. A bare entry has no
    // status, a lookup time of 0 shows as a dash, and an unknown field or an index outside the
    // list gives an empty text instead of failing.
    const Case cases[] = {
        {0, "Domain", QStringLiteral("a.com")},
        {0, "status", QString()},
        {0, "#", QStringLiteral("1")},
        {1, "#", QStringLiteral("2")},
        {1, "STATUS", QStringLiteral("NA")},
        {1, "Lookedup", QStringLiteral("-")},
        {1, "NS1", QStringLiteral("-")},
        {1, "Registrar", QString()},
        {1, "Nonsense", QString()},
        {2, "Domain", QString()},
        {-1, "#", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " at " + std::to_string(c.index));
        EXPECT_EQ(finder.GetFieldTextAt(c.index, QLatin1String(c.field)), c.expected);
    }
    EXPECT_EQ(finder.GetFieldText(QStringLiteral("b.net"), QStringLiteral("Status")),
              QStringLiteral("NA"));
    EXPECT_TRUE(finder.GetFieldDate(QStringLiteral("a.com"), QStringLiteral("Lookedup")).isNull());
    EXPECT_TRUE(finder.GetFieldDate(QStringLiteral("b.net"), QStringLiteral("Status")).isNull());

    const QStringList names = {QStringLiteral("Status"), QStringLiteral("Lookedup"),
                               QStringLiteral("IP")};
    QStringList texts;
    // The count of 2 leaves IP out. With false the call reports the same number but fills nothing;
    // with true it fills the texts.
    EXPECT_EQ(finder.GetFieldTexts(QStringLiteral("b.net"), names, 2, false, texts), 2);
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_EQ(finder.GetFieldTexts(QStringLiteral("b.net"), names, 2, true, texts), 2);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("NA"), QStringLiteral("-")}));
    std::array<OleDateTime, 3> dates;
    dates.fill(OleDateTime::invalid());
    EXPECT_EQ(finder.GetFieldDates(QStringLiteral("b.net"), names, 3, true, dates), 3);
    EXPECT_TRUE(dates[0].isNull());
    // The same stored 0 that shows as a dash in text form reads here as the start of the epoch, so
    // a date caller has to treat it separately.
    EXPECT_EQ(dates[1].toQDateTime(), QDateTime::fromSecsSinceEpoch(0));
    EXPECT_TRUE(dates[2].isNull());
}

TEST(CDomainFinderData, StoresLookupResults)
{
    ScopedUiFakes ui;
    struct Case
    {
        const char* name;
        QString reply;
        QString server;
        QString token;
        bool registered;
        QString status;
        QString ip;
        QString whoisServer;
    };
    // A reply from the server DNS settles the entry by itself: the address comes out of the
    // brackets, and the empty token does no harm. For the others, the reader's registered answer
    // chooses between NA and Available. Without a search token the status is Setup Error, even
    // though the reply says there is no match.
    const Case cases[] = {
        {"resolves", QStringLiteral("x.com resolves to an IP Address [192.0.2.7] ok"),
         QStringLiteral("DNS"), QString(), false, QStringLiteral("NA [Resolves]"),
         QStringLiteral("192.0.2.7"), QStringLiteral("-")},
        {"registered", QStringLiteral("Domain Name: X.COM"), QStringLiteral("whois.example"),
         QStringLiteral("No match"), true, QStringLiteral("NA"), QStringLiteral("-"),
         QStringLiteral("whois.example")},
        {"available", QStringLiteral("No match for X.COM"), QStringLiteral("whois.example"),
         QStringLiteral("No match"), false, QStringLiteral("Available"), QStringLiteral("-"),
         QStringLiteral("whois.example")},
        {"no search token", QStringLiteral("No match for X.COM"), QStringLiteral("whois.example"),
         QString(), false, QStringLiteral("Setup Error"), QStringLiteral("-"),
         QStringLiteral("whois.example")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With w.com in front, x.com sits at index 1, and that index is what ApplyLookupResult
        // returns.
        CDomainFinderData finder = WithNames({QStringLiteral("w.com"), QStringLiteral("x.com")});
        FixedReader reader;
        reader.token = c.token;
        reader.registered = c.registered;
        EXPECT_EQ(finder.ApplyLookupResult(QStringLiteral("x.com"), c.reply, c.server, reader), 1);
        EXPECT_EQ(finder.GetFieldTextAt(1, QStringLiteral("Status")), c.status);
        EXPECT_EQ(finder.GetFieldTextAt(1, QStringLiteral("IP")), c.ip);
        EXPECT_EQ(finder.GetFieldTextAt(1, QStringLiteral("Whois Server")), c.whoisServer);
        // The bare name has grown to the full set of fields, whichever status it got.
        EXPECT_EQ(finder.entries().at(1).split(CDomainFinderData::Separator()).size(), 12);
    }
}

TEST(CDomainFinderData, LookupResultFieldsAndSeparatorSafety)
{
    ScopedUiFakes ui;
    CDomainFinderData finder = WithNames({QStringLiteral("x.com")});
    FixedReader reader;
    reader.servers = {QStringLiteral("ns1.example"), QStringLiteral("ns2.example"),
                      QStringLiteral("ns3.example")};
    reader.registrar = QStringLiteral("Registrar;;;Inc");
    reader.expiry = QStringLiteral("2027-03-04");
    const QString reply = QStringLiteral("a;b;;;c\nline two");
    ASSERT_EQ(finder.ApplyLookupResult(QStringLiteral("x.com"), reply,
                                       QStringLiteral("whois.example"), reader),
              0);
    const QStringList fields = finder.entries().at(0).split(CDomainFinderData::Separator());
    ASSERT_EQ(fields.size(), 12);
    // Semicolons in the reply and the registrar would be taken for field borders, so each becomes
    // one space: a;b;;;c is stored as a b, three spaces, c. The split above therefore still finds
    // twelve fields.
    EXPECT_EQ(fields.at(4), QStringLiteral("a b   c\nline two"));
    // The line feed is stored as it came and widened to CR LF only when the text is read.
    EXPECT_EQ(finder.GetFieldTextAt(0, QStringLiteral("Raw Whois")),
              QStringLiteral("a b   c\r\nline two"));
    EXPECT_EQ(fields.at(8), QStringLiteral("ns1.example"));
    EXPECT_EQ(fields.at(9), QStringLiteral("ns2.example"));
    EXPECT_EQ(fields.at(11), QStringLiteral("Registrar   Inc"));
    EXPECT_EQ(finder.GetFieldDateAt(0, QStringLiteral("Expiry Date")).date(), QDate(2027, 3, 4));
    EXPECT_EQ(fields.at(6), QStringLiteral("0"));
    // The lookup time comes from the faked clock, which makes it exact to compare.
    EXPECT_EQ(finder.GetFieldDateAt(0, QStringLiteral("Lookedup")).toQDateTime(),
              ui.clock.local.toQDateTime());
    EXPECT_EQ(finder.GetFieldTextAt(0, QStringLiteral("Lookedup")), FormatDateTime(ui.clock.local));

    // A result for a name that is not in the list gives -1 and must not add the name.
    EXPECT_EQ(finder.ApplyLookupResult(QStringLiteral("y.com"), reply, QString(), reader), -1);
    EXPECT_EQ(finder.GetSize(), 1);
}

TEST(CDomainFinderData, SortsByField)
{
    const QString bare = QStringLiteral("m.com");
    const QString a1000 =
        Entry(QStringLiteral("a.com"), QStringLiteral("NA"), QStringLiteral("1000"));
    const QString z999 =
        Entry(QStringLiteral("Z.com"), QStringLiteral("Available"), QStringLiteral("999"));
    struct Case
    {
        const char* field;
        bool ascending;
        QStringList expected;
    };
    // The entries go in as bare, a1000, z999. Lookup times compare as numbers: 999 comes before
    // 1000, though as text it would come after. Domain ignores case, so Z.com follows m.com. The
    // bare entry has no status and still sorts after the others when ascending. Raw Whois, empty
    // in all three, and an unknown field leave the order as it was.
    const Case cases[] = {
        {"Status", true, {z999, a1000, bare}},   {"Status", false, {bare, a1000, z999}},
        {"lookedup", true, {bare, z999, a1000}}, {"Lookedup", false, {a1000, z999, bare}},
        {"Domain", true, {a1000, bare, z999}},   {"Raw Whois", true, {bare, a1000, z999}},
        {"Nonsense", true, {bare, a1000, z999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.ascending ? " up" : " down"));
        CDomainFinderData finder = WithEntries({bare, a1000, z999});
        finder.SortByField(QLatin1String(c.field), c.ascending);
        EXPECT_EQ(finder.entries(), c.expected);
    }
}

TEST(CDomainFinderData, NeedsLookupByAge)
{
    ScopedUiFakes ui;
    const qint64 now = CDomainFinderData::SecondsFromLocal(ui.clock.local);
    // Ages are set against the faked clock. With a limit of 10 minutes, which is 600 seconds, an
    // age of 60 is not due and one of 3600 is; a limit of 0 makes even the fresh entry due. An
    // entry without a lookup time is due, but a name missing from the list is not.
    CDomainFinderData finder = WithEntries(
        {QStringLiteral("bare.com"),
         Entry(QStringLiteral("fresh.com"), QStringLiteral("NA"), QString::number(now - 60)),
         Entry(QStringLiteral("old.com"), QStringLiteral("NA"), QString::number(now - 3600)),
         Entry(QStringLiteral("never.com"), QStringLiteral("NA"), QStringLiteral("0"))});
    struct Case
    {
        const char* domain;
        int minutes;
        bool due;
    };
    const Case cases[] = {
        {"absent.com", 10, false}, {"bare.com", 10, true}, {"fresh.com", 10, false},
        {"fresh.com", 0, true},    {"old.com", 10, true},  {"never.com", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        EXPECT_EQ(finder.NeedsLookup(QLatin1String(c.domain), c.minutes), c.due);
    }
}

TEST(CDomainFinderData, FileGoldenBytesAndRoundTrip)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    CDomainFinderData none;
    ASSERT_TRUE(none.SaveToFile(empty));
    // An empty list is just its four-byte count.
    EXPECT_EQ(ReadAll(empty), QByteArray(4, '\0'));
    EXPECT_TRUE(none.LoadFromFile(empty));
    EXPECT_EQ(none.GetSize(), 0);

    CDomainFinderData two;
    ASSERT_TRUE(two.LoadFromFile(DocumentFixture("domainfinder-two.bin")));
    ASSERT_EQ(two.GetSize(), 2);
    EXPECT_EQ(two.GetFieldTextAt(1, QStringLiteral("Status")), QStringLiteral("Available"));
    // The current domain belongs to the running list, not to the file, so setting it must leave
    // the saved bytes equal to the fixture.
    two.SetCurrentDomain(QStringLiteral("a.com"));
    const QString copy = dir.filePath(QStringLiteral("copy.bin"));
    ASSERT_TRUE(two.SaveToFile(copy));
    EXPECT_EQ(ReadAll(copy), ReadAll(DocumentFixture("domainfinder-two.bin")));
}

TEST(CDomainFinderData, FileFailures)
{
    QTemporaryDir dir;
    CDomainFinderData finder = WithNames({QStringLiteral("keep.com")});
    EXPECT_FALSE(finder.LoadFromFile(dir.filePath(QStringLiteral("missing.bin"))));
    // A file that cannot be opened leaves the old entries alone.
    EXPECT_EQ(finder.GetSize(), 1);

    // A file cut inside the second entry keeps the first.
    const QByteArray full = ReadAll(DocumentFixture("domainfinder-two.bin"));
    const QString cut = dir.filePath(QStringLiteral("cut.bin"));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Ten bytes are five UTF-16 characters, so the second entry ends before its stated length. The
    // load still succeeds, replaces keep.com and drops the incomplete entry.
    file.write(full.left(full.size() - 10));
    file.close();
    EXPECT_TRUE(finder.LoadFromFile(cut));
    EXPECT_EQ(finder.entries(), QStringList{QStringLiteral("a.com")});

    QString why;
    EXPECT_FALSE(finder.SaveToFile(dir.filePath(QStringLiteral("no/such/folder.bin")), &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(CDomainFinderData, AvailableEntriesCopiedAndDeleted)
{
    ScopedUiFakes ui;
    CDomainFinderData finder = WithEntries(
        {Entry(QStringLiteral("a.com"), QStringLiteral("Available"), QStringLiteral("1")),
         Entry(QStringLiteral("b.com"), QStringLiteral("NA"), QStringLiteral("1")),
         QStringLiteral("c.com"),
         Entry(QStringLiteral("d.com"), QStringLiteral("available"), QStringLiteral("1"))});
    EXPECT_TRUE(finder.CopyAvailableNames());
    // Status is compared without regard to case, so d.com counts too. Each name ends with CR LF,
    // including the last.
    EXPECT_EQ(ui.clipboard.content, QStringLiteral("a.com\r\nd.com\r\n"));
    EXPECT_EQ(finder.DeleteAvailableEntries(), 2);
    EXPECT_EQ(finder.GetSize(), 2);
    ui.clipboard.content.clear();
    // With no available entry left, the call fails and puts nothing on the clipboard.
    EXPECT_FALSE(finder.CopyAvailableNames());
    EXPECT_TRUE(ui.clipboard.content.isEmpty());

    // The list is now b.com and c.com. The result counts the three indexes passed in, but index 5
    // is outside the list and the repeated 0 must not take c.com as well.
    EXPECT_EQ(finder.DeleteEntries({0, 5, 0}), 3);
    EXPECT_EQ(finder.entries(), QStringList{QStringLiteral("c.com")});
}
