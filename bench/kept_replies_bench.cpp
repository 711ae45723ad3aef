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
// The distinct-reply case gives every domain a reply of its own, as the
// network does (a sample with the domain's query line added), then saves the
// table and opens the saved file again, as reopening the project does.
// Counters, all resident memory (/proc/self/statm), table_MB and peak_MB
// as above:
// - pass_MB: after the pass;
// - save_s: the time the save took;
// - saved_MB: after the save, the reader still keeping its replies;
// - saved_unkept_MB: after the save, the reader's kept replies let go;
// - reopened_MB: after the table and the reader were let go and the file
//   was opened again;
// - saved_to_reopened, saved_unkept_to_reopened: the ratios.
//
// Run each size in a process of its own, so that the peak is that size's:
//   build/release/bench/kept_replies_bench --benchmark_filter=/100000/
//   build/release/bench/kept_replies_bench --benchmark_filter=/1000000/

#include "domaindata/CDomainManagerData.h"
#include "domaindata/WhoisRowStore.h"
#include "lookup/LookupWhoisReader.h"
#include "lookup/WhoisServerTable.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ReleaseFreeHeap.h"
#include "support/BenchMain.h"
#include "support/HeapAllocator.h"
#include "support/ResidentMemory.h"
#include "support/WhoisSamples.h"

#include <QElapsedTimer>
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

/// Stores sample n % samples into row n of the first `count` rows (with a
/// line of its own added when `distinct`); the replies stored.
int storePass(WhoisRowStore& store, int count, const std::vector<WhoisSample>& samples,
              bool distinct = false)
{
    int stored = 0;
    for (int n = 0; n < count; ++n) {
        const WhoisSample& sample = samples[size_t(n) % samples.size()];
        const QString reply =
            distinct ? sample.text + QStringLiteral("\n% Query %1 answered\n").arg(n) : sample.text;
        stored += store.StoreWhoisText(n, reply, sample.server, WhoisRowStore::Registry) == 0;
    }
    return stored;
}

/// The servers learn their date order once, as they would have before.
void teachSampleServers(const std::vector<WhoisSample>& samples)
{
    CDomainManagerData first;
    addDomains(first, int(samples.size()), samples.size());
    const std::shared_ptr<LookupWhoisReader> reader = newReader();
    WhoisRowStore store(first, *reader);
    storePass(store, int(samples.size()), samples);
}

void BM_ResidentMemoryAfterALookupPass(benchmark::State& state)
{
    const int domains = int(state.range(0));
    const std::vector<WhoisSample> samples = loadWhoisSamples(false);
    answerSampleTlds(samples);
    teachSampleServers(samples);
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

void BM_ResidentMemoryWithDistinctRepliesSaved(benchmark::State& state)
{
    const int domains = int(state.range(0));
    const std::vector<WhoisSample> samples = loadWhoisSamples(false);
    answerSampleTlds(samples);
    teachSampleServers(samples);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("domaindata.bin"));
    auto table = std::make_unique<CDomainManagerData>();
    addDomains(*table, domains, samples.size());
    std::shared_ptr<LookupWhoisReader> reader = newReader();
    auto store = std::make_unique<WhoisRowStore>(*table, *reader);
    int stored = 0;
    state.counters["table_MB"] = residentBytes() / kMiB;
    for (auto _ : state)
        stored = storePass(*store, domains, samples, true);
    const double pass = residentBytes();
    QElapsedTimer timer;
    timer.start();
    if (!table->SaveToFile(path)) {
        state.SkipWithError("the save failed");
        return;
    }
    state.counters["save_s"] = double(timer.nsecsElapsed()) / 1e9;
    const double saved = residentBytes();
    reader->forgetStoredReplies();
    ReleaseFreeHeap();
    const double savedUnkept = residentBytes();
    // Reopened as the program does: the project let go, then read again.
    store.reset();
    reader.reset();
    table.reset();
    ReleaseFreeHeap();
    table = std::make_unique<CDomainManagerData>();
    if (!table->LoadFromFile(path)) {
        state.SkipWithError("the saved file did not open");
        return;
    }
    ReleaseFreeHeap();
    const double reopened = residentBytes();
    state.counters["stored"] = stored;
    state.counters["pass_MB"] = pass / kMiB;
    state.counters["saved_MB"] = saved / kMiB;
    state.counters["saved_unkept_MB"] = savedUnkept / kMiB;
    state.counters["reopened_MB"] = reopened / kMiB;
    state.counters["saved_to_reopened"] = saved / reopened;
    state.counters["saved_unkept_to_reopened"] = savedUnkept / reopened;
    state.counters["peak_MB"] = peakResidentBytes() / kMiB;
}
BENCHMARK(BM_ResidentMemoryWithDistinctRepliesSaved)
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
