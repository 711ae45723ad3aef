/*
 * Feeds reply texts, whole, partial and damaged, to ParseSiteInfoReply and checks the numbers, the
 * date and the return value it gives. The outputs start with stale values, so a row passes only if
 * the parser resets what it does not find.
 */
#include "foundation/SiteInfoHelpers.h"

#include "platform/OleDateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteInfoHelpers, ReadsLinksRankAndCreationDate)
{
    struct Case
    {
        const char* name;
        QString reply;
        bool found;
        int linksIn;
        int rank;
        OleDateTime created;
    };
    const QString full = QStringLiteral(
        "<ALEXA><SD><LINKSIN NUM=\"1520\"/><CREATED DATE=\"05-Mar-2001\" DAY=\"05\"/></SD>"
        "<SD TITLE=\"x\" TEXT=\"7\"><POPULARITY URL=\"example.com/\" TEXT=\"48213\" "
        "SOURCE=\"panel\"/>"
        "</SD></ALEXA>");
    // The result is true once a known element is seen, even if its value is unusable: "Mar-2001"
    // leaves a null date and "05-Foo-2001" an invalid one, yet both count as found. A number is
    // read up to its first other character, so "12abc" gives 12.
    const Case cases[] = {
        {"all three", full, true, 1520, 48213, OleDateTime(2001, 3, 5)},
        {"only the creation date", QStringLiteral("<CREATED DATE=\"05-Mar-2001\"/>"), true, 0, 0,
         OleDateTime(2001, 3, 5)},
        {"empty", QString(), false, 0, 0, OleDateTime::null()},
        {"rank after the popularity element only",
         QStringLiteral("<X TEXT=\"9\"/><POPULARITY URL=\"a\"/><Y TEXT=\"12abc\"/>"), true, 0, 12,
         OleDateTime::null()},
        {"missing closing quote", QStringLiteral("<LINKSIN NUM=\"15"), false, 0, 0,
         OleDateTime::null()},
        {"names are case-sensitive", QStringLiteral("<linksin num=\"15\"/>"), false, 0, 0,
         OleDateTime::null()},
        {"date of two parts", QStringLiteral("<CREATED DATE=\"Mar-2001\"/>"), true, 0, 0,
         OleDateTime::null()},
        {"unknown month", QStringLiteral("<CREATED DATE=\"05-Foo-2001\"/>"), true, 0, 0,
         OleDateTime::invalid()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these starting values is expected in any row.
        int linksIn = -1;
        int rank = -1;
        int third = -1;
        OleDateTime created(2020, 1, 1);
        QStringList list{QStringLiteral("stale")};
        EXPECT_EQ(ParseSiteInfoReply(c.reply, linksIn, rank, third, created, list), c.found);
        EXPECT_EQ(linksIn, c.linksIn);
        EXPECT_EQ(rank, c.rank);
        // No reply here fills the third number, so it must come back as 0.
        EXPECT_EQ(third, 0);
        EXPECT_TRUE(list.isEmpty());
        EXPECT_EQ(created.status(), c.created.status());
        // A null or invalid date has no day to compare, so its status alone decides.
        if (c.created.isValid()) {
            EXPECT_EQ(created.date(), c.created.date());
        }
    }
}

} // namespace
