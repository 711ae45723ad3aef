// Domain table operations at 100,000 domains: removing repeated names, a
// batch add, rebuilding the view for a filter, sorting the view and the
// lookup due test over every row.
//
//   cmake --preset release && cmake --build --preset release --target domain_ops_bench
//   build/release/bench/domain_ops_bench

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "platform/Clock.h"
#include "support/BenchMain.h"
#include "support/FilledDomainTable.h"
#include "support/TableWalks.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

namespace Col = DomainTableColumns;

constexpr int kRows = 100000;

CDomainManagerData& sharedTable()
{
    static const auto table = filledTable(domainNames(kRows, 1));
    return *table;
}

// Times one operation on a fresh table of the names (each name added as it
// is, repeats included) per iteration; building and freeing it are not timed.
template <typename Operation>
void timeOnFreshTable(benchmark::State& state, const QStringList& names, Operation operation)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<CDomainManagerData>();
        for (const QString& name : names)
            t->AddDomainWithCategory(name, QString());
        state.ResumeTiming();
        benchmark::DoNotOptimize(operation(*t));
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}

void BM_BatchAdd(benchmark::State& state)
{
    const QStringList names = domainNames(kRows, 2);
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<CDomainManagerData>();
        state.ResumeTiming();
        t->AddDomainBatched(CDomainManagerData::BeginBatch, QString(), QString());
        for (const QString& name : names)
            t->AddDomainBatched(CDomainManagerData::AddOne, name, QString());
        t->AddDomainBatched(CDomainManagerData::EndBatch, QString(), QString());
        benchmark::DoNotOptimize(t->GetRowCount());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}

// Every name already held, each given a category: the exact-name lookup.
void BM_BatchAddKnownWithCategory(benchmark::State& state)
{
    const QStringList names = domainNames(kRows, 2);
    auto t = std::make_unique<CDomainManagerData>();
    for (const QString& name : names)
        t->AddDomainWithCategory(name, QString());
    const QString category = QStringLiteral("[Keyword Domains]");
    for (auto _ : state) {
        t->AddDomainBatched(CDomainManagerData::BeginBatch, QString(), QString());
        for (const QString& name : names)
            t->AddDomainBatched(CDomainManagerData::AddOne, name, category);
        t->AddDomainBatched(CDomainManagerData::EndBatch, QString(), QString());
    }
}

void BM_RemoveDuplicates(benchmark::State& state)
{
    // One name in ten comes twice, the second time in capitals.
    QStringList names = domainNames(kRows * 9 / 10, 3);
    for (int i = 0; names.size() < kRows; i += 9)
        names << names.at(i).toUpper();
    timeOnFreshTable(state, names, [](CDomainManagerData& t) { return t.RemoveDuplicates(); });
}

const char* const kFilters[] = {"about to expire", "uncategorized domains", "containing word",
                                "Alpha S",         "Checked 180+ Days Ago", "Parked Domains"};

void BM_FilterRebuild(benchmark::State& state)
{
    timeFilter(state, sharedTable(), QString::fromLatin1(kFilters[state.range(0)]));
}

const char* const kSortColumns[] = {"Domain", "TLD", "Registry Expiry", "SID"};

void BM_ViewSort(benchmark::State& state)
{
    timeViewSort(state, sharedTable(), QString::fromLatin1(kSortColumns[state.range(0)]));
}

void BM_DueTestEveryRow(benchmark::State& state)
{
    timeDueTestEveryRow(state, sharedTable());
}

// Not a target: deleting half the rows one by one, each step leaving the
// table consistent for the progress window's repaints.
void BM_DeleteHalf(benchmark::State& state)
{
    const QStringList names = domainNames(kRows, 4);
    QStringList half;
    for (qsizetype i = 0; i < names.size(); i += 2)
        half << names.at(i);
    timeOnFreshTable(state, names,
                     [&half](CDomainManagerData& t) { return t.DeleteDomains(half); });
}

BENCHMARK(BM_BatchAdd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BatchAddKnownWithCategory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FilterRebuild)->DenseRange(0, std::size(kFilters) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewSort)->DenseRange(0, std::size(kSortColumns) - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueTestEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteHalf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    BenchMain bench(argc, argv, BenchMain::App::Core);
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find"),
                       QStringLiteral("web*"));
    return bench.run();
}
