/*
 * Imports legacy record files into a domain table and checks the rows, SIDs, categories and
 * messages that result. The bytes come from KqzWriter, are cut or given a false count where a test
 * needs damage, and go to a temporary file whose path is passed to the import. Messages are caught
 * by the fake prompter instead of being shown, and since they contain the path, the expected texts
 * are built from the same path. The damage tests use a new table for each input, so rows and SIDs
 * of one cannot affect the next.
 */
#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTestSupport.h"
#include "domaindata/KqzWriter.h"
#include "domaindata/LegacyRecordImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace Col = DomainTableColumns;
using Table = CDomainManagerData;

// Leaves the other fields at their defaults: empty texts, zero values, no categories and dates
// with the null status. A test can then set one field and know that nothing else influences the
// result.
KqzRecord recordOf(const QString& domain)
{
    KqzRecord r;
    r.texts[0] = domain;
    return r;
}

/// A record with every field filled, each with a text of its own.
KqzRecord fullRecord(const QString& domain)
{
    KqzRecord r;
    for (int i = 0; i < 10; ++i)
        r.texts[static_cast<size_t>(i)] = QStringLiteral("T%1").arg(i + 1);
    r.texts[0] = domain;
    // Year, month and day all move with the index, so a date in the wrong column cannot match:
    // index 0 is 10 January 2021 and index 4 is 14 May 2025.
    for (int i = 0; i < 6; ++i)
        r.dates[static_cast<size_t>(i)] = KqzDate::valid(OleDateTime(2021 + i, 1 + i, 10 + i, 12));
    for (int i = 0; i < 8; ++i)
        r.nameServersAndNotes[static_cast<size_t>(i)] = QStringLiteral("N%1").arg(i + 1);
    r.registrarWhois = QStringLiteral("Registrar whois text");
    r.values = {1, 2, 3, 4};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 11; ++k)
            r.contacts[static_cast<size_t>(c)][static_cast<size_t>(k)] =
                QStringLiteral("C%1K%2").arg(c + 1).arg(k + 1);
    // The double space and the lower-case "mine" are deliberate: they test how category names are
    // matched against headings and against a list that already holds "Mine".
    r.categories = {QStringLiteral("Best  Ones"), QStringLiteral("mine")};
    return r;
}

class LegacyImport : public ::testing::Test
{
protected:
    // Numbers the files so that a test can write several without overwriting one. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value. The QFile closes on
    // return, so the bytes are on disk before the import opens the path.
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("records%1.kqz").arg(m_files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : fakes.prompter.messages)
            out << m.text;
        return out;
    }

    // Declared before the table, so the fakes are in place when the table is built and outlive it.
    ScopedUiFakes fakes;
    Table t;

