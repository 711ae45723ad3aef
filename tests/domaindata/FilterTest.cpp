/*
 * Checks which rows the view shows under each kind of filter: built-in groups, a search word, and
 * categories kept as flag columns. The fixture fills a table relative to a fake clock, SetFilter
 * chooses the filter and rebuilds the view, and viewDomainsOf turns the view's SIDs back into
 * names for comparison. Further tests change rows between two uses of a filter, or switch between
 * filters directly, to show that no outdated result is reused. The last ones cover renaming a
 * category, splitting rows by category and cleaning category names. Settings such as the last
 * search word come from a temporary profile.
 */
#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainCategories.h"
#include "domaindata/DomainTestSupport.h"
#include "foundation/TableTestSupport.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

namespace Col = DomainTableColumns;
using Table = CDomainManagerData;

// One table row, with its dates given as offsets in days from the fake clock. An empty date leaves
// its cell unwritten.
struct RowSpec
{
    const char* name;
    std::optional<double> registryExpiry = {}; // days from now
    std::optional<double> registrarExpiry = {};
    std::optional<double> created = {};
    // Leaving this field out gives a lookup one day ago, which keeps the row out of the "unknown"
    // and "180+ days" groups. Writing {} is different: it means no lookup date at all.
    std::optional<double> lookedUp = -1.0;
    // For "Lookedup" the value is only a label. SetUp does not parse it and stores a fixed date in
    // 1970.
    const char* column = nullptr; // one more text or flag column
    const char* value = nullptr;
};

// SetUp and the tests address these rows by index, for example 0 for soon.com, 3 for past.com and
// 14 for abcde.com, and one test counts the names that are left, so inserting or moving a row
// changes expectations elsewhere. Several rows come in pairs on either side of a limit: created 29
// and 30 days ago, looked up 180 and 179 days ago, expiring in two hours and expired an hour ago.
const RowSpec kRows[] = {
    {"soon.com", 40, 10},
    {"regonly.com", 40, {}},
    {"today.com", 2.0 / 24, {}},
    {"past.com", -1.0 / 24, {}},
    {"new29.com", {}, {}, -29},
    {"new30.com", {}, {}, -30},
    {"future.com", {}, {}, 1},
    {"old180.com", {}, {}, {}, -180},
    {"old179.com", {}, {}, {}, -179},
    {"never.com", {}, {}, {}, {}},
    {"ancient.com", {}, {}, {}, {}, "Lookedup", "1970"},
    {"9lives.net"},
    {"web-shop.com", {}, {}, {}, -1.0, "IP", "1.2.3.4"},
    {"webshop.io", {}, {}, {}, -1.0, "Availability", "AVAILABLE"},
    {"abcde.com", {}, {}, {}, -1.0, "Status", "clientHold pendingDelete"},
    {"Averyverylongname.com", {}, {}, {}, -1.0, "Write Protect", "Yes"},
};

/// The table of kRows at the fake clock's time, with two categories.
class FilterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const OleDateTime now = fakes.clock.now();
        for (const RowSpec& spec : kRows) {
            ASSERT_TRUE(t.AddDomainWithCategory(QString::fromLatin1(spec.name), QString()));
            // A new domain gets the highest SID so far and therefore lands in the last row.
            const int row = t.GetRowCount() - 1;
            if (spec.registryExpiry)
                t.SetDate(row, Col::RegistryExpiry, now.addDays(*spec.registryExpiry));
            if (spec.registrarExpiry)
                t.SetDate(row, Col::RegistrarExpiry, now.addDays(*spec.registrarExpiry));
            if (spec.created)
                t.SetDate(row, Col::CreatedOn, now.addDays(*spec.created));
            if (spec.lookedUp)
                t.SetDate(row, Col::Lookedup, now.addDays(*spec.lookedUp));
            // The view makes this a comparison of text; two plain char pointers would be compared
            // by address.
            if (spec.column && QByteArrayView(spec.column) == "Lookedup")
                t.SetDate(row, Col::Lookedup, OleDateTime(1970, 6, 1));
            else if (spec.column)
                t.SetString(row, QString::fromLatin1(spec.column), QString::fromLatin1(spec.value));
        }
        // Row 14 is abcde.com.
        t.SetByte(14, Col::Edited, 1);
        // "Other  Stuff" has two spaces on purpose, while its flag column below has one, because
        // column names are made with runs of spaces reduced to one.
        t.categories() = {QStringLiteral("All Domains"), QStringLiteral("Mine"),
                          QStringLiteral("Other  Stuff")};
        t.SetByte(0, QStringLiteral("[Mine]"), 1);
        t.SetByte(3, QStringLiteral("[Other Stuff]"), 1);
        // A flag cell holding 0 counts as not flagged, so new30.com still belongs to the
        // uncategorized domains.
        t.SetByte(5, QStringLiteral("[Other Stuff]"), 0);
    }

    // Expects the filter to be accepted. Choosing a category that is already current returns
    // false, so such a filter cannot be passed twice in a row.
    QStringList shownFor(const QString& filter)
    {
        EXPECT_TRUE(t.SetFilter(filter)) << qPrintable(filter);
        return viewDomainsOf(t);
    }

    TempProfile profile;
    ScopedUiFakes fakes;
    Table t;
};

