// Domain table at scale: save, load, sort by a date and find by SID for
// 10,000 and 100,000 domains with about fifty columns and two raw whois
// texts of about 3 KB each, beside plain file I/O of the same bytes.
//
//   cmake --preset release && cmake --build --preset release --target table_bench
//   build/release/bench/table_bench

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/BulkMemory.h"
#include "platform/ReleaseFreeHeap.h"
#include "support/BenchMain.h"
#include "support/DomainTableFixture.h"
#include "support/HeapAllocator.h"
#include "support/ResidentMemory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

namespace Col = DomainTableColumns;

// Keeps a built table together with the file saved from it, so load and save benchmarks of one
// size work on the same data. The directory goes away with the fixture, which stays in a static
// map until the program ends.
struct Fixture
{
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
    std::unique_ptr<CDomainManagerData> table;
};

// One saved table per size, built once.
Fixture& fixture(int n)
{
    // Keyed by row count. Indexing a new size inserts a null pointer, which is what the test below
    // takes as "not built yet"; benchmarks of the same size then share the one table.
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[n];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->path = f->dir.filePath(QStringLiteral("domaindata.bin"));
        f->table = std::make_unique<CDomainManagerData>();
        buildTable(*f->table, n);
        f->table->SaveToFile(f->path);
        // Read after the save, since this size is the base of the throughput and per-row figures.
        f->bytes = QFile(f->path).size();
    }
    return *f;
}

void setThroughput(benchmark::State& state, qint64 bytes)
{
    // The library divides this total by the measured time to get bytes per second. Three
    // iterations over a 60,000,000 byte file count as 180,000,000 bytes, and file_MB shows 60, in
    // decimal megabytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Save(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    // A name of its own, so that saving never overwrites the fixture's file, which the load
    // benchmarks read.
    const QString out = f.dir.filePath(QStringLiteral("save.bin"));
    for (auto _ : state) {
        if (!f.table->SaveToFile(out))
            state.SkipWithError("save failed");
    }
    setThroughput(state, f.bytes);
}

void BM_PlainWrite(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    QFile in(f.path);
    in.open(QIODevice::ReadOnly);
    // Read before the loop, so the timing covers only opening, writing and closing. The bytes are
    // those of the saved table, which makes the result comparable with BM_Save.
    const QByteArray bytes = in.readAll();
    const QString out = f.dir.filePath(QStringLiteral("plain.bin"));
    for (auto _ : state) {
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        // Closing inside the timed part counts the flush of QFile's own buffer to the system.
        file.close();
    }
    setThroughput(state, f.bytes);
}

void BM_Load(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto t = std::make_unique<CDomainManagerData>();
        if (!t->LoadFromFile(f.path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(t->GetRowCount());
        // Freeing the table is not part of the load.
        state.PauseTiming();
        // Destroyed while the clock stands still; left to the end of the loop body, the release
        // would be timed as part of the load.
        t.reset();
        state.ResumeTiming();
    }
    setThroughput(state, f.bytes);
}

// The floor for BM_Load: the same file read into one byte array, with no table made from it.
void BM_PlainRead(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
    setThroughput(state, f.bytes);
}

// Memory in use: the heap by the allocator's own count, and the chunks a
// large load cuts its rows from, which the allocator does not see.
double memoryInUse()
{
    return heapInUse() + static_cast<double>(BulkMemory::heldBytes());
}

// Measures the growth in memory across one load and divides it by the row count. A growth of
// 60,000,000 bytes over 10,000 rows would show as 6,000 bytes per row.
void BM_MemoryPerRow(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fixture& f = fixture(n);
    double perRow = 0;
    double residentPerRow = 0;
    for (auto _ : state) {
        ReleaseFreeHeap();
        // Both baselines are taken before the new table exists. The fixture's own table is in them
        // already and so cancels out of the difference.
        const double before = memoryInUse();
        const double residentBefore = residentBytes();
        auto t = std::make_unique<CDomainManagerData>();
        t->LoadFromFile(f.path);
        // Has to be read while the loaded table is still alive; after the reset its memory would
        // no longer count.
        perRow = (memoryInUse() - before) / n;
        residentPerRow = (residentBytes() - residentBefore) / n;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_row"] = perRow;
    state.counters["rss_bytes_per_row"] = residentPerRow;
    state.counters["file_bytes_per_row"] = static_cast<double>(f.bytes) / n;
    // Multiplying by n gives back the total growth, so 1.0 means that the loaded table takes as
    // much memory as its file has bytes.
    state.counters["heap_to_file"] = perRow * n / static_cast<double>(f.bytes);
}

// Times the sort and the index rebuild as one step. The gap to BM_SortByDateOnly shows what the
// rebuild adds.
void BM_SortByDateThenSid(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.table->SortByColumn(Col::RegistryExpiry, true);
        f.table->RebuildSidIndex();
    }
}

void BM_SortByDateOnly(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.table->SortByColumn(Col::RegistryExpiry, true);
        state.PauseTiming();
        // Left out of the timing but still done after each sort, because the table is shared with
        // the benchmarks that follow, among them the search by SID.
        f.table->RebuildSidIndex();
        state.ResumeTiming();
    }
}

void BM_FindRowBySid(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fixture& f = fixture(n);
    // The fixed seed gives the same sequence of SIDs in every run, so results can be compared.
    // Drawing the number is part of the measured time.
    std::mt19937 rng(7);
    // Both ends are included: for 10,000 rows the draws run from 1 to 10,000, and 0 is never asked
    // for.
    std::uniform_int_distribution<quint32> sid(1, static_cast<quint32>(n));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.table->FindRowBySid(sid(rng)));
}

} // namespace

// Arg is the row count that the function reads as range(0). Real time is used because waiting for
// the disk does not show in processor time.
BENCHMARK(BM_Save)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_PlainWrite)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_Load)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_PlainRead)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
// One iteration is enough: each pass overwrites the figures of the one before, and the counters
// report the last.
BENCHMARK(BM_MemoryPerRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortByDateThenSid)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_SortByDateOnly)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
// Has no fixed iteration count, so the library repeats this short call until the timing is steady.
BENCHMARK(BM_FindRowBySid)->Arg(10000)->Arg(100000);

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Core, BenchMain::Settings::Untouched).run();
}
