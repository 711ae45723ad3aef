// The memory a lookup pass leaves behind: every domain of a project of 100k
// or 1M rows stores one of the sample whois replies the way a finished
// lookup does (`WhoisRowStore::StoreWhoisText`). The rows keep their texts
// and values; the reader keeps the readings of the replies stored last,
// within its budget, for the next store of each.
//
// Counters:
// - table_MB: resident memory before the pass (the table of empty rows);
// - rss_MB: resident memory after the pass (/proc/self/statm);
// - peak_MB: the most the process was ever resident (getrusage);
// - kept: the replies the reader keeps after the pass;
// - kept_MB: the allocator's bytes the kept replies alone hold, which
//   letting go of them frees (texts shared with the rows stay).
//
// Run each size in a process of its own, so that the peak is that size's:
//   build/release/bench/kept_replies_bench --benchmark_filter=/100000/
//   build/release/bench/kept_replies_bench --benchmark_filter=/1000000/

#include "domaindata/CDomainManagerData.h"
#include "domaindata/WhoisRowStore.h"
#include "lookup/LookupWhoisReader.h"
#include "lookup/WhoisServerTable.h"
#include "lookup/WhoisTokenSettings.h"
#include "support/BenchMain.h"
#include "support/HeapAllocator.h"
#include "support/ResidentMemory.h"
#include "support/WhoisSamples.h"

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0; // KiB on Linux
}

std::shared_ptr<LookupWhoisReader> newReader()
{
    return std::make_shared<LookupWhoisReader>(WhoisTokenSettings::current(),
                                               WhoisServerTable::current());
}

/// A table of `count` domains "d<n>.t<sample>", row n for domain n.
void addDomains(CDomainManagerData& table, int count, size_t samples)
{
    table.AddDomainBatched(CDomainManagerData::BeginBatch, QString(), QString());
    for (int n = 0; n < count; ++n)
        table.AddDomainBatched(CDomainManagerData::AddOne,
                               QStringLiteral("d%1.t%2").arg(n).arg(size_t(n) % samples),
                               QString());
    table.AddDomainBatched(CDomainManagerData::EndBatch, QString(), QString());
}

/// Stores sample n % samples into row n of the first `count` rows; the
/// replies stored.
int storePass(WhoisRowStore& store, int count, const std::vector<WhoisSample>& samples)
{
    int stored = 0;
    for (int n = 0; n < count; ++n) {
        const WhoisSample& sample = samples[size_t(n) % samples.size()];
        stored += store.StoreWhoisText(n, sample.text, sample.server, WhoisRowStore::Registry) == 0;
    }
    return stored;
}

void BM_ResidentMemoryAfterALookupPass(benchmark::State& state)
{
    const int domains = int(state.range(0));
    const std::vector<WhoisSample> samples = loadWhoisSamples(false);
    answerSampleTlds(samples);
    {
        // The servers learn their date order once, as they would have before.
        CDomainManagerData first;
        addDomains(first, int(samples.size()), samples.size());
        const std::shared_ptr<LookupWhoisReader> reader = newReader();
        WhoisRowStore store(first, *reader);
        storePass(store, int(samples.size()), samples);
    }
    CDomainManagerData table;
    addDomains(table, domains, samples.size());
    const std::shared_ptr<LookupWhoisReader> reader = newReader();
    WhoisRowStore store(table, *reader);
    const double tableBytes = residentBytes();
    int stored = 0;
    for (auto _ : state)
        stored = storePass(store, domains, samples);
    state.counters["table_MB"] = tableBytes / kMiB;
    state.counters["rss_MB"] = residentBytes() / kMiB;
    state.counters["peak_MB"] = peakResidentBytes() / kMiB;
    state.counters["stored"] = stored;
    state.counters["kept"] = double(reader->keptReplyCount());
    const double heapWithKept = heapInUse();
    reader->forgetStoredReplies();
    state.counters["kept_MB"] = (heapWithKept - heapInUse()) / kMiB;
    state.counters["replies/s"] =
        benchmark::Counter(double(state.iterations()) * domains, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ResidentMemoryAfterALookupPass)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir data;
    qputenv("KESTRAVA_DATA_DIR", data.path().toUtf8());
    BenchMain bench(argc, argv, BenchMain::App::Core);
    return bench.run();
}
