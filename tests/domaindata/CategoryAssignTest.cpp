/*
 * Checks how a document takes in new category names and how it assigns categories to domains, on a
 * fresh document with 150 numbered domains. Changes go through AddCategory and AssignCategories,
 * and the results are read back through the category lists and IsDomainInCategory. The fixture
 * clears the modified flag after filling the document, so a flag seen later comes from the calls
 * under test. The last test cancels in the middle of a long run and compares what was written with
 * the start of the list.
 */
#include "DocumentTestSupport.h"

#include "domaindata/DomainCategories.h"

namespace {

constexpr int kTable = 0;

class CategoryAssignTest : public DocumentTest
{
protected:
    CategoryAssignTest()
    {
        doc.OnNewDocument();
        // The nameless calls with 1 and 2 bracket the 150 adds, which pass 0; the adds belong
        // between them.
        doc.AddDomain(QString(), kTable, QString(), 1);
        // Padded to three digits, so 7 gives d007.com and alphabetical order equals the order of
        // adding.
        for (int i = 0; i < 150; ++i)
            doc.AddDomain(QStringLiteral("d%1.com").arg(i, 3, 10, QLatin1Char('0')), kTable,
                          QString(), 0);
        doc.AddDomain(QString(), kTable, QString(), 2);
        doc.SetModifiedFlag(false);
    }
    bool in(const QString& domain, const char* category) const
    {
        // The row is looked up on each call, so the answer holds even if rows have moved since.
        return doc.IsDomainInCategory(doc.FindDomainRow(domain), QString::fromLatin1(category));
    }
    // Gives the first names in the order the constructor added them; the two patterns must stay
    // the same.
    QStringList names(int count) const
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << QStringLiteral("d%1.com").arg(i, 3, 10, QLatin1Char('0'));
        return list;
    }

    // Takes the frame from the base class, which is built first.
    CKestravaDoc doc{&frame};
};

} // namespace

TEST_F(CategoryAssignTest, AddedCategoriesAreCleanedAndUnique)
{
    const struct
    {
        const char* name;
        bool added;
    } cases[] = {
        {"Sold  Domains!", true},   // cleaned to "Sold Domains"
        {"sold domains", false},    // same name in another case
        {"Sold   Domains", false},  // same flag column
        {"Parked Domains", false},  // a default category
        {"all domains", false},     // the built-in group
        {"  !!  ", false},          // nothing left once cleaned
        {"Expiring-2027_Q1", true}, // "-" and "_" are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because accepted names stay in the list for the cases after
        // them.
        const auto before = doc.domainData().categories().size();
        EXPECT_EQ(doc.AddCategory(QString::fromLatin1(c.name)), c.added);
        EXPECT_EQ(doc.domainData().categories().size(), before + (c.added ? 1 : 0));
    }
    // Two names were accepted: the one with 2027 is last, so the cleaned "Sold Domains" stands
    // just before it.
    EXPECT_EQ(doc.domainData().categories().at(doc.domainData().categories().size() - 2),
              QStringLiteral("Sold Domains"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.UserCategories().contains(QStringLiteral("All Domains")));
    // The built-in group is the one entry that the user list leaves out, hence one less.
    EXPECT_EQ(doc.UserCategories().size(), doc.domainData().categories().size() - 1);
}

TEST_F(CategoryAssignTest, OneDomainGetsExactlyTheGivenCategoriesOthersOnlyGainOrLose)
{
    const QString a = QStringLiteral("d000.com");
    const QString b = QStringLiteral("d001.com");
    doc.AssignCategories({a, b},
                         {QStringLiteral("Parked Domains"), QStringLiteral("Keyword Domains")},
                         CKestravaDoc::CategoryAssign::Add, QString());
    // Add gives every listed category to every listed domain; one of each is looked at here.
    EXPECT_TRUE(in(a, "Parked Domains"));
    EXPECT_TRUE(in(b, "Keyword Domains"));

    // Exactly: what is not given is cleared.
    doc.AssignCategories({a}, {QStringLiteral("Business Domains")},
                         CKestravaDoc::CategoryAssign::Exactly, QString());
    EXPECT_TRUE(in(a, "Business Domains"));
    EXPECT_FALSE(in(a, "Parked Domains"));
    EXPECT_FALSE(in(a, "Keyword Domains"));

    // Remove: only what is given is cleared; unknown domains are skipped.
    doc.AssignCategories({b, QStringLiteral("gone.com")}, {QStringLiteral("Parked Domains")},
                         CKestravaDoc::CategoryAssign::Remove, QString());
    EXPECT_FALSE(in(b, "Parked Domains"));
    EXPECT_TRUE(in(b, "Keyword Domains"));
    EXPECT_TRUE(doc.IsModified());
    // Row -1, the value for a name that was not found, belongs to no category.
    EXPECT_FALSE(doc.IsDomainInCategory(-1, QStringLiteral("Keyword Domains")));
}

TEST_F(CategoryAssignTest, ManyDomainsShowProgressAndCancelKeepsWhatWasWritten)
{
    // Cancels part of the way through, so some domains are written and some are not.
    ui.progress.cancelAtPercent = 50;
    const int done = doc.AssignCategories(
        names(150), {QStringLiteral("Parked Domains")}, CKestravaDoc::CategoryAssign::Add,
        QStringLiteral("Setting Categories For Selected Domains"));
    EXPECT_EQ(ui.progress.starts, 1);
    // Only the bounds are checked, as the exact number depends on how often progress is reported.
    ASSERT_GT(done, 0);
    ASSERT_LT(done, 150);
    // Switched off again so that it cannot cancel later work.
    ui.progress.cancelAtPercent = -1;
    // This local list hides the fixture's helper of the same name for the rest of the test.
    QStringList in;
    QStringList out;
    doc.domainData().SplitDomainsByCategory(QStringLiteral("Parked Domains"), in, out);
    // The domains written are the first ones in the order given, without gaps, and the returned
    // count matches them. The others must all appear on the other side of the split.
    EXPECT_EQ(in, names(done));
    EXPECT_EQ(out.size(), 150 - done);
}