private:
    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(LegacyImport, EveryFieldReachesItsColumn)
{
    // Takes row 0, which is why the imported record is looked for in row 1.
    addNames(t, {QStringLiteral("old.com")});
    t.categories() = {QStringLiteral("Mine")};
    KqzRecord full = fullRecord(QStringLiteral("full.com"));
    // Both special characters exist in Windows-1252, so they survive the single-byte form only if
    // the reader decodes with that code page.
    full.contacts[0][1] = QStringLiteral("Caf\u00e9 \u20ac Owner");
    full.singleByte = true;
    const QString path = write(KqzWriter(1).record(full).bytes());
    // Read before the import, because the new row must take exactly this SID and move the counter
    // on by one.
    const quint32 next = t.nextSid();

    ASSERT_EQ(t.ImportLegacyFile(path, true), 1);
    EXPECT_TRUE(messages().isEmpty());
    const int row = 1;
    // The number in each text is its one-based place in its group, so "T5" under Registrar means
    // texts[4], and "C2K11" is the last text of the second contact.
    const std::pair<QString, QString> texts[] = {
        {Col::Domain, QStringLiteral("full.com")},
        {Col::Id, QStringLiteral("T2")},
        {Col::Ip, QStringLiteral("T3")},
        {Col::Registrar, QStringLiteral("T5")},
        {Col::WhoisServer, QStringLiteral("T6")},
        {Col::Status, QStringLiteral("T7")},
        {Col::Availability, QStringLiteral("T8")},
        {Col::NameServer(1), QStringLiteral("N1")},
        {Col::NameServer(4), QStringLiteral("N4")},
        {Col::NotesA, QStringLiteral("N5")},
        {Col::NotesD, QStringLiteral("N8")},
        {Col::RegistrarWhois, QStringLiteral("Registrar whois text")},
        {Col::Owner, QStringLiteral("Caf\u00e9 \u20ac Owner")},
        {Col::AdminEmail, QStringLiteral("C2K11")},
        {Col::TechEmail, QStringLiteral("C3K11")},
        {Col::BillingEmail, QStringLiteral("C4K11")},
    };
    for (const auto& [column, text] : texts)
        EXPECT_EQ(t.GetString(row, column), text) << column.toStdString();
    // The number is the index into the record's dates, from which the loop below rebuilds the date
    // that fullRecord stored.
    const std::pair<QString, int> dates[] = {
        {Col::CreatedOn, 0},      {Col::RegistrarExpiry, 1}, {Col::LastUpdate, 2},
        {Col::RegistryExpiry, 3}, {Col::Lookedup, 4},
    };
    for (const auto& [column, d] : dates) {
        const OleVariant v = t.GetValue(row, column);
        EXPECT_EQ(v.vt(), VT_DATE) << column.toStdString();
        EXPECT_EQ(v.dateValue(), OleDateTime(2021 + d, 1 + d, 10 + d, 12)) << column.toStdString();
    }
    EXPECT_EQ(t.GetValue(row, Col::SID).intValue(), static_cast<qint32>(next));
    EXPECT_EQ(t.nextSid(), next + 1);
    EXPECT_EQ(t.viewSids().back(), next);
    // The heading has the double space reduced to one, while the category list keeps the name as
    // the file spells it. "mine" sets the existing [Mine] column and adds no second entry.
    EXPECT_EQ(t.GetValue(row, QStringLiteral("[Best Ones]")).byteValue(), 1);
    EXPECT_EQ(t.GetValue(row, QStringLiteral("[Mine]")).byteValue(), 1);
    EXPECT_EQ(t.categories(), (QStringList{QStringLiteral("Mine"), QStringLiteral("Best  Ones")}));
    expectInvariants(t);
}

TEST_F(LegacyImport, WithoutCategoriesTheListIsLeftAlone)
{
    const QString path = write(KqzWriter(1).record(fullRecord(QStringLiteral("a.com"))).bytes());
    // A counter value that must not be used: the first row of an empty table gets SID 1, not 57.
    t.setNextSid(57);
    EXPECT_EQ(t.ImportLegacyFile(path, false), 1);
    EXPECT_EQ(t.GetValue(0, Col::SID).intValue(), 1); // an empty table starts at 1
    EXPECT_LT(t.FindHeading(QStringLiteral("[Best Ones]")), 0);
    EXPECT_EQ(t.categories(), QStringList());
}

