#include "domaindata/CDomainManagerData.h"
#include "domaindata/CUndoStringArray.h"
#include "domaindata/DomainTestSupport.h"
#include "domaindata/LookupDueTest.h"
#include "domaindata/TldCompare.h"
#include "foundation/TableTestSupport.h"
#include "foundation/VariantDateText.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <stdexcept>

namespace {

namespace Col = DomainTableColumns;
using Table = CDomainManagerData;

TEST(SortView, DirectionsFollowTheColumnSortAndRowsReturnToSidOrder)
{
    TempProfile profile;
    ScopedUiFakes fakes;
    const QStringList rows = latinList({"b-x.org", "a.com", "c-y.net", "z.de", "y.info"});
    struct Case
    {
        const char* column;
        bool flag;
        const char* filter;
        QStringList view;
        // Rows whose SIDs are out of order, with owners mixing numbers and
        // texts that read as numbers.
        bool outOfSidOrder = false;
    };
    const Case cases[] = {
        {"Domain", false, "all domains",
         latinList({"z.de", "y.info", "c-y.net", "b-x.org", "a.com"})},
        {"domain", true, "all domains",
         latinList({"a.com", "b-x.org", "c-y.net", "y.info", "z.de"})},
        {"SID", false, "all domains", rows},
        {"SID", true, "all domains", latinList({"y.info", "z.de", "c-y.net", "a.com", "b-x.org"})},
        {"Domain", true, "hyphenated domains", latinList({"b-x.org", "c-y.net"})},
        // By the label after the last dot, texts descending with the flag clear.
        {"TLD", false, "all domains", latinList({"b-x.org", "c-y.net", "y.info", "z.de", "a.com"})},
        {"tld", true, "all domains", latinList({"a.com", "z.de", "y.info", "c-y.net", "b-x.org"})},
        {"#", true, "all domains", latinList({"a.com", "z.de", "y.info", "c-y.net", "b-x.org"})},
        {"No Such Column", true, "all domains", rows},
        // Numbers and texts in one column go through the row comparison, in
        // which numbers fall and texts rise: the order is where its shell
        // sort's swaps leave the rows.
        {"Owner", true, "all domains", latinList({"a.com", "z.de", "c-y.net", "b-x.org", "y.info"}),
         true},
    };
    // The SIDs each row takes in the out-of-order case, which are the SIDs
    // it was given at first in another order, and its owner.
    const int shuffledSids[] = {4, 1, 5, 2, 3};
    const OleVariant owners[] = {OleVariant::fromString(QStringLiteral("4")),
                                 OleVariant::fromInt(3),
                                 OleVariant::fromString(QStringLiteral("2")),
                                 OleVariant::fromInt(1), OleVariant::fromInt(5)};
    const QStringList bySid = latinList({"a.com", "z.de", "y.info", "b-x.org", "c-y.net"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.flag ? " set" : " clear"));
        Table t;
        addNames(t, rows);
        if (c.outOfSidOrder) {
            for (int r = 0; r < t.GetRowCount(); ++r) {
                ASSERT_TRUE(t.SetValue(r, Col::SID, OleVariant::fromInt(shuffledSids[r])));
                ASSERT_TRUE(t.SetValue(r, Col::Owner, owners[r]));
            }
        }
        t.SetFilter(QString::fromLatin1(c.filter));
        t.Sort(QString::fromLatin1(c.column), c.flag);
        EXPECT_EQ(viewDomainsOf(t), c.view);
        EXPECT_EQ(domainsOf(t), c.outOfSidOrder ? bySid : rows);
        expectInvariants(t);
    }
}

TEST(SortView, HashSortsBySidWhenTheSettingIsOff)
{
    TempProfile profile;
    ScopedUiFakes fakes;
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Sort TLD-Wise on # click"), 0);
    Table t;
    addNames(t, latinList({"b.org", "a.com"}));
    t.Sort(QStringLiteral("#"), true);
    EXPECT_EQ(viewDomainsOf(t), latinList({"a.com", "b.org"})); // SIDs 2, 1
}

/// Sorts `sorted` by TLD as the view does and `byRows` (the same rows) with
/// the row-by-row comparison, and expects the same order.
void expectTldSortAsRowComparison(Table& sorted, Table& byRows, bool flag)
{
    sorted.InvalidateNameIndex();
    sorted.Sort(QStringLiteral("TLD"), flag);
    byRows.CGenericTableData::Sort(flag ? CompareTldReversed : CompareTld,
                                   byRows.FindHeading(Col::Domain));
    std::vector<quint32> expected;
    for (int r = 0; r < byRows.GetRowCount(); ++r)
        expected.push_back(static_cast<quint32>(byRows.GetValue(r, Col::SID).intValue()));
    EXPECT_EQ(sorted.viewSids(), expected);
}