TEST_F(FilterFixture, EachGroupShowsTheRowsOfItsCondition)
{
    struct Case
    {
        const char* filter;
        QStringList shown;
    };
    // soon.com is about to expire through its registrar date, 10 days ahead. regonly.com has the
    // same registry date, 40 days ahead, and stays out. future.com is not newly registered, as its
    // creation date lies ahead, and ancient.com is unknown because a lookup in 1970 counts as
    // none. Group and category names match in any letter case.
    const Case cases[] = {
        {"about to expire", latinList({"soon.com", "today.com"})},
        {"PAST EXPIRY DATE", latinList({"past.com"})},
        {"newly registered", latinList({"new29.com"})},
        {"Checked 180+ Days Ago", latinList({"old180.com"})},
        {"unknown domains", latinList({"never.com", "ancient.com"})},
        {"unregistered domains", latinList({"webshop.io"})},
        {"hyphenated domains", latinList({"web-shop.com"})},
        {"edited domains", latinList({"abcde.com"})},
        {"write protected", latinList({"Averyverylongname.com"})},
        {"www domains", latinList({"web-shop.com"})},
        {"pending delete", latinList({"abcde.com"})},
        {"Alpha #", latinList({"9lives.net"})},
        {"Alpha a", latinList({"ancient.com", "abcde.com", "Averyverylongname.com"})},
        {"alpha W", latinList({"web-shop.com", "webshop.io"})},
        {"uncategorized domains",
         domainsOf(t).filter(QRegularExpression(QStringLiteral("^(?!soon|past)")))},
        {"mine", latinList({"soon.com"})},
        {"Other Stuff", {}}, // not in the list: "Other  Stuff" is
        {"all domains", domainsOf(t)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const QString filter = QString::fromLatin1(c.filter);
        // An empty list marks a filter that SetFilter must refuse, not one that shows no rows.
        if (c.shown.isEmpty()) {
            EXPECT_FALSE(t.SetFilter(filter));
            continue;
        }
        EXPECT_EQ(shownFor(filter), c.shown);
        EXPECT_EQ(t.filter(), filter);
        expectInvariants(t);
    }
}

TEST_F(FilterFixture, TheExpiryWindowComesFromTheSettings)
{
    // With a window of 5 days soon.com, 10 days ahead, drops out, and today.com with its two hours
    // stays.
    WriteProfileInt(QStringLiteral("Alert Settings"), QStringLiteral("Expiry Highlight (Days)"), 5);
    EXPECT_EQ(shownFor(QStringLiteral("about to expire")), latinList({"today.com"}));
}

TEST_F(FilterFixture, TheWordFormsOfTheFindText)
{
    struct Case
    {
        const char* word;
        QStringList shown;
    };
    // The forms look at the name before its ending: "*shop" wants it to end that way, "web*" to
    // begin that way, and "#" compares its length. So "#5" finds abcde.com, and "#<5" finds
    // soon.com and past.com with four letters. Any other text is searched for in the whole name,
    // ending included, in any letter case, as "LIVES.N" shows.
    const Case cases[] = {
        {"*shop", latinList({"web-shop.com", "webshop.io"})},
        {"web*", latinList({"web-shop.com", "webshop.io"})},
        {"#5", latinList({"today.com", "new29.com", "new30.com", "never.com", "abcde.com"})},
        {"#<5", latinList({"soon.com", "past.com"})},
        {"#>10", latinList({"Averyverylongname.com"})},
        {"new", latinList({"new29.com", "new30.com"})},
        {"#ab", {}}, // a plain search for "#ab"
        {"*", {}},   // one character is never a form
        {"LIVES.N", latinList({"9lives.net"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find"),
                           QString::fromLatin1(c.word));
        // From the second word on this filter is already the current one. It must still be
        // accepted and run again, since the word behind it has changed.
        EXPECT_TRUE(t.SetFilter(QStringLiteral("containing word")));
        EXPECT_EQ(viewDomainsOf(t), c.shown);
    }
    EXPECT_TRUE(fakes.prompter.textPrompts.isEmpty()); // the last word applies at once
}

TEST_F(FilterFixture, WithoutALastWordTheUserIsAsked)
{
    // The outer spaces of the answer are dropped before it is used and stored as the last word.
    fakes.prompter.textAnswers.push_back(QStringLiteral("  shop "));
    EXPECT_EQ(shownFor(QStringLiteral("Containing Word")),
              latinList({"web-shop.com", "webshop.io"}));
    EXPECT_EQ(fakes.prompter.textPrompts, QStringList{QStringLiteral("Find Text|")});
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find")),
              QStringLiteral("shop"));

    // Cancelled or blank: the view stays as it was.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find"), QString());
    // The stored word was cleared just above, as otherwise "shop" would apply without a prompt. An
    // answer without a value stands for cancelling, and two spaces for a blank entry. SetFilter
    // returns true for both, so its result does not tell whether the view changed.
    for (const std::optional<QString>& answer :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        fakes.prompter.textAnswers.push_back(answer);
        EXPECT_TRUE(t.SetFilter(QStringLiteral("containing word")));
        EXPECT_EQ(viewDomainsOf(t), latinList({"web-shop.com", "webshop.io"}));
    }
    // A blank answer is not remembered either, so the next use asks again.
    EXPECT_TRUE(
        GetProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find")).isEmpty());
}

TEST_F(FilterFixture, SelectingFilters)
{
    EXPECT_FALSE(t.SetFilter(QString()));
    EXPECT_TRUE(t.SetFilter(QStringLiteral("Mine")));
    EXPECT_FALSE(t.SetFilter(QStringLiteral("MINE"))); // the current one
    EXPECT_EQ(t.filter(), QStringLiteral("Mine"));

    // An unknown filter is taken but leaves the view.
    EXPECT_FALSE(t.SetFilter(QStringLiteral("bogus")));
    EXPECT_EQ(t.filter(), QStringLiteral("bogus"));
    EXPECT_EQ(viewDomainsOf(t), latinList({"soon.com"}));

    // "All Domains" as a category shows every row.
    EXPECT_EQ(shownFor(QStringLiteral("All Domains")), domainsOf(t));

    // A category named like a group: selected it is the category, rebuilt
    // it is the group.
    t.categories() << QStringLiteral("Pending Delete");
    // Row 1 is regonly.com, whose status is not pending delete, so the category and the group of
    // this name show different rows: regonly.com by its flag, abcde.com by its status text.
    t.SetByte(1, QStringLiteral("[Pending Delete]"), 1);
    EXPECT_EQ(shownFor(QStringLiteral("Pending Delete")), latinList({"regonly.com"}));
    EXPECT_TRUE(t.RebuildView());
    EXPECT_EQ(viewDomainsOf(t), latinList({"abcde.com"}));
}

TEST_F(FilterFixture, SwitchingStraightFromOneCategoryToAnother)
{
    // No switch goes through all domains: the view grows and shrinks in
    // place, and the table's last row is one of the flagged.
    const QString many = QStringLiteral("Many");
    t.categories() << many;
    // Rows 0, 2, 7 and 15. The first of these writes creates the flag column, which the table does
    // not have yet.
    for (const int row : {0, 2, 7, t.GetRowCount() - 1})
        t.SetByte(row, MakeCategoryColumnName(many), 1);
    const QStringList manyShown =
        latinList({"soon.com", "today.com", "old180.com", "Averyverylongname.com"});
    // The view goes from four rows to one and back to four.
    const std::pair<const char*, QStringList> switches[] = {
        {"Many", manyShown},
        {"Mine", latinList({"soon.com"})},
        {"Many", manyShown},
    };
    for (const auto& [filter, shown] : switches) {
        SCOPED_TRACE(filter);
        EXPECT_EQ(shownFor(QString::fromLatin1(filter)), shown);
        expectInvariants(t);
    }
}

TEST_F(FilterFixture, EveryRowShownFollowsDeletesAndAdds)
{
    // The view of every row is changed by deletes and adds while it shows
    // them; the filters after it still see the rows as they are.
    const QString all = CDomainManagerData::AllDomainsFilter();
    const QString mine = QStringLiteral("Mine");
    // Starting from a category means the view of all rows has to be built anew, not merely kept.
    ASSERT_TRUE(t.SetFilter(mine));
    EXPECT_EQ(shownFor(all), domainsOf(t));
    // Neither name is in "Mine", so that category should lose nothing. The view must drop both
    // SIDs at once, without another SetFilter.
    t.DeleteDomains(latinList({"regonly.com", "never.com"}));
    EXPECT_EQ(viewDomainsOf(t), domainsOf(t));
    // The second argument is the name of the flag column, "[Mine]", not that of the category. The
    // new row is flagged from the start and shows up in "Mine" below.
    t.AddDomainWithCategory(QStringLiteral("added.com"), MakeCategoryColumnName(mine));
    EXPECT_EQ(viewDomainsOf(t), domainsOf(t));
    EXPECT_EQ(shownFor(mine), latinList({"soon.com", "added.com"}));
    EXPECT_EQ(shownFor(all), domainsOf(t));
    expectInvariants(t);
}

TEST(CategoryFilter, ManyRowsSwitchingBetweenCategories)
{
    // Enough rows that a category's rows are gathered in several blocks,
    // with flagged runs across their borders and the last row flagged.
    TempProfile profile;
    ScopedUiFakes fakes;
    CDomainManagerData t;
    QStringList names;
    for (int i = 0; i < 10000; ++i)
        names << QStringLiteral("d%1.com").arg(i);
    addNames(t, names);
    const QString sparse = QStringLiteral("Sparse");
    const QString dense = QStringLiteral("Dense");
    t.categories() << sparse << dense;
    // Flags every seventh row, the run from 4091 to 4099, and row 9999, which is not a multiple of
    // 7 and so needs its own condition. That makes 1429 + 8 + 1 = 1438 rows, as 4095 in the run is
    // a multiple already.
    const auto inSparse = [](int row) {
        return row % 7 == 0 || (row > 4090 && row < 4100) || row == 9999;
    };
    // Four rows out of five, 8000 in all, in runs of four. Row 9999 is among them.
    const auto inDense = [](int row) { return row % 5 != 0; };
    QStringList sparseNames;
    QStringList denseNames;
    // The expected names are gathered in row order while the flags are set, which is the order the
    // view must have.
    for (int row = 0; row < t.GetRowCount(); ++row) {
        if (inSparse(row)) {
            t.SetByte(row, MakeCategoryColumnName(sparse), 1);
            sparseNames << t.GetString(row, Col::Domain);
        }
        if (inDense(row)) {
            t.SetByte(row, MakeCategoryColumnName(dense), 1);
            denseNames << t.GetString(row, Col::Domain);
        }
    }
    // The view's size goes 1438, 8000, 1438, 10000, 8000, so it grows and shrinks both between
    // categories and by way of all domains.
    const std::pair<QString, QStringList> switches[] = {
        {sparse, sparseNames},
        {dense, denseNames},
        {sparse, sparseNames},
        {CDomainManagerData::AllDomainsFilter(), names},
        {dense, denseNames}};
    for (const auto& [filter, shown] : switches) {
        SCOPED_TRACE(qPrintable(filter));
        ASSERT_TRUE(t.SetFilter(filter));
        EXPECT_EQ(viewDomainsOf(t), shown);
    }
}

TEST_F(FilterFixture, TheNextFilterSeesEveryChangeToTheRows)
{
    // Each step shows its filter (and sort), changes the rows, and shows
    // them again; the steps build on each other.
    const QString mine = QStringLiteral("[Mine]");
    // The view is compared with shown only after the change. When sortBy is set, the view is also
    // sorted by that column, ascending.
    struct Step
    {
        const char* what;
        std::function<void()> change;
        const char* filter;
        QStringList shown;
        const char* sortBy = nullptr;
    };
    // The order of the steps matters. "Mine" starts with soon.com, gains rows 1 and 2
    // (regonly.com, today.com), loses soon.com when its flag becomes 0, and then regonly.com when
    // that row is deleted. In the last step "Alpha #" shows 7up.com alone, because the step before
    // renamed 9lives.net to lives9.net.
    const Step steps[] = {
        {"a flag stored by its column's name", [&] { t.SetByte(1, mine, 1); }, "Mine",
         latinList({"soon.com", "regonly.com"})},
        {"a flag stored at its column",
         [&] { t.SetValueAt(2, t.FindHeading(mine), OleVariant::fromByte(1)); }, "Mine",
         latinList({"soon.com", "regonly.com", "today.com"})},
        {"a flag cleared in the row itself",
         [&] { t.row(0).SetCell(t.FindHeading(mine), OleVariant::fromByte(0)); }, "Mine",
         latinList({"regonly.com", "today.com"})},
        {"the edited flag", [&] { t.SetByte(4, Col::Edited, 1); }, "edited domains",
         latinList({"new29.com", "abcde.com"})},
        {"a row deleted", [&] { t.DeleteDomains(latinList({"regonly.com"})); }, "Mine",
         latinList({"today.com"})},
        {"a row added with the flag", [&] { t.AddDomainWithCategory(QStringLiteral("added.com"), mine); },
         "Mine", latinList({"added.com", "today.com"}), "Domain"},
        {"a name changed in its row",
         [&] {
             // Writes into the row object and not through the table's setters, so a result
             // remembered by the table must be found outdated by this route too.
             t.row(t.FindDomainRow(QStringLiteral("9lives.net")))
                 .SetCell(t.FindHeading(Col::Domain),
                          OleVariant::fromString(QStringLiteral("lives9.net")));
         },
         "Alpha L", latinList({"lives9.net"})},
        {"a row added with a digit first",
         [&] { t.AddDomainWithCategory(QStringLiteral("7up.com"), QString()); }, "Alpha #",
         latinList({"7up.com"})},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QString filter = QString::fromLatin1(step.filter);
        // Goes through all domains first, because choosing a category that is already current
        // returns false and would not build the view again.
        const auto show = [&] {
            t.SetFilter(CDomainManagerData::AllDomainsFilter());
            EXPECT_TRUE(t.SetFilter(filter));
            // Sorting puts added.com before today.com, although its row is the last one.
            if (step.sortBy)
                t.Sort(QString::fromLatin1(step.sortBy), true);
        };
        // Runs the filter before the change too, so that anything kept from this run could wrongly
        // be used again afterwards. Without it the second run would have nothing outdated to trip
        // over.
        show();
        step.change();
        show();
        EXPECT_EQ(viewDomainsOf(t), step.shown);
        expectInvariants(t);
    }
}

TEST_F(FilterFixture, RenamingACategory)
{
    struct Case
    {
        int index;
        const char* newName;
        bool renamed;
        bool message;
    };
    // Categories: All Domains, Mine, Other  Stuff; columns [Mine], [Other Stuff].
    const Case cases[] = {
        {1, "MINE", true, false},
        {1, "Yours", true, false},
        {1, "other  STUFF", false, true},
        // Not in the list, but its flag column is another category's.
        {1, "Other Stuff", false, true},
        {3, "Far", false, false},
        {-1, "Far", false, false},
    };
    // Each case has its own table, profile and fakes, so one rename cannot affect the next and the
    // count of messages starts at zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName);
        TempProfile p;
        ScopedUiFakes f;
        Table u;
        u.AddDomainWithCategory(QStringLiteral("a.com"), QStringLiteral("[Mine]"));
        u.SetByte(0, QStringLiteral("[Other Stuff]"), 1);
        u.categories() = {QStringLiteral("All Domains"), QStringLiteral("Mine"),
                          QStringLiteral("Other  Stuff")};
        const QString newName = QString::fromLatin1(c.newName);
        EXPECT_EQ(u.RenameCategory(c.index, newName), c.renamed);
        EXPECT_EQ(f.prompter.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(f.prompter.messages.front().text,
                      QStringLiteral("A category with the same name exists!"));
        }
        // After a refusal, category 1 must still be "Mine" and its column "[Mine]", so a rename
        // may not stop halfway.
        const QString expectedName = c.renamed ? newName : QStringLiteral("Mine");
        EXPECT_EQ(u.categories().at(1), expectedName);
        const int column = u.FindHeading(MakeCategoryColumnName(expectedName));
        ASSERT_GE(column, 0);
        // Compares the heading's text itself, so after "MINE" the column must read "[MINE]" and
        // not keep the old letter case.
        EXPECT_EQ(u.GetHeading(column), MakeCategoryColumnName(expectedName));
        EXPECT_EQ(u.GetHeadingCount(), 4); // Domain, SID, two flags: no equal headings
    }
}

TEST_F(FilterFixture, SplittingByACategoryWithCancel)
{
    QStringList in;
    QStringList out;
    EXPECT_FALSE(t.SplitDomainsByCategory(QString(), in, out));
    // Sorts every row of the table into one of the two lists: one flagged row and 15 others make
    // up the 16.
    EXPECT_TRUE(t.SplitDomainsByCategory(QStringLiteral("Mine"), in, out));
    EXPECT_EQ(in, latinList({"soon.com"}));
    EXPECT_EQ(out.size(), 15);
    EXPECT_EQ(fakes.progress.starts, 1);
    EXPECT_EQ(fakes.progress.finishes, 1);

    // Row 8 of 16 is reported as 8 * 100 / 16 = 50 per cent. The split stops there with that row
    // already sorted in, and still returns true.
    fakes.progress.cancelAtPercent = 50;
    EXPECT_TRUE(t.SplitDomainsByCategory(QStringLiteral("Other  Stuff"), in, out));
    // soon.com from the previous call is gone, so the lists are filled afresh and not added to.
    // new30.com, row 5, has a flag of 0 and goes to out.
    EXPECT_EQ(in, latinList({"past.com"}));
    EXPECT_EQ(in.size() + out.size(), 9); // rows 0..8: row 8 gives 50 per cent
}

TEST(CategoryNames, FlagColumnsAndCleaning)
{
    EXPECT_EQ(MakeCategoryColumnName(QStringLiteral("  Other   Stuff ")),
              QStringLiteral("[Other Stuff]"));
    struct Case
    {
        const char16_t* typed;
        const char16_t* cleaned;
        bool removed;
    };
    // Hyphens, underscores, digits, spaces and accented letters are kept. Other marks are deleted
    // without leaving a space, so "a.b/c.d" becomes "abcd".
    const Case cases[] = {
        {u"My  Cat!", u"My Cat", true},
        {u"Ok-name_1", u"Ok-name_1", false},
        {u"a.b/c.d", u"abcd", true},
        {u"Über Café 2", u"Über Café 2", false},
    };
    for (const Case& c : cases) {
        QString name = QString::fromUtf16(c.typed);
        SCOPED_TRACE(name.toStdString());
        // Cleans the name in place; the result tells whether characters were removed. The trace
        // above was set first and so shows the text as typed.
        EXPECT_EQ(RemoveInvalidCategoryChars(name), c.removed);
        EXPECT_EQ(name, QString::fromUtf16(c.cleaned));
    }
}

} // namespace
