// Cost of printing a registrar's JSON reply: wide objects (many members, as
// in an account's list of domains) and deep nesting should both grow
// linearly with the size of the reply.
#include "services/JsonToText.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

QString wideJson(int members)
{
    QString json = QStringLiteral("[");
    for (int i = 0; i < members; ++i) {
        if (i)
            json += u',';
        json +=
            QStringLiteral(R"({"domain":"d%1.com","status":"ACTIVE","contact":{"city":"Oslo"}})")
                .arg(i);
    }
    return json + u']';
}

// `depth` levels, each opening with `open` and closing with `close`.
QString nestedJson(int depth, QStringView open, QStringView close)
{
    QString json;
    for (int i = 0; i < depth; ++i)
        json += open;
    json += QStringLiteral("\"v\"");
    for (int i = 0; i < depth; ++i)
        json += close;
    return json;
}

void PrintRepeatedly(benchmark::State& state, const QString& json)
{
    for (auto _ : state) {
        QStringList placeholders;
        benchmark::DoNotOptimize(JsonToText(json, placeholders));
    }
    state.SetComplexityN(state.range(0));
}

void BM_JsonToTextWide(benchmark::State& state)
{
    PrintRepeatedly(state, wideJson(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_JsonToTextWide)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

void BM_JsonToTextDeep(benchmark::State& state)
{
    PrintRepeatedly(state, nestedJson(static_cast<int>(state.range(0)), u"{\"k\":", u"}"));
}
BENCHMARK(BM_JsonToTextDeep)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

void BM_JsonToTextDeepArrays(benchmark::State& state)
{
    // Objects in arrays in objects: every array overlaps the object it holds.
    PrintRepeatedly(state, nestedJson(static_cast<int>(state.range(0)), u"{\"k\":[", u"]}"));
}
BENCHMARK(BM_JsonToTextDeepArrays)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

} // namespace

BENCHMARK_MAIN();
