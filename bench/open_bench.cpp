// Opening a large project in a fresh process: 100,000 domains with two raw
// whois replies of about 3 KB each. Each run starts this program again as a
// child that either opens the domain table or reads the same file into
// nothing in 128 KiB pieces (as `cat file > /dev/null` does), so neither
// finds memory that an earlier run freed. The file stays in the page cache.
//
// Saving the opened project is measured against a copy of the same file
// made in 128 KiB pieces and ended by fdatasync (as a save ends too): over
// the file it was opened from and to another file, at 10,000, 100,000 and
// 300,000 domains.
//
//   cmake --preset release && cmake --build --preset release --target open_bench
//   build/release/bench/open_bench

#include "domaindata/CDomainManagerData.h"
#include "support/BenchMain.h"
#include "support/DomainTableFixture.h"
#include "support/ResidentMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;
const char kChildOption[] = "--open-child";

// The child's work: prints "seconds resident_bytes".
int runChild(const char* mode, const char* path)
{
    const double residentBefore = residentBytes();
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<CDomainManagerData> table;
    if (std::strcmp(mode, "open") == 0) {
        table = std::make_unique<CDomainManagerData>();
        if (!table->LoadFromFile(QString::fromLocal8Bit(path)))
            return 1;
    } else {
        QFile file(QString::fromLocal8Bit(path));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        std::vector<char> piece(128 * 1024);
        while (file.read(piece.data(), static_cast<qint64>(piece.size())) > 0) {
        }
    }
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    std::printf("%.6f %.0f\n", seconds, residentBytes() - residentBefore);
    return 0;
}

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    qint64 bytes = 0;
};

Fixture& fixture()
{
    static std::unique_ptr<Fixture> f;
    if (!f) {
        f = std::make_unique<Fixture>();
        f->path = f->dir.filePath(QStringLiteral("domaindata.bin"));
        {
            CDomainManagerData table;
            buildTable(table, kRows);
            table.SaveToFile(f->path);
        }
        f->bytes = QFile(f->path).size();
    }
    return *f;
}

struct ChildRun
{
    bool ok = false;
    double seconds = 0;
    double resident = 0;
    /// From starting the child to its exit, as the parent sees it.
    double outsideSeconds = 0;
};

ChildRun runInChild(const char* mode, const QString& path)
{
    QProcess child;
    QElapsedTimer outside;
    outside.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildOption), QString::fromLatin1(mode), path});
    ChildRun run;
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return run;
    run.outsideSeconds = static_cast<double>(outside.nsecsElapsed()) / 1e9;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return run;
    run.seconds = fields[0].toDouble(&run.ok);
    run.resident = fields[1].toDouble();
    return run;
}

// The open time is the measurement; the read of the same file in a fresh
// process, the resident memory and the ratios are counters. The "outside"
// figures time each child from its start to its exit as the parent sees
// it: starting the program, the open, and freeing the table at exit.
void BM_ColdOpenAgainstRead(benchmark::State& state)
{
    Fixture& f = fixture();
    runInChild("read", f.path); // the file into the page cache
    double openSeconds = 0;
    double readSeconds = 0;
    double openOutside = 0;
    double readOutside = 0;
    double resident = 0;
    for (auto _ : state) {
        const ChildRun read = runInChild("read", f.path);
        const ChildRun open = runInChild("open", f.path);
        if (!read.ok || !open.ok) {
            state.SkipWithError("a child run failed");
            return;
        }
        state.SetIterationTime(open.seconds);
        openSeconds += open.seconds;
        readSeconds += read.seconds;
        openOutside += open.outsideSeconds;
        readOutside += read.outsideSeconds;
        resident = std::max(resident, open.resident);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
    state.counters["read_s"] = readSeconds / runs;
    state.counters["open_to_read"] = readSeconds > 0 ? openSeconds / readSeconds : 0;
    state.counters["open_outside_s"] = openOutside / runs;
    state.counters["read_outside_s"] = readOutside / runs;
    state.counters["outside_open_to_read"] = readOutside > 0 ? openOutside / readOutside : 0;
    state.counters["rss_MB"] = resident / 1e6;
    state.counters["rss_to_file"] = resident / static_cast<double>(f.bytes);
}

// Copies a file and waits until it is on the disk; false on any failure.
bool syncedCopy(const QString& from, const QString& to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out =
        ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = in >= 0 && out >= 0;
    std::vector<char> piece(128 * 1024);
    while (ok) {
        const ssize_t got = ::read(in, piece.data(), piece.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = ::write(out, piece.data(), static_cast<size_t>(got)) == got;
    }
    ok = ok && ::fdatasync(out) == 0;
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    return ok;
}

// The save time is the measurement; the synced copy and the ratio are
// counters. The table is opened once; each save reads the texts it left in
// the file from the file the previous save wrote.
void BM_SaveAgainstSyncedCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    CDomainManagerData table;
    if (!table.LoadFromFile(f.path)) {
        state.SkipWithError("the table did not load");
        return;
    }
    const QString saved = f.dir.filePath(QStringLiteral("saved.bin"));
    const QString copied = f.dir.filePath(QStringLiteral("copied.bin"));
    double saveSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!table.SaveToFile(saved)) {
            state.SkipWithError("the save failed");
            return;
        }
        const double save = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        if (!syncedCopy(f.path, copied)) {
            state.SkipWithError("the copy failed");
            return;
        }
        copySeconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        saveSeconds += save;
        state.SetIterationTime(save);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["copy_s"] = copySeconds / runs;
    state.counters["save_to_copy"] = copySeconds > 0 ? saveSeconds / copySeconds : 0;
    QFile::remove(saved);
    QFile::remove(copied);
}

