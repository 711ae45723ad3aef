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

QString deepJson(int depth)
{
    QString json;
    for (int i = 0; i < depth; ++i)
        json += QStringLiteral("{\"k\":");
    json += QStringLiteral("\"v\"");
    for (int i = 0; i < depth; ++i)
        json += u'}';
    return json;
}

// Objects in arrays in objects: every array overlaps the object it holds.
QString deepArraysJson(int depth)
{
    QString json;
    for (int i = 0; i < depth; ++i)
        json += QStringLiteral("{\"k\":[");
    json += QStringLiteral("\"v\"");
    for (int i = 0; i < depth; ++i)
        json += QStringLiteral("]}");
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
    PrintRepeatedly(state, deepJson(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_JsonToTextDeep)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

void BM_JsonToTextDeepArrays(benchmark::State& state)
{
    PrintRepeatedly(state, deepArraysJson(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_JsonToTextDeepArrays)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

} // namespace

BENCHMARK_MAIN();