TEST(SortView, TheTldSortGivesTheOrderOfTheRowComparison)
{
    TempProfile profile;
    ScopedUiFakes fakes;
    QRandomGenerator random(3);
    const QStringList labels = latinList({"com", "COM", "net", "org", "de", "Net", ""});
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const bool flag = round % 2 == 1;
        Table sorted;
        Table byRows;
        for (int i = 0; i < 60; ++i) {
            const QString label = labels.at(random.bounded(static_cast<int>(labels.size())));
            const int kind = random.bounded(10);
            for (Table* t : {&sorted, &byRows}) {
                t->AddDomainWithCategory(QStringLiteral("n%1.%2").arg(i).arg(label), QString());
                if (kind == 0) // a number where a name should be
                    t->SetInt(i, Col::Domain, i);
                else if (kind == 1) // no dot at all
                    t->SetString(i, Col::Domain, label);
            }
        }
        expectTldSortAsRowComparison(sorted, byRows, flag);
    }
}

TEST(SortView, TheTldSortOfNamesAloneGivesTheOrderOfTheRowComparison)
{
    // Only texts, so the labels are compared in one order: labels in other
    // cases, beyond ASCII, names without a dot and empty names, in numbers
    // that leave many rows equal.
    TempProfile profile;
    ScopedUiFakes fakes;
    QRandomGenerator random(11);
    const QStringList names = {QStringLiteral("a.com"),      QStringLiteral("b.COM"),
                               QStringLiteral("c.Net"),      QStringLiteral("d.net"),
                               QStringLiteral("e.рф"),       QStringLiteral("f.РФ"),
                               QStringLiteral("g.xn--p1ai"), QStringLiteral("h.de"),
                               QStringLiteral("i.DE"),       QStringLiteral("nodot"),
                               QStringLiteral("x.ÄÖ"),       QStringLiteral("y.äö"),
                               QStringLiteral("trailing."),  QString()};
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "flag set" : "flag clear");
        Table sorted;
        Table byRows;
        for (int i = 0; i < 1500; ++i) {
            const QString name = names.at(random.bounded(static_cast<int>(names.size())));
            for (Table* t : {&sorted, &byRows}) {
                t->AddDomainWithCategory(QStringLiteral("n%1").arg(i), QString());
                t->SetString(i, Col::Domain, name);
            }
        }
        expectTldSortAsRowComparison(sorted, byRows, flag);
    }
}

