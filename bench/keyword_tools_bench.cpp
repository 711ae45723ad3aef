// The keyword list tools on a list of 100,000 phrases, each tool once per
// iteration on a fresh copy; the merges that multiply a list run at the size
// their cap allows (about 2 million entries made).
#include "uikit/keywordtools/CStringListView.h"
#include "uikit/keywordtools/KeywordListTools.h"

#include "foundation/StringListUtils.h"
#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>

namespace {

constexpr int kKeywords = 100000;

/// Phrases of one to four words from a small vocabulary, with runs of
/// spaces, repeated letters, punctuation and duplicates among them.
QStringList makeKeywords(int count)
{
    static const std::array<const char*, 16> vocabulary{
        "cheap",  "hotel", "booking", "red",    "car",   "rental", "new", "york",
        "coffee", "shop",  "online",  "school", "bikes", "best",   "of",  "deals"};
    QStringList list;
    list.reserve(count);
    // A fixed seed gives the same phrases in each run, so timings of different builds compare. The
    // first entry comes out as "car!0".
    quint32 seed = 12345;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps modulo 2^32 by definition. The choices below shift by 16
        // because the low bits of such a generator repeat after few steps. The remainder 0 to 3
        // gives one to four words.
        seed = seed * 1103515245u + 12345u;
        const int words = 1 + int((seed >> 16) % 4);
        QString phrase;
        for (int w = 0; w < words; ++w) {
            seed = seed * 1103515245u + 12345u;
            // The low three bits cycle through all eight values, so every eighth draw qualifies
            // for a double space, and it gets one unless it picks the first word of a phrase.
            if (w > 0)
                phrase += (seed & 7u) == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
            phrase += QString::fromLatin1(vocabulary[(seed >> 16) % vocabulary.size()]);
        }
        if (i % 10 == 0)
            phrase += QStringLiteral("!");
        // Entries i and i + 50000 end in the same number, and both or neither carry the "!", so
        // they are equal when their words agree too. The number follows without a space.
        list << phrase + QString::number(i % 50000);
    }
    return list;
}

const QStringList& keywords()
{
    static const QStringList list = makeKeywords(kKeywords);
    return list;
}

// Runs one tool per pass and reports the list size the last pass left. Input that a tool needs
// besides the list is prepared by the caller, outside the timing.
void runTool(benchmark::State& state, const QStringList& input,
             const std::function<void(QStringList&)>& tool)
{
    qsizetype entries = 0;
    for (auto _ : state) {
        // The copy shares its data with the input until the tool first writes to it; that
        // detaching copy is part of the measured time and keeps the input unchanged for the next
        // pass.
        QStringList list = input;
        tool(list);
        entries = list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["entries_after"] = double(entries);
}

/// A keyword view over its own list, for the sorts and selections.
class BenchKeywordView final : public CStringListView
{
public:
    // Hands out the member itself, so the view works in place on the list that a benchmark fills.
    QStringList* GetStringArray() override { return &list; }
    QStringList list;
};

void BM_Split(benchmark::State& state)
{
    const QString text = keywords().join(QStringLiteral("\r\n"));
    runTool(state, QStringList(),
            [&text](QStringList& l) { SplitStringWithProgress(text, l, u"\r\n"); });
}
BENCHMARK(BM_Split)->Unit(benchmark::kMillisecond);

void BM_Trim(benchmark::State& state)
{
    // The set covers the digits and "!" that makeKeywords puts at the end, so every phrase ends in
    // a character to trim.
    runTool(state, keywords(), [](QStringList& l) { TrimEntries(l, u"!0123456789 "); });
}
BENCHMARK(BM_Trim)->Unit(benchmark::kMillisecond);

void BM_RemoveCharacters(benchmark::State& state)
{
    const int position = int(state.range(0));
    runTool(state, keywords(), [position](QStringList& l) {
        // Of these characters the phrases contain just "!", in one entry of ten, so the run mostly
        // measures scanning without a match.
        RemoveCharacters(l, u"`~,.<>/;:'\"[]}{|\\()_*^&%#@$!+=-?", position);
    });
}
BENCHMARK(BM_RemoveCharacters)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_CollapseSpaces(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) { CollapseSpaces(l); });
}
BENCHMARK(BM_CollapseSpaces)->Unit(benchmark::kMillisecond);

void BM_CollapseRepeatedCharacters(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) { CollapseRepeatedCharacters(l); });
}
BENCHMARK(BM_CollapseRepeatedCharacters)->Unit(benchmark::kMillisecond);

void BM_RemoveEntriesContaining(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) {
        RemoveEntriesContaining(l, QStringLiteral("car\r\nhotel\r\nshop"), 3);
    });
}
BENCHMARK(BM_RemoveEntriesContaining)->Unit(benchmark::kMillisecond);

