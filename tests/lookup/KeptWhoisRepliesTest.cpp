// The reader keeps the readings of stored replies within a budget of bytes,
// the ones used longest ago going first; a store reads the same whether the
// domain's last reply was still kept or had gone.

#include "WhoisResultFixture.h"

#include "domaindata/CEventAlertArray.h"
#include "lookup/KeptWhoisReplies.h"

#include <QStringList>

namespace {

KeptWhoisReplies::Reply replyOf(const QString& raw)
{
    KeptWhoisReplies::Reply reply;
    reply.raw = raw;
    reply.row.registrar = QStringLiteral("Registrar A");
    return reply;
}

TEST(KeptWhoisReplies, TheRepliesUsedLongestAgoGoFirst)
{
    const QString raw(500, u'x');
    const qsizetype one = KeptWhoisReplies::bytesOf(QStringLiteral("a.test"), replyOf(raw));
    ASSERT_GT(one, raw.size() * 2);
    KeptWhoisReplies kept(2 * one + one / 2);
    kept.keep(0, QStringLiteral("a.test"), replyOf(raw));
    kept.keep(0, QStringLiteral("b.test"), replyOf(raw));
    // "a" is used, so "b" is the one used longest ago when "c" needs room.
    ASSERT_NE(kept.find(0, QStringLiteral("a.test")), nullptr);
    kept.keep(0, QStringLiteral("c.test"), replyOf(raw));
    EXPECT_TRUE(kept.contains(0, QStringLiteral("a.test")));
    EXPECT_FALSE(kept.contains(0, QStringLiteral("b.test")));
    EXPECT_TRUE(kept.contains(0, QStringLiteral("c.test")));
    EXPECT_EQ(kept.bytes(), 2 * one);
    // The kinds are kept apart; a domain's newer reply replaces its older.
    EXPECT_FALSE(kept.contains(1, QStringLiteral("a.test")));
    kept.keep(0, QStringLiteral("c.test"), replyOf(raw));
    EXPECT_EQ(kept.count(), 2);
    // A reply taken out no longer counts.
    ASSERT_TRUE(kept.take(0, QStringLiteral("a.test")).has_value());
    EXPECT_EQ(kept.bytes(), one);
    EXPECT_FALSE(kept.take(0, QStringLiteral("a.test")).has_value());
    // A reply whose texts grew is counted again, and the older go.
    kept.keep(0, QStringLiteral("a.test"), replyOf(raw));
    KeptWhoisReplies::Reply* grown = kept.find(0, QStringLiteral("c.test"));
    ASSERT_NE(grown, nullptr);
    // Twice its old count: alone it fits, beside "a" it does not.
    grown->raw = QString(raw.size() + one / 2, u'z');
    kept.recount(0, QStringLiteral("c.test"));
    EXPECT_FALSE(kept.contains(0, QStringLiteral("a.test")));
    EXPECT_TRUE(kept.contains(0, QStringLiteral("c.test")));
    EXPECT_LE(kept.bytes(), kept.budget());
    kept.keep(0, QStringLiteral("c.test"), replyOf(raw));
    // A reply larger than the whole budget is not kept and leaves the
    // others be.
    kept.keep(0, QStringLiteral("d.test"), replyOf(QString(4000, u'y')));
    EXPECT_FALSE(kept.contains(0, QStringLiteral("d.test")));
    EXPECT_TRUE(kept.contains(0, QStringLiteral("c.test")));
    EXPECT_EQ(kept.bytes(), one);
}

class KeptRepliesTest : public WhoisResultFixture
{
protected:
    KeptRepliesTest() { useTestTld(); }

    /// What storing a domain's second reply left: its row, the alerts and
    /// the change-log lines, and whether its first reply was still kept.
    struct Outcome
    {
        QStringList row;
        QStringList alerts;
        QByteArray logLines;
        bool firstKept = false;
    };

