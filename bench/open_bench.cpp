// Opening a large project in a fresh process: 100,000 domains with two raw
// whois replies of about 3 KB each. Each run starts this program again as a
// child that either opens the domain table or reads the same file into
// nothing in 128 KiB pieces (as `cat file > /dev/null` does), so neither
// finds memory that an earlier run freed. The file stays in the page cache.
//
// Saving the opened project is measured against a copy of the same file
// made in 128 KiB pieces and ended by fdatasync (as a save ends too).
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
};

ChildRun runInChild(const char* mode, const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kChildOption), QString::fromLatin1(mode), path});
    ChildRun run;
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return run;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 2)
        return run;
    run.seconds = fields[0].toDouble(&run.ok);
    run.resident = fields[1].toDouble();
    return run;
}

// The open time is the measurement; the read of the same file in a fresh
// process, the resident memory and the ratios are counters.
void BM_ColdOpenAgainstRead(benchmark::State& state)
{
    Fixture& f = fixture();
    runInChild("read", f.path); // the file into the page cache
    double openSeconds = 0;
    double readSeconds = 0;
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
        resident = std::max(resident, open.resident);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
    state.counters["read_s"] = readSeconds / runs;
    state.counters["open_to_read"] = readSeconds > 0 ? openSeconds / readSeconds : 0;
    state.counters["rss_MB"] = resident / 1e6;
    state.counters["rss_to_file"] = resident / static_cast<double>(f.bytes);
}

// Copies a file and waits until it is on the disk; false on any failure.
bool syncedCopy(const QString& from, const QString& to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(QFile::encodeName(to).constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

} // namespace

BENCHMARK(BM_ColdOpenAgainstRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_SaveAgainstSyncedCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kChildOption) == 0)
        return runChild(argv[2], argv[3]);
    return BenchMain(argc, argv, BenchMain::App::Core, BenchMain::Settings::Untouched).run();
}