void BM_RemoveSubstrings(benchmark::State& state)
{
    runTool(state, keywords(),
            [](QStringList& l) { RemoveSubstrings(l, QStringLiteral("cheap \r\n of"), 4); });
}
BENCHMARK(BM_RemoveSubstrings)->Unit(benchmark::kMillisecond);

void BM_WrapEntries(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) { WrapEntries(l, u"[]"); });
}
BENCHMARK(BM_WrapEntries)->Unit(benchmark::kMillisecond);

void BM_ChangeCase(benchmark::State& state)
{
    const int mode = int(state.range(0));
    runTool(state, keywords(), [mode](QStringList& l) { ChangeCase(l, mode); });
}
BENCHMARK(BM_ChangeCase)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_RemoveByWordCount(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) { RemoveByWordCount(l, 3, 0); });
}
BENCHMARK(BM_RemoveByWordCount)->Unit(benchmark::kMillisecond);

void BM_ReplaceInEntries(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) {
        // The list is the last argument here but the first in AddReplacedCopies.
        ReplaceInEntries(QStringLiteral("car"), QStringLiteral("auto"), l);
    });
}
BENCHMARK(BM_ReplaceInEntries)->Unit(benchmark::kMillisecond);

void BM_AddReplacedCopies(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) {
        AddReplacedCopies(l, QStringLiteral("car"), QStringLiteral("auto"));
    });
}
BENCHMARK(BM_AddReplacedCopies)->Unit(benchmark::kMillisecond);

void BM_Join(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) {
        QString out;
        JoinStringsWithProgress(l, out, QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(BM_Join)->Unit(benchmark::kMillisecond);

void BM_AppendOneWordReplacing(benchmark::State& state)
{
    runTool(state, keywords(),
            [](QStringList& l) { AppendWords(l, QStringLiteral(" online"), 1, true); });
}
BENCHMARK(BM_AppendOneWordReplacing)->Unit(benchmark::kMillisecond);

void BM_AppendAtTheCap(benchmark::State& state)
{
    // 2,000 phrases times 1,000 words: the largest product the cap allows.
    QString words;
    // Makes the lines " w0" to " w999" before timing starts; each word brings its own leading
    // space to separate it from the phrase.
    for (int i = 0; i < 1000; ++i)
        words += QStringLiteral(" w%1\r\n").arg(i);
    runTool(state, keywords().mid(0, 2000),
            [&words](QStringList& l) { AppendWords(l, words, 1, true); });
}
BENCHMARK(BM_AppendAtTheCap)->Unit(benchmark::kMillisecond);

void BM_Recombine(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) { RecombineWords(l); });
}
BENCHMARK(BM_Recombine)->Unit(benchmark::kMillisecond);

void BM_MisspellAtTheCap(benchmark::State& state)
{
    // As many phrases as the cap lets the generator expand.
    QStringList input = keywords();
    // Counts the misspellings of the phrases accepted so far, while n counts the phrases
    // themselves; both take room under the cap. With 10 phrases and 300 misspellings accepted, a
    // phrase with 40 more is tested as 11 + 300 + 40 = 351. The loop stops at the first phrase
    // that does not fit, even if a later one would.
    quint64 made = 0;
    qsizetype n = 0;
    while (n < input.size() &&
           quint64(n + 1) + made + MisspellingCount(input.at(n), MisspellKinds{}) <=
               kMaxKeywordListEntries)
        made += MisspellingCount(input.at(n++), MisspellKinds{});
    input.resize(n);
    state.counters["phrases"] = double(n);
    // The kinds must match those counted above, or the chosen phrases no longer fit the cap.
    runTool(state, input, [](QStringList& l) { MisspellEntries(l, MisspellKinds{}); });
}
BENCHMARK(BM_MisspellAtTheCap)->Unit(benchmark::kMillisecond);

void BM_RemoveDuplicates(benchmark::State& state)
{
    runTool(state, keywords(), [](QStringList& l) {
        // Trimming and collapsing come first, so that entries differing just in spacing are equal
        // when SortUnique compares them.
        TrimEntries(l, u"\t\r\n ");
        CollapseSpaces(l);
        SortUnique(false, l);
    });
}
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state)
{
    BenchKeywordView view;
    const int column = int(state.range(0));
    for (auto _ : state) {
        // Refilled in each pass, since the sort works on this list and the next pass would
        // otherwise start from sorted entries.
        view.list = keywords();
        view.SortByColumn(column, false);
    }
}
BENCHMARK(BM_Sort)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SelectByWords(benchmark::State& state)
{
    BenchKeywordView view;
    // Filled before OnInitialUpdate, so the view has its rows when it sets itself up.
    view.list = keywords();
    view.OnCreate();
    view.OnInitialUpdate();
    // Nothing in this loop clears the selection, so later passes start with the rows that the
    // first one selected.
    for (auto _ : state)
        benchmark::DoNotOptimize(view.SelectRowsByWords({QStringLiteral("hotel")}, 3));
}
BENCHMARK(BM_SelectByWords)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
