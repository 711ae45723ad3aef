/*
 * Runs the keyword list functions on small lists and compares the whole resulting list, so order
 * matters as much as content. The functions change the list they are given, and those that return
 * a number mostly report its new size. A position code recurs through the removal tools: 0 start,
 * 1 end, 2 middle, 3 anywhere, 4 start or end. Tools that multiply entries have a counting partner
 * that predicts the size, and they refuse with -1 when the result would be too large. The last
 * test puts fake user interface services in place to observe progress and cancelling.
 */
#include "uikit/keywordtools/KeywordListTools.h"

#include "support/TestFakes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList list(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << s(t);
    return out;
}

TEST(KeywordListTools, RemoveCharactersByPosition)
{
    // A whole run at an end counts as that end, not as the middle. From "--a-b--", position 0
    // takes both leading dashes, while position 2 takes only the dash between a and b and leaves
    // the outer pairs.
    const struct
    {
        int position;
        const char* expected;
    } cases[] = {{0, "a-b--"}, {1, "--a-b"}, {2, "--ab--"}, {3, "ab"}, {4, "a-b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        QStringList l = list({"--a-b--"});
        RemoveCharacters(l, u"-", c.position);
        EXPECT_EQ(l, list({c.expected}));
    }
    QStringList unchanged = list({"abc"});
    RemoveCharacters(unchanged, QString(1000, QLatin1Char('a')), 3);
    EXPECT_EQ(unchanged, list({"abc"})) << "a set of 1,000 characters changes nothing";
}

TEST(KeywordListTools, RemoveEntriesContainingTestsTheFirstOccurrenceOnly)
{
    // The first "ab" in "ab ab" is at the start, so position 1 keeps that entry although it also
    // ends in "ab". In "cab d" the word lies inside, so only positions 2 and 3 drop the entry.
    const struct
    {
        int position;
        QStringList kept;
    } cases[] = {
        {0, list({"xx ab", "cab d"})}, {1, list({"ab ab", "cab d"})},
        {2, list({"xx ab", "ab ab"})}, {3, list({})},
        {4, list({"cab d"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        QStringList l = list({"xx ab", "ab ab", "cab d"});
        // The words come one to a line. "zz" matches nothing here, so an entry is dropped as soon
        // as one of the words fits. The return value is the number of entries left.
        EXPECT_EQ(RemoveEntriesContaining(l, s("zz\r\nab"), c.position), c.kept.size());
        EXPECT_EQ(l, c.kept);
    }
}

TEST(KeywordListTools, RemoveSubstringsByPosition)
{
    // Removal repeats as long as the word still fits the position: "the the best the" loses both
    // leading "the " and keeps the last one. In the final case a tab separates the words; taking
    // "new" off both ends leaves " york ", where "york" touches neither end because of the spaces.
    const struct
    {
        const char* entry;
        const char* words;
        int position;
        const char* expected;
    } cases[] = {
        {"the the best the", "the ", 0, "best the"},
        {"of best of", " of", 1, "of best"},
        {"a-b-c", "-", 2, "abc"},
        {"-a-b", "-", 2, "-a-b"}, // only the first occurrence is looked at
        {"xaxbx", "x", 3, "ab"},
        {"abab", "ab", 4, ""},
        {"new york new", "new\tyork", 4, " york "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        QStringList l = list({c.entry});
        RemoveSubstrings(l, s(c.words), c.position);
        EXPECT_EQ(l, list({c.expected}));
    }
}

TEST(KeywordListTools, RemoveSubstringsTakesTheWordOnlyWhereItStands)
{
    // Results for positions 0 (start), 1 (end), 2 (middle), 3 (anywhere)
    // and 4 (start or end).
    const struct
    {
        const char* entry;
        const char* word;
        // Indexed by position code. Spaces around a removed word stay, so "x ab y" becomes "x  y"
        // with two spaces. For "hello" and " cheap" the lengths differ by 5 - 6 = -1, the same
        // value a failed index search gives, which is why that pair is tested.
        std::array<const char*, 5> byPosition;
    } cases[] = {
        {"ab x", "ab", {" x", "ab x", "ab x", " x", " x"}},
        {"x ab", "ab", {"x ab", "x ", "x ab", "x ", "x "}},
        {"x ab y", "ab", {"x ab y", "x ab y", "x  y", "x  y", "x ab y"}},
        // One character shorter than the word: "not found" must not pass
        // for "at the end".
        {"hello", " cheap", {"hello", "hello", "hello", "hello", "hello"}},
        {"", "ab", {"", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        for (int position = 0; position < 5; ++position) {
            SCOPED_TRACE(testing::Message() << '"' << c.entry << "\" at " << position);
            QStringList l = list({c.entry});
            // The count stays 1 even where the entry ends up empty or was empty from the start:
            // this tool edits entries but does not drop them.
            EXPECT_EQ(RemoveSubstrings(l, s(c.word), position), 1);
            EXPECT_EQ(l, list({c.byPosition[size_t(position)]}));
        }
    }
}

TEST(KeywordListTools, AppendWordsOrderAndReplace)
{
    QStringList l = list({"a", "b"});
    // Entries are walked from last to first, and for each the words in their given order, so "b"
    // yields "bx" and "by" before "a" is reached. With true as the last argument the originals are
    // replaced: 2 entries times 2 words gives 4.
    EXPECT_EQ(AppendWords(l, s("x\r\ny"), 1, true), 4);
    EXPECT_EQ(l, list({"bx", "by", "ax", "ay"}));

    l = list({"a", "b"});
    // Position 0 puts the word in front, and false keeps the originals ahead of the new entries.
    // Nothing is inserted between word and entry, so the trailing space in "best " has to survive
    // the splitting into lines.
    AppendWords(l, s("best \r\n"), 0, false);
    EXPECT_EQ(l, list({"a", "b", "best b", "best a"}));
}

TEST(KeywordListTools, AddMisspellingsMakesEveryKindInOrder)
{
    QStringList l;
    // The letters are handled in turn. For "a": one missing, one swapped with the next, one
    // doubled and four keyboard neighbours, 7 in all. For "b" there is no next letter to swap
    // with, so 6 follow, making 13. The correct word itself is not added.
    EXPECT_EQ(AddMisspellings(l, s("ab"), MisspellKinds{}), 13);
    EXPECT_EQ(l,
              list({"b", "ba", "aab", "sb", "zb", "qb", "wb", "a", "abb", "av", "an", "ag", "ah"}));
    EXPECT_EQ(MisspellingCount(s("ab"), MisspellKinds{}), 13u);

    l.clear();
    AddMisspellings(l, s("A-"), MisspellKinds{false, false, false, true});
    EXPECT_EQ(l, list({"S-", "Z-", "Q-", "W-"})) << "upper-case neighbours; '-' is skipped";
}

TEST(KeywordListTools, RecombineReplacesShortEntriesByEveryOrdering)
{
    // Three kinds of entry: eight words are too many and stay as they are, "a b.c" splits at the
    // space and the dot into three words with 3! = 6 orderings, and ";;" holds no word and
    // vanishes. That makes 1 + 6 + 0 = 7.
    QStringList l = list({"one two three four five six seven eight", "a b.c", ";;"});
    EXPECT_EQ(RecombineResultCount(l), 7u);
    EXPECT_EQ(RecombineWords(l), 7);
    EXPECT_EQ(l, list({"one two three four five six seven eight", "a b c", "a c b", "b a c",
                       "b c a", "c a b", "c b a"}));
}

TEST(KeywordListTools, MergesRefuseBeyondTheCap)
{
    // 1,500 entries of 7 words would make 7.5 million orderings.
    QStringList seven(1500, s("a b c d e f g"));
    // Seven words are still recombined, at 7! = 5040 orderings per entry. The refusal has to come
    // before the list is touched, so its size is checked as well.
    EXPECT_EQ(RecombineResultCount(seven), 1500u * 5040u);
    EXPECT_EQ(RecombineWords(seven), -1);
    EXPECT_EQ(seven.size(), 1500);

    QStringList entries(2000, s("k"));
    QString words;
    for (int i = 0; i < 1001; ++i)
        words += QString::number(i) + QStringLiteral("\r\n");
    // 2,000 entries times 1,001 words. The line break after the last number adds no empty word, or
    // the count would be 2,004,000.
    EXPECT_EQ(AppendWordsResultCount(entries, words, true), 2'002'000u);
    EXPECT_EQ(AppendWords(entries, words, 1, true), -1);
    EXPECT_EQ(entries.size(), 2000);
    EXPECT_TRUE(KeywordListTooLargeText(2'002'000u).contains(QStringLiteral("at most")));
}

TEST(KeywordListTools, InPlaceTools)
{
    // In the word count cases the last argument picks what is removed: 0 fewer words than the
    // number, 1 exactly as many, 2 more.
    const struct
    {
        const char* name;
        std::function<void(QStringList&)> tool;
        QStringList before;
        // Some results hide a rule. Repeats are compared with case, so "aA" stays. Wrapping first
        // strips the quotes, the semicolon and the outer spaces. Splitting appends to what the
        // list already holds, skips empty pieces and keeps the space in "y ".
        QStringList after;
    } cases[] = {
        {"trim", [](QStringList& l) { TrimEntries(l, u" \t"); }, list({"\t a b  "}), list({"a b"})},
        {"trim nothing", [](QStringList& l) { TrimEntries(l, u""); }, list({" a "}), list({" a "})},
        {"spaces", [](QStringList& l) { CollapseSpaces(l); }, list({"a   b  c"}), list({"a b c"})},
        {"repeats", [](QStringList& l) { CollapseRepeatedCharacters(l); },
         list({"accommodate", "aA"}), list({"acomodate", "aA"})},
        {"wrap", [](QStringList& l) { WrapEntries(l, u"[]"); }, list({" \"red car\"; "}),
         list({"[red car]"})},
        {"lower", [](QStringList& l) { ChangeCase(l, 0); }, list({"Red CAR"}), list({"red car"})},
        {"upper", [](QStringList& l) { ChangeCase(l, 1); }, list({"Red car"}), list({"RED CAR"})},
        {"title", [](QStringList& l) { ChangeCase(l, 2); }, list({"rED cAR"}), list({"Red Car"})},
        {"replace", [](QStringList& l) { ReplaceInEntries(s("a"), s("o"), l); },
         list({"car", "CAR"}), list({"cor", "CAR"})},
        {"copies", [](QStringList& l) { AddReplacedCopies(l, s("car"), s("auto")); },
         list({"red car", "bike"}), list({"red car", "bike", "red auto"})},
        {"fewer words", [](QStringList& l) { RemoveByWordCount(l, 2, 0); },
         list({"  a  ", "a b", "a b c"}), list({"a b", "a b c"})},
        {"equal words", [](QStringList& l) { RemoveByWordCount(l, 2, 1); },
         list({"a", "a b", "a b c"}), list({"a", "a b c"})},
        {"more words", [](QStringList& l) { RemoveByWordCount(l, 2, 2); },
         list({"a", "a b", "a b c"}), list({"a", "a b"})},
        {"split", [](QStringList& l) { SplitStringWithProgress(u"x\r\n\r\ny \n", l, u"\r\n"); },
         list({"w"}), list({"w", "x", "y "})},
        {"rows",
         [](QStringList& l) {
             // Row numbers refer to the list as it was before the call. They are given highest
             // first, so taking out row 2 does not shift row 0.
             RemoveEntriesAt(l, {2, 0});
         },
         list({"a", "b", "c", "d"}), list({"b", "d"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList l = c.before;
        c.tool(l);
        EXPECT_EQ(l, c.after);
    }
}

TEST(KeywordListTools, JoinAndWordCount)
{
    QString out;
    // The separator also follows the last entry, and the return value is the length of the text:
    // "a, b, " has 6 characters.
    EXPECT_EQ(JoinStringsWithProgress(list({"a", "b"}), out, s(", ")), 6);
    EXPECT_EQ(out, s("a, b, "));
    EXPECT_EQ(CountWordsTrimmed(s("  two words ")), 2);
    EXPECT_EQ(CountWordsTrimmed(s("   ")), 0);
}

TEST(KeywordListTools, ShowsProgressAndKeepsWorkDoneBeforeCancel)
{
    ScopedUiFakes ui;
    // Cancels at the first progress report. One entry has been processed by then, so "b1" is added
    // and "a2" and "a3" get no copy. What was done is kept, not rolled back.
    ui.progress.cancelAtPercent = 0;
    QStringList l = list({"a1", "a2", "a3"});
    EXPECT_EQ(AddReplacedCopies(l, s("a"), s("b")), 4);
    EXPECT_EQ(l, list({"a1", "a2", "a3", "b1"}));
    EXPECT_EQ(ui.progress.starts, 1);
    // A cancelled run still has to close its progress display, so starts and finishes must match.
    EXPECT_EQ(ui.progress.finishes, 1);

    // Backward tools start at the last entry.
    l = list({"a", "b c", "d e"});
    // Both "b c" and "d e" have two words, but only "d e" goes: the walk begins at the end and is
    // cancelled after one entry.
    RemoveByWordCount(l, 2, 1);
    EXPECT_EQ(l, list({"a", "b c"}));

    // An empty list or no words: no progress window at all.
    ui.progress.starts = 0;
    QStringList empty;
    ChangeCase(empty, 1);
    QStringList one = list({"a"});
    AppendWords(one, s("\r\n"), 1, true);
    EXPECT_EQ(one, list({"a"}));
    EXPECT_EQ(ui.progress.starts, 0);
}

} // namespace
