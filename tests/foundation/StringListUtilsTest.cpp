/*
 * Pins down the results of the string list helpers: splitting, sorting, sorted insertion, word
 * counts and the comparison callbacks, and the order in which DeleteArrayObjects destroys its
 * items. Each test stands alone and builds its input inline, mostly through list(). Many
 * expectations are about the return value, which is a list size or an encoded position rather than
 * a plain success flag.
 */
#include "foundation/CSortableObArray.h"
#include "foundation/StringListUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList list(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* s : items)
        l << QString::fromLatin1(s);
    return l;
}

TEST(SplitString, AppendsTheNonEmptyPieces)
{
    QStringList l = list({"kept"});
    // The result is the size of the whole list: "kept" plus two new pieces makes 3.
    EXPECT_EQ(SplitString(u";one,,two;", l, u",;"), 3);
    EXPECT_EQ(l, list({"kept", "one", "two"}));
    EXPECT_EQ(SplitString(u",,,", l, u","), 3);
    EXPECT_EQ(SplitString(u"", l, u","), 3);
}

TEST(SortUnique, CaseDecidesWhatIsADuplicate)
{
    QStringList l = list({"b", "A", "a", "B", "a", "c"});
    EXPECT_EQ(SortUnique(false, l), 3);
    // Lowered first, because either spelling of the duplicate may be the one kept.
    EXPECT_EQ(l.at(0).toLower(), QStringLiteral("a"));
    EXPECT_EQ(l.at(2), QStringLiteral("c"));

    QStringList three = list({"Ab", "AB", "ab"});
    EXPECT_EQ(SortUnique(false, three), 1);
    three = list({"Ab", "AB", "ab", "ab"});
    EXPECT_EQ(SortUnique(true, three), 3);
    // Capitals sort before small letters, so "AB" precedes "Ab".
    EXPECT_EQ(three, list({"AB", "Ab", "ab"}));
}

TEST(InsertSorted, FindsOrInsertsWithoutRegardToCase)
{
    QStringList l;
    // An insertion returns the complement of its index, so index 0 gives ~0, which is -1, and
    // index 2 gives ~2, or -3. A text already there returns its plain index, as "M" does below.
    EXPECT_EQ(InsertSorted(QStringLiteral("m"), l), -1);
    EXPECT_EQ(InsertSorted(QStringLiteral("c"), l), ~0);
    EXPECT_EQ(InsertSorted(QStringLiteral("x"), l), ~2);
    EXPECT_EQ(l, list({"c", "m", "x"}));
    EXPECT_EQ(InsertSorted(QStringLiteral("M"), l), 1);
    EXPECT_EQ(l.size(), 3);
}

TEST(CountWords, SpacesBetweenWordsOnly)
{
    struct Case
    {
        QString text;
        int words;
    };
    // In the last case the space is character 256 and the "y" is 257, just out of range.
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("a b"), 2},
        {QStringLiteral("a "), 1},
        {QStringLiteral(" a"), 1},
        {QStringLiteral("a  b   c"), 3},
        {QStringLiteral("one two "), 2},
        // Only the first 256 characters count.
        {QString(255, QLatin1Char('x')) + QStringLiteral(" y"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CountWords(c.text), c.words);
    }
}

TEST(StringCompares, OrderOfEachCallback)
{
    const QString a = QStringLiteral("apple");
    const QString B = QStringLiteral("Banana");
    EXPECT_LT(CompareStringsNoCase(a, B), 0);
    EXPECT_GT(CompareStringsNoCaseReversed(a, B), 0);
    // By character code 'a' (97) follows 'B' (66), the reverse of the order without case. The
    // exact values 1 and -1 are expected here, not just the sign.
    EXPECT_EQ(CompareStringsOrdinal(a, B), 1);
    EXPECT_EQ(CompareStringsOrdinal(B, a), -1);
    EXPECT_EQ(CompareStringsOrdinal(a, a), 0);
    EXPECT_LT(CompareWordCount(QStringLiteral("a"), QStringLiteral("a b")), 0);
    EXPECT_GT(CompareWordCountReversed(QStringLiteral("a"), QStringLiteral("a b")), 0);
    // Compared as signed numbers, 0xFFFFFFFF would be -1 and come first.
    EXPECT_LT(CompareUInt(1, 0xFFFFFFFFu), 0);
    EXPECT_GT(CompareUIntReversed(1, 0xFFFFFFFFu), 0);
    // Lengths beyond 256 count as 256.
    EXPECT_EQ(CompareLength(QString(300, QLatin1Char('a')), QString(256, QLatin1Char('b'))), 0);
    EXPECT_LT(CompareLength(QStringLiteral("a"), QStringLiteral("bb")), 0);
    EXPECT_GT(CompareLengthReversed(QStringLiteral("a"), QStringLiteral("bb")), 0);
}

TEST(SortByLength, ShorterOrLongerFirst)
{
    QStringList l = list({"ccc", "a", "bb"});
    EXPECT_EQ(SortByLength(l, true), 3);
    EXPECT_EQ(l, list({"a", "bb", "ccc"}));
    SortByLength(l, false);
    EXPECT_EQ(l, list({"ccc", "bb", "a"}));
}

TEST(DeleteArrayObjects, DeletesFromTheLastToTheFirst)
{
    // With its own destructor the struct has no implicit move, so make_unique copies the
    // temporary, and both the temporary and the copy log their id when destroyed.
    struct Noisy
    {
        int id;
        std::vector<int>* log;
        ~Noisy() { log->push_back(id); }
    };
    // Declared before the items so that it outlives them, as their destructors write to it.
    std::vector<int> log;
    std::vector<std::unique_ptr<Noisy>> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(std::make_unique<Noisy>(Noisy{i, &log}));
    log.clear(); // the temporaries above
    DeleteArrayObjects(items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));
}

} // namespace