// A saved table of `rows` domains, made once per size. Above 100,000 rows
// the replies repeat as shared texts, so that making the file does not
// hold gigabytes; the file has the same size and layout.
const Fixture& sizedFixture(int rows)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[rows];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->path = f->dir.filePath(QStringLiteral("domaindata.bin"));
        {
            CDomainManagerData table;
            buildTable(table, rows, rows > 100000 ? 1000 : 0);
            table.SaveToFile(f->path);
        }
        f->bytes = QFile(f->path).size();
    }
    return *f;
}

// Times saves of a table opened from a copy of the fixture, each beside a
// synced copy of the file the save reads from. `target` names the file of
// the nth save.
template <typename Target> void timeSavesAgainstSyncedCopy(benchmark::State& state, Target target)
{
    const Fixture& f = sizedFixture(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString opened = dir.filePath(QStringLiteral("domaindata.bin"));
    const QString copied = dir.filePath(QStringLiteral("copied.bin"));
    CDomainManagerData table;
    if (!QFile::copy(f.path, opened) || !table.LoadFromFile(opened)) {
        state.SkipWithError("the table did not load");
        return;
    }
    QString source = opened;
    double saveSeconds = 0;
    double copySeconds = 0;
    int saves = 0;
    for (auto _ : state) {
        const QString path = target(dir, saves++);
        QElapsedTimer timer;
        timer.start();
        if (!syncedCopy(source, copied)) {
            state.SkipWithError("the copy failed");
            return;
        }
        const double copy = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        if (!table.SaveToFile(path)) {
            state.SkipWithError("the save failed");
            return;
        }
        const double save = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        source = path;
        copySeconds += copy;
        saveSeconds += save;
        state.SetIterationTime(save);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
    state.counters["copy_s"] = copySeconds / runs;
    state.counters["save_to_copy"] = copySeconds > 0 ? saveSeconds / copySeconds : 0;
}

// File > Save: the opened file is replaced by the save, which reads the
// texts it left in that file from it.
void BM_SaveOverOpenFile(benchmark::State& state)
{
    timeSavesAgainstSyncedCopy(state, [](const QTemporaryDir& dir, int) {
        return dir.filePath(QStringLiteral("domaindata.bin"));
    });
}

// Saving to another file: each save writes the file the table did not come
// from, reading the texts from the one it did.
void BM_SaveToAnotherFile(benchmark::State& state)
{
    timeSavesAgainstSyncedCopy(state, [](const QTemporaryDir& dir, int n) {
        return dir.filePath(n % 2 ? QStringLiteral("other-a.bin") : QStringLiteral("other-b.bin"));
    });
}

} // namespace

namespace {

void saveSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(300000);
    b->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
}

} // namespace

BENCHMARK(BM_SaveOverOpenFile)->Apply(saveSizes);
BENCHMARK(BM_SaveToAnotherFile)->Apply(saveSizes);
BENCHMARK(BM_ColdOpenAgainstRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SaveAgainstSyncedCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kChildOption) == 0)
        return runChild(argv[2], argv[3]);
    return BenchMain(argc, argv, BenchMain::App::Core, BenchMain::Settings::Untouched).run();
}