/// A prompter that looks at the table while the user is being asked.
class WatchingPrompter final : public MessagePrompter
{
public:
    explicit WatchingPrompter(const Table& table) : m_table(table) {}
    MessageAnswer showMessage(const QString&, const QString&, MessageButtons, MessageIcon) override
    {
        return MessageAnswer::Ok;
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override
    {
        ++asked;
        expectInvariants(m_table);
        sidOrderWhileAsked = domainsOf(m_table);
        return answer;
    }
    int asked = 0;
    QStringList sidOrderWhileAsked;
    std::optional<QString> answer;

private:
    const Table& m_table;
};

TEST(SortView, TheFindWordIsAskedBeforeTheRowsAreSorted)
{
    TempProfile profile;
    Table t;
    const QStringList rows = latinList({"webshop.io", "zzshop.com", "other.net", "ashop.org"});
    addNames(t, rows);
    WatchingPrompter prompter(t);
    UiServices::Set set;
    set.prompter = &prompter;
    const UiServices::Set before = UiServices::install(set);

    prompter.answer = QStringLiteral("shop");
    EXPECT_TRUE(t.SetFilter(QStringLiteral("containing word")));
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find"), QString());
    t.Sort(QStringLiteral("Domain"), true);
    EXPECT_EQ(prompter.asked, 2);
    EXPECT_EQ(prompter.sidOrderWhileAsked, rows);
    EXPECT_EQ(viewDomainsOf(t), latinList({"ashop.org", "webshop.io", "zzshop.com"}));

    // No word: nothing moves.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find"), QString());
    prompter.answer.reset();
    t.Sort(QStringLiteral("Domain"), false);
    EXPECT_EQ(viewDomainsOf(t), latinList({"ashop.org", "webshop.io", "zzshop.com"}));
    expectInvariants(t);
    UiServices::install(before);
}

TEST(IsLookupDue, WhenADomainIsDue)
{
    ScopedUiFakes fakes;
    const OleDateTime now = fakes.clock.now();
    Table t;
    addNames(t, latinList({"ten.com", "late.com", "wp.com", "wptext.com", "never.com", "old.com",
                           "failed.com", "wpfailed.com", "justfailed.com", "failedahead.com"}));
    t.SetDate(0, Col::Lookedup, now.addMinutes(-10));
    t.SetDate(1, Col::Lookedup, now.addMinutes(-1441));
    t.SetDate(2, Col::Lookedup, now.addDays(-400));
    t.SetByte(2, Col::WriteProtect, 1);
    t.SetDate(3, Col::Lookedup, now.addDays(-400));
    t.SetString(3, Col::WriteProtect, QStringLiteral("YES"));
    t.SetDate(5, Col::Lookedup, OleDateTime(1970, 1, 1));
    t.SetDate(0, Col::IpCheckedAt, now.addMinutes(-100));
    // The registry step stamped the time, then the registrar step failed.
    for (const int row : {6, 7}) {
        t.SetDate(row, Col::Lookedup, now.addMinutes(-10));
        t.SetDate(row, Col::IpCheckedAt, now.addMinutes(-10));
        t.SetString(row, Col::LookupFailure, QStringLiteral("Registrar whois: Lookup Failed"));
    }
    t.SetByte(7, Col::WriteProtect, 1);
    // Failures whose time was kept: one inside the retry delay, one stamped
    // after now (the clock has been set back since).
    for (const int row : {8, 9})
        t.SetString(row, Col::LookupFailure, QStringLiteral("Lookup Failed"));
    t.SetDate(8, Col::LookupFailedAt, now.addMinutes(-5));
    t.SetDate(9, Col::LookupFailedAt, now.addMinutes(1445));
    struct Case
    {
        const char* domain;
        const QString& column;
        int minutes;
        bool due;
    };
    const Case cases[] = {
        {"ten.com", Col::Lookedup, 1440, false},
        {"late.com", Col::Lookedup, 1440, true},
        {"ten.com", Col::Lookedup, 0, true},
        {"ten.com", Col::Lookedup, 10, true}, // exactly the interval ago
        {"ten.com", Col::IpCheckedAt, 60, true},
        {"ten.com", Col::IpCheckedAt, 120, false},
        {"wp.com", Col::Lookedup, 0, false},
        {"wptext.com", Col::Lookedup, 1440, false},
        {"never.com", Col::Lookedup, 1440, true},
        {"old.com", Col::Lookedup, 1440, true}, // 1970 is no usable date
        {"TEN.COM", Col::Lookedup, 0, false},   // absent: the name is exact
        {"failed.com", Col::Lookedup, 1440, true},
        {"failed.com", Col::IpCheckedAt, 1440, false}, // only the whois lookup failed
        {"wpfailed.com", Col::Lookedup, 1440, false},
        {"justfailed.com", Col::Lookedup, 60, false},
        {"justfailed.com", Col::Lookedup, 4, true}, // the delay is cut to the interval
        {"failedahead.com", Col::Lookedup, 60, true},
        {"failedahead.com", Col::Lookedup, 1440, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.domain) + " " + c.column.toStdString());
        EXPECT_EQ(t.IsLookupDue(QString::fromLatin1(c.domain), c.column, c.minutes), c.due);
    }
}

// A walk keeps one test for many domains; the columns it found must follow
// the table when a lookup result adds them meanwhile.
TEST(IsLookupDue, AKeptTestSeesColumnsAddedAfterItWasMade)
{
    ScopedUiFakes fakes;
    const OleDateTime now = fakes.clock.now();
    Table t;
    addNames(t, latinList({"a.com", "b.com"}));
    const QString checkedAt = QStringLiteral("Checked At");
    ASSERT_LT(t.FindHeading(checkedAt), 0);
    const LookupDueTest due(t, checkedAt, 1440, now, LookupDueTest::FailedLookup::RetryAfterDelay);
    EXPECT_TRUE(due(QStringLiteral("a.com")));
    t.SetDate(0, checkedAt, now.addMinutes(-10));
    EXPECT_FALSE(due(QStringLiteral("a.com")));
    EXPECT_TRUE(due(QStringLiteral("b.com")));
    t.SetByte(1, Col::WriteProtect, 1);
    EXPECT_FALSE(due(QStringLiteral("b.com")));
}

class FieldExchange : public ::testing::Test
{
protected:
    void SetUp() override { addNames(t, latinList({"a.com", "b.com"})); }

    const QStringList defs = latinList(
        {"Notes-A", "TEXT",      "Notes",     "Registry Expiry", "date",  "Expiry", "Write Protect",
         "BOOL",    "Protected", "Ping Time", "NUMBER",          "Ping",  "[Mine]", "CATEGORY",
         "Mine",    "Owner",     "Text",      "Owner",           "Bogus", "OTHER",  ""});
    Table t;
};