TEST_F(LegacyImport, PresentDomainsAreSkippedByExactName)
{
    addNames(t, {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
    KqzWriter same(3);
    for (const char* name : {"a.com", "b.com", "c.com"})
        same.record(recordOf(QString::fromLatin1(name)));
    EXPECT_EQ(t.ImportLegacyFile(write(same.bytes()), false), 0);
    EXPECT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(t.GetHeadingCount(), 2);

    // Two of three are added: "A.com" differs from "a.com" by case and counts as new, while the
    // second "d.com" repeats a row that this same import has just added.
    KqzWriter other(3);
    for (const char* name : {"A.com", "d.com", "d.com"})
        other.record(recordOf(QString::fromLatin1(name)));
    EXPECT_EQ(t.ImportLegacyFile(write(other.bytes()), false), 2);
    EXPECT_EQ(domainsOf(t).mid(3), (QStringList{QStringLiteral("A.com"), QStringLiteral("d.com")}));
    EXPECT_EQ(t.viewSids(), (std::vector<quint32>{1, 2, 3, 4, 5}));
    expectInvariants(t);
}

TEST_F(LegacyImport, OnlyUsableDatesAreStored)
{
    struct Case
    {
        const char* what;
        KqzDate date;
        bool stored;
    };
    // The three cases with a non-zero status carry a usable day, so the status alone rejects them.
    // The last four have status 0, so there the day number alone decides.
    const Case cases[] = {
        {"valid", KqzDate::valid(OleDateTime(2030, 5, 6)), true},
        {"invalid status", {1, OleDateTime(2030, 5, 6).dayNumber()}, false},
        {"null status", {2, OleDateTime(2030, 5, 6).dayNumber()}, false},
        {"unknown status", {7, OleDateTime(2030, 5, 6).dayNumber()}, false},
        {"year 1970", KqzDate::valid(OleDateTime(1970, 12, 31)), false},
        {"NaN", {0, std::numeric_limits<double>::quiet_NaN()}, false},
        {"infinity", {0, std::numeric_limits<double>::infinity()}, false},
        {"out of range", {0, 1e12}, false},
    };
    KqzWriter file(static_cast<quint32>(std::size(cases)));
    for (const Case& c : cases) {
        // The case text serves as the domain, which keeps the names distinct; a repeated name
        // would be skipped and the row numbers would no longer match the cases.
        KqzRecord r = recordOf(QString::fromLatin1(c.what));
        r.dates[3] = c.date;
        // Shows that a rejected date costs only its own cell: the record is still added with its
        // other fields, and the records after it are read from the right place.
        r.texts[6] = QStringLiteral("ok");
        file.record(r);
    }
    EXPECT_EQ(t.ImportLegacyFile(write(file.bytes()), false), static_cast<int>(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(t.GetValue(i, Col::RegistryExpiry).vt() == VT_DATE, cases[i].stored);
        EXPECT_EQ(t.GetString(i, Col::Status), QStringLiteral("ok"));
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LegacyImport, DamagedFilesKeepTheRecordsReadBefore)
{
    const QByteArray one = KqzWriter(1).record(recordOf(QStringLiteral("a.com"))).bytes();
    // The count is removed with mid(4), leaving the two records alone: the first names its class,
    // the second refers back to it with 0x8001.
    const QByteArray two = KqzWriter(1)
                               .record(recordOf(QStringLiteral("a.com")))
                               .record(recordOf(QStringLiteral("b.com")))
                               .bytes()
                               .mid(4);
    // Puts any count before the records, so that it can disagree with what follows.
    auto withCount = [](quint32 count, const QByteArray& body) {
        return Bytes().dw(count).raw(body).data();
    };
    KqzRecord cut = recordOf(QStringLiteral("b.com"));
    cut.texts[6] = QStringLiteral("status before the end");
    const QByteArray cutSecond =
        KqzWriter(3).record(recordOf(QStringLiteral("a.com"))).record(cut).bytes();
    // Cut inside the second record's first name server: what follows it is
    // eight empty texts of four bytes, four values, 44 empty contact texts
    // and the category count.
    const qsizetype cutAt = cutSecond.size() - (8 * 4 + 4 + 4 * 4 + 44 * 4 + 4) + 2;
    KqzRecord longList = recordOf(QStringLiteral("b.com"));
    // No names follow this count, so the next record starts right behind it. Reading "c.com"
    // correctly proves that the importer did not try to consume 70000 names.
    longList.categoryCount = 70000;
    KqzRecord after = recordOf(QStringLiteral("c.com"));
    after.categories = {QStringLiteral("Kept")};

    const QString end = QStringLiteral("Attempted to access %1 past its end.");
    const QString badFormat = QStringLiteral("%1 has a bad format.");
    const QString unexpected = QStringLiteral("%1 contained an unexpected object.");
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QStringList added;
        QStringList messages;
    };
    // Where a record is cut, two messages are due: one for the cut record and one for the missing
    // third. Where the data stops between records there is one, even for the count 0xFFFFFFFF, so
    // the import must give up at the first missing record. The zero tag differs from the other
    // damage: it discards the good records before it, and without a message.
    const Case cases[] = {
        {"ends after two of three records",
         withCount(3, two),
         {QStringLiteral("a.com"), QStringLiteral("b.com")},
         {end}},
        {"ends inside the second of three",
         cutSecond.left(cutAt),
         {QStringLiteral("a.com"), QStringLiteral("b.com")},
         {end, end}},
        {"an empty record drops the list", Bytes().raw(withCount(3, two)).w(0).data(), {}, {}},
        {"a count of 70000 names reads as none",
         KqzWriter(2).record(longList).record(after).bytes(),
         {QStringLiteral("b.com"), QStringLiteral("c.com")},
         {}},
        {"another class",
         KqzWriter(1).record(recordOf(QStringLiteral("x.com")), "CDomainDatX").bytes(),
         {},
         {unexpected}},
        {"a reference to no class",
         Bytes().raw(withCount(2, one.mid(4))).w(0x8002).data(),
         {QStringLiteral("a.com")},
         {badFormat}},
        {"a repeat of an earlier record",
         Bytes().raw(withCount(2, one.mid(4))).w(0x0001).data(),
         {QStringLiteral("a.com")},
         {badFormat}},
        {"another schema reads alike",
         KqzWriter(1).record(recordOf(QStringLiteral("s.com")), "CDomainData", 7).bytes(),
         {QStringLiteral("s.com")},
         {}},
        {"no count", QByteArray("\x01\x00", 2), {}, {end}},
        {"a huge count", withCount(0xFFFFFFFF, one.mid(4)), {QStringLiteral("a.com")}, {end}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fakes live as long as the test, so messages of the previous case would otherwise be
        // counted again.
        fakes.prompter.messages.clear();
        Table u;
        const QString path = write(c.bytes);
        EXPECT_EQ(u.ImportLegacyFile(path, true), c.added.size());
        EXPECT_EQ(domainsOf(u), c.added);
        QStringList expected;
        for (const QString& m : c.messages)
            expected << m.arg(path);
        EXPECT_EQ(messages(), expected);
        expectInvariants(u);
    }
}

TEST_F(LegacyImport, TheCutRecordKeepsTheFieldsReadBeforeTheEnd)
{
    KqzRecord cut = recordOf(QStringLiteral("b.com"));
    cut.texts[6] = QStringLiteral("status before the end");
    cut.nameServersAndNotes[0] = QStringLiteral("ns1.example");
    const QByteArray bytes =
        KqzWriter(3).record(recordOf(QStringLiteral("a.com"))).record(cut).bytes();
    // Cut one byte into the second name server, which is followed by six
    // more empty texts of four bytes, the whois text, four values, 44 empty
    // contact texts and the category count.
    const qsizetype keep = bytes.size() - (7 * 4 + 4 + 4 * 4 + 44 * 4 + 4) + 1;
    // 228 bytes follow the first name server, and one of them is kept. The cut record still counts
    // as added, hence 2.
    EXPECT_EQ(t.ImportLegacyFile(write(bytes.left(keep)), false), 2);
    EXPECT_EQ(messages().size(), 2); // the cut record, then the third one
    EXPECT_EQ(t.GetString(1, Col::Status), QStringLiteral("status before the end"));
    EXPECT_EQ(t.GetString(1, Col::NameServer(1)), QStringLiteral("ns1.example"));
    // The half-read text is left empty rather than filled with a fragment.
    EXPECT_EQ(t.GetString(1, Col::NameServer(2)), QString());
}

TEST_F(LegacyImport, EveryTruncationImportsSafely)
{
    KqzRecord second = fullRecord(QStringLiteral("second.com"));
    // One record of each text form, so the cuts fall inside both UTF-16 and single-byte texts.
    second.singleByte = true;
    const QByteArray bytes =
        KqzWriter(2).record(fullRecord(QStringLiteral("first.com"))).record(second).bytes();
    const QString end = QStringLiteral("Attempted to access %1 past its end.");
    // A class name cut short is an unknown class.
    const QString unexpected = QStringLiteral("%1 contained an unexpected object.");
    // The upper bound is included on purpose: the last pass imports the whole file and must add
    // both records without a message, which shows that the input itself is sound.
    for (qsizetype length = 0; length <= bytes.size(); ++length) {
        SCOPED_TRACE(length);
        fakes.prompter.messages.clear();
        Table u;
        const QString path = write(bytes.left(length));
        const int added = u.ImportLegacyFile(path, true);
        EXPECT_LE(added, 2);
        // The returned number must agree with the rows really added, wherever the cut falls.
        EXPECT_EQ(u.GetRowCount(), added);
        for (const QString& m : messages())
            EXPECT_TRUE(m == end.arg(path) || m == unexpected.arg(path)) << m.toStdString();
        // At most the cut block and the next record's tag; a cut in the
        // contacts or the category count is silent.
        EXPECT_LE(messages().size(), 2);
        if (length == bytes.size()) {
            EXPECT_EQ(added, 2);
            EXPECT_TRUE(messages().isEmpty());
        }
        expectInvariants(u);
    }
}

TEST_F(LegacyImport, AnUnopenableFileAddsNothingQuietly)
{
    EXPECT_EQ(t.ImportLegacyFile(QStringLiteral("/nonexistent/records.kqz"), true), 0);
    EXPECT_TRUE(messages().isEmpty());
    // The callback hands out SIDs, so a counter still at 5 shows that none was taken for a file
    // that could not be opened.
    quint32 next = 5;
    EXPECT_EQ(ImportLegacyRecords(QStringLiteral("/nonexistent/records.kqz"), t, nullptr,
                                  [&next] { return next++; }),
              0);
    EXPECT_EQ(next, 5u);
}

} // namespace
