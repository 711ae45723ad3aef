// The domain table at 10,000, 100,000 and 1,000,000 domains: every kind of
// view sort (by name, by TLD, by a date, by SID, by a text most rows share,
// by a category flag), the letter and group filters and the lookup due test
// over every row, beside a plain std::sort of the same folded names. Sorting
// should stay near n log n and the rest linear as the table grows.
//
//   cmake --preset release && cmake --build --preset release --target table_scale_bench
//   build/release/bench/table_scale_bench

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "support/BenchMain.h"
#include "support/FilledDomainTable.h"
#include "support/TableWalks.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

namespace Col = DomainTableColumns;

const int kSizes[] = {10000, 100000, 1000000};

// A project of that many domains as the user has it open: made, saved and
// loaded again from its file.
CDomainManagerData& table(int rows)
{
    static QTemporaryDir dir;
    static std::map<int, std::unique_ptr<CDomainManagerData>> tables;
    auto& t = tables[rows];
    if (!t) {
        const QString path = dir.filePath(QStringLiteral("domaindata-%1.bin").arg(rows));
        filledTable(domainNames(rows, 1))->SaveToFile(path);
        t = std::make_unique<CDomainManagerData>();
        if (!t->LoadFromFile(path))
            qFatal("the table did not load");
    }
    return *t;
}

int rowsOf(const benchmark::State& state)
{
    return static_cast<int>(state.range(1));
}

const char* const kSortColumns[] = {"Domain", "TLD",    "Registry Expiry",
                                    "SID",    "Status", "[Parked Domains]"};

void BM_ViewSort(benchmark::State& state)
{
    timeViewSort(state, table(rowsOf(state)), QString::fromLatin1(kSortColumns[state.range(0)]));
}

// The reference for the sort by name: the names folded in advance, sorted
// by code unit as plain strings.
void BM_PlainSortOfFoldedNames(benchmark::State& state)
{
    CDomainManagerData& t = table(rowsOf(state));
    std::vector<QString> folded;
    folded.reserve(static_cast<size_t>(t.GetRowCount()));
    for (int row = 0; row < t.GetRowCount(); ++row)
        folded.push_back(t.GetString(row, Col::Domain).toCaseFolded());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> names = folded;
        state.ResumeTiming();
        std::sort(names.begin(), names.end());
        benchmark::DoNotOptimize(names.data());
        state.PauseTiming();
        names = {};
        state.ResumeTiming();
    }
}

const char* const kFilters[] = {"Alpha S",          "Alpha W",         "Parked Domains",
                                "Business Domains", "about to expire", "Checked 180+ Days Ago"};

void BM_Filter(benchmark::State& state)
{
    CDomainManagerData& t = table(rowsOf(state));
    timeFilter(state, t, QString::fromLatin1(kFilters[state.range(0)]));
    t.SetFilter(QStringLiteral("all domains"));
}

void BM_DueTestEveryRow(benchmark::State& state)
{
    timeDueTestEveryRow(state, table(rowsOf(state)));
}

void sizes(benchmark::internal::Benchmark* b, size_t kinds)
{
    for (const int rows : kSizes) {
        for (size_t kind = 0; kind < kinds; ++kind)
            b->Args({static_cast<int64_t>(kind), rows});
    }
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ViewSort)->Apply([](auto* b) { sizes(b, std::size(kSortColumns)); });
BENCHMARK(BM_PlainSortOfFoldedNames)->Apply([](auto* b) { sizes(b, 1); });
BENCHMARK(BM_Filter)->Apply([](auto* b) { sizes(b, std::size(kFilters)); });
BENCHMARK(BM_DueTestEveryRow)->Apply([](auto* b) { sizes(b, 1); });

} // namespace

int main(int argc, char** argv)
{
    // Temporary settings: no filter here asks for a find word.
    return BenchMain(argc, argv, BenchMain::App::Core).run();
}