TEST_F(FieldExchange, WritesAndReadsBackEveryType)
{
    QStringList texts = latinList({"note", "owner"});
    OleDateTime dates[] = {OleDateTime(2027, 3, 4, 5, 6, 7)};
    qint32 numbers[] = {42};
    std::vector<quint8> flags = {1};
    EXPECT_EQ(t.ExchangeFields(1, defs, static_cast<int>(defs.size()), texts, 2, dates, numbers,
                               flags, 1, false),
              5);
    EXPECT_EQ(t.GetValue(1, Col::WriteProtect).vt(), VT_UI1);
    EXPECT_EQ(t.GetValue(1, QStringLiteral("Ping Time")).vt(), VT_I4);

    QStringList readTexts = latinList({"stale"});
    OleDateTime readDates[1];
    qint32 readNumbers[1] = {};
    std::vector<quint8> readFlags = {9, 9};
    EXPECT_EQ(t.ExchangeFields(1, defs, static_cast<int>(defs.size()), readTexts, 2, readDates,
                               readNumbers, readFlags, 1, true),
              5);
    EXPECT_EQ(readTexts, texts);
    EXPECT_EQ(readDates[0], dates[0]);
    EXPECT_EQ(readNumbers[0], 42);
    EXPECT_EQ(readFlags, std::vector<quint8>{1});

    // Fewer texts asked for than fields: the later ones are left alone.
    EXPECT_EQ(t.ExchangeFields(0, defs, static_cast<int>(defs.size()), readTexts, 1, readDates,
                               readNumbers, readFlags, 1, true),
              4);
    EXPECT_EQ(readTexts, QStringList{QString()});
    EXPECT_EQ(readDates[0], OleDateTime()); // an empty cell converts to day 0

    // Dates held as text convert as the variant conversion does.
    struct Case
    {
        QString text;
        OleDateTime date;
    };
    const Case cases[] = {
        {VariantDateText(dates[0]), dates[0]},
        {QStringLiteral("2027-03-04T05:06:07"), dates[0]},
        {QStringLiteral("not a date"), OleDateTime::invalid()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        t.SetString(0, Col::RegistryExpiry, c.text);
        t.ExchangeFields(0, defs, static_cast<int>(defs.size()), readTexts, 1, readDates,
                         readNumbers, readFlags, 1, true);
        EXPECT_EQ(readDates[0].status(), c.date.status());
        if (c.date.isValid()) {
            EXPECT_EQ(readDates[0], c.date);
        }
    }
}

TEST_F(FieldExchange, MissingRowsAndShortArrays)
{
    QStringList texts = latinList({"x"});
    OleDateTime dates[1];
    qint32 numbers[1] = {7};
    std::vector<quint8> flags = {1, 1, 1};
    const int n = static_cast<int>(defs.size());
    EXPECT_EQ(t.ExchangeFields(-1, defs, n, texts, 2, dates, numbers, flags, 2, true), 1);
    EXPECT_EQ(texts, (QStringList{QString(), QString()}));
    EXPECT_EQ(flags, (std::vector<quint8>{0, 0}));
    EXPECT_TRUE(dates[0].isNull());
    EXPECT_EQ(numbers[0], -1);

    // Writing to no row changes nothing, also just past the end.
    texts = latinList({"x", "y"});
    EXPECT_EQ(t.ExchangeFields(-1, defs, n, texts, 2, dates, numbers, flags, 1, false), 1);
    EXPECT_EQ(t.ExchangeFields(2, defs, n, texts, 2, dates, numbers, flags, 1, false), 1);
    EXPECT_EQ(t.GetRowCount(), 2);
    expectInvariants(t);

    // Fewer than three definition texts: nothing.
    EXPECT_EQ(t.ExchangeFields(0, defs, 2, texts, 2, dates, numbers, flags, 1, false), 0);

    // A text field without its value: refused before anything is written.
    texts = latinList({"only one"});
    EXPECT_THROW(t.ExchangeFields(0, defs, n, texts, 2, dates, numbers, flags, 1, false),
                 std::invalid_argument);
    flags.clear();
    texts = latinList({"x", "y"});
    EXPECT_THROW(t.ExchangeFields(0, defs, n, texts, 2, dates, numbers, flags, 1, false),
                 std::invalid_argument);
    EXPECT_TRUE(t.GetValue(0, QStringLiteral("Notes-A")).isEmpty());
}

TEST(CUndoStringArray, UndoesBackToTheSnapshotBeforeTheLast)
{
    CUndoStringArray list;
    EXPECT_FALSE(list.Undo());
    list << QStringLiteral("a");
    list.PushUndo();
    EXPECT_FALSE(list.Undo()); // one snapshot is the current state
    EXPECT_EQ(list, QStringList{QStringLiteral("a")});
    for (int i = 0; i < 20; ++i) {
        list << QString::number(i);
        list.PushUndo();
    }
    int undone = 0;
    while (list.Undo())
        ++undone;
    EXPECT_EQ(undone, 15);
    EXPECT_EQ(list.size(), 1 + 20 - 15);
}

} // namespace