    /// Stores `first` into example.test, then a reply into each of
    /// `others` other domains, then `second` into example.test, with a
    /// reader that keeps replies within `budget` bytes.
    Outcome storeAgain(qsizetype budget, const QString& first, const QString& second, int others)
    {
        // Each run starts its own change log, with its mark.
        QFile::remove(DomainChangeLog::path());
        CDomainManagerData rows;
        const auto keeper = std::make_shared<LookupWhoisReader>(
            WhoisTokenSettings::current(), WhoisServerTable::current(), budget);
        WhoisRowStore rowStore(rows, *keeper);
        const QString domain = QStringLiteral("example.test");
        rows.AddDomainWithCategory(domain, QString());
        for (int n = 0; n < others; ++n)
            rows.AddDomainWithCategory(QStringLiteral("other%1.test").arg(n), QString());
        EXPECT_EQ(rowStore.StoreWhoisText(0, first, QString(), WhoisRowStore::Registry), 0);
        for (int n = 0; n < others; ++n)
            rowStore.StoreWhoisText(n + 1, SmallReply{}.text(), QString(), WhoisRowStore::Registry);
        Outcome out;
        out.firstKept = keeper->keepsReplyOf(domain, WhoisRowStore::Registry);
        const qsizetype logBefore = changeLogBytes().size();
        EXPECT_EQ(rowStore.StoreWhoisText(0, second, QString(), WhoisRowStore::Registry), 0);
        for (int c = 0; c < rows.GetHeadingCount(); ++c)
            out.row << rows.GetHeading(c) + u'=' + rows.GetStringAt(0, c);
        for (int i = 0; i < rows.alerts().count(); ++i)
            out.alerts << rows.alerts().at(i).GetText();
        out.logLines = changeLogBytes().mid(logBefore);
        return out;
    }

    /// What one reply of a domain counts against the budget.
    qsizetype bytesOfOneReply()
    {
        const QString domain = QStringLiteral("example.test");
        const int row = addDomain("example.test");
        // The first store may teach the server its date order, which is
        // not kept; the second is.
        for (int pass = 0; pass < 2; ++pass)
            store.StoreWhoisText(row, SmallReply{}.text(), QString(), WhoisRowStore::Registry);
        EXPECT_TRUE(reader->keepsReplyOf(domain, WhoisRowStore::Registry));
        return reader->keptReplyBytes();
    }
};

TEST_F(KeptRepliesTest, StayUnderTheirBudgetWhileStoringMoreDomainsThanTheyHold)
{
    const qsizetype budget = 4 * bytesOfOneReply();
    const auto keeper = std::make_shared<LookupWhoisReader>(WhoisTokenSettings::current(),
                                                            WhoisServerTable::current(), budget);
    WhoisRowStore rowStore(table, *keeper);
    constexpr int kDomains = 50;
    for (int n = 0; n < kDomains; ++n) {
        const QString domain = QStringLiteral("d%1.test").arg(n);
        table.AddDomainWithCategory(domain, QString());
        ASSERT_EQ(rowStore.StoreWhoisText(table.FindDomainRow(domain), SmallReply{}.text(),
                                          QString(), WhoisRowStore::Registry),
                  0);
        ASSERT_LE(keeper->keptReplyBytes(), budget) << n;
    }
    EXPECT_EQ(keeper->keptReplyCount(), 4);
    EXPECT_TRUE(keeper->keepsReplyOf(QStringLiteral("d49.test"), WhoisRowStore::Registry));
    EXPECT_FALSE(keeper->keepsReplyOf(QStringLiteral("d0.test"), WhoisRowStore::Registry));
}

TEST_F(KeptRepliesTest, StoringReadsTheSameWhetherTheLastReplyWasKeptOrNot)
{
    const qsizetype one = bytesOfOneReply();
    const QString first = SmallReply{}.text();
    SmallReply other;
    other.registrar = "Registrar B";
    other.expiry = "2031-01-02";
    other.status = "clientHold";
    const struct
    {
        const char* name;
        QString second;
        bool alerts;
    } cases[] = {
        {"unchanged reply", first, false},
        {"changed reply", other.text(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three other domains stored after the first reply: all are kept
        // with room for many, the first reply goes with room for two.
        const Outcome kept = storeAgain(KeptWhoisReplies::kDefaultBudget, first, c.second, 3);
        const Outcome evicted = storeAgain(2 * one + one / 2, first, c.second, 3);
        EXPECT_TRUE(kept.firstKept);
        EXPECT_FALSE(evicted.firstKept);
        EXPECT_EQ(kept.row, evicted.row);
        EXPECT_EQ(kept.alerts, evicted.alerts);
        EXPECT_EQ(kept.logLines, evicted.logLines);
        EXPECT_EQ(!kept.alerts.isEmpty(), c.alerts);
        EXPECT_EQ(!kept.logLines.isEmpty(), c.alerts);
    }
}

} // namespace
