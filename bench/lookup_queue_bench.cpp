// The lookup queue at the scale of a large project: "Lookup All" over
// 100,000 domains, then the whole queue drained by timer ticks against
// loopback whois servers with the connection limits and intervals lifted.
// The drain reports per dispatched entry the CPU time of the user-interface
// thread ("per_entry": the ticks and the delivery of each result through
// the event loop, freeing the finished lookup), the wall time from the
// first tick to the last result ("wall_per_entry"), and the CPU time of the
// whole process ("process_cpu_per_entry": the workers' connections and the
// loopback servers, which run in this process, included). Between ticks the
// thread sleeps until the results are in, as it does between the timer's
// ticks.
#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/LookupDueTest.h"
#include "lookup/CWhoisLookup.h"
#include "lookup/JobThread.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/LookupDocument.h"
#include "lookup/LookupEngine.h"
#include "lookup/LookupShell.h"
#include "lookup/RegistrarLookups.h"
#include "lookup/WhoisServerTable.h"
#include "platform/Clock.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"
#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "support/BenchMain.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>

namespace {

constexpr int kDomains = 100000;
const char* const kTlds[] = {"zza", "zzb", "zzc", "zzd"};

/// A whois server on a loopback address: reads the query line, answers one
/// line and closes. Kept lean, so that the drain measures the program's
/// side of the exchange: it blocks in accept() rather than polling, and its
/// reply goes out with its close in one segment.
class LoopbackWhois
{
public:
    explicit LoopbackWhois(const char* address)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &sa.sin_addr);
        const int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(m_fd, 512);
        socklen_t len = sizeof sa;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~LoopbackWhois()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR); // ends the blocked accept()
        m_thread.join();
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                continue;
            char buffer[512];
            ssize_t got = 0;
            while (got < ssize_t(sizeof buffer)) {
                const ssize_t n = ::recv(client, buffer + got, sizeof buffer - size_t(got), 0);
                if (n <= 0 || std::memchr(buffer + got, '\n', size_t(n)))
                    break;
                got += n;
            }
            static const char reply[] = "Domain Status: ok\r\n";
            ::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL | MSG_MORE);
            ::close(client);
        }
    }

    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class BenchDocument final : public LookupDocument
{
public:
    bool NeedsCheck(const QString& domain, const QString& column, int minutes,
                    FailedLookup failed) const override
    {
        return table.IsLookupDue(domain, column, minutes, UiServices::clock().now(), failed);
    }
    bool NeedsCheckAt(const QString& domain, const QString& column, int minutes,
                      const OleDateTime& now, FailedLookup failed) const override
    {
        return table.IsLookupDue(domain, column, minutes, now, failed);
    }
    DueTest dueTestAt(const QString& column, int minutes, const OleDateTime& now,
                      FailedLookup failed) const override
    {
        return LookupDueTest(table, column, minutes, now, failed);
    }
    bool IsWriteProtected(const QString& domain) const override
    {
        return table.IsWriteProtected(domain);
    }
    bool FinderNeedsCheck(const QString&, int) const override { return true; }
    int domainRowCount() const override { return table.GetRowCount(); }
    QString GetAutoLookupDomain(int) const override { return QString(); }
    int viewMode() const override { return 0; }
    void StartPendingEmails() override {}
    void DispatchAlerts(bool) override {}

    CDomainManagerData table;
};

class BenchShell final : public LookupShell
{
public:
    LookupDocument* activeDocument() override { return document; }
    std::optional<QStringList> listedDomains(bool) override { return names; }
    void setStatusMessage(const QString&) override {}
    void showLookupState(int, int) override {}
    void postPendingNews() override {}
    std::optional<QStringList> runStopLookupDialog() override { return std::nullopt; }
    std::optional<LookupDialogChoice> runLookupDialog() override { return std::nullopt; }
    int runningHttpRequestsTagged(const QString&) const override { return 0; }
    std::optional<double> secondsSinceHostAccess(const QString&) const override
    {
        return std::nullopt;
    }
    bool startHttpGet(const QString&, const QString&) override { return false; }

    LookupDocument* document = nullptr;
    QStringList names;
};

class NoRegistrars final : public RegistrarLookups
{
public:
    bool IsRegistrarConfigured(const QString&) const override { return false; }
    bool RequestRegistrarWhois(const QString&, const QString&) override { return true; }
    bool RequestRegistrarDomainList(const QString&, const QString&) override { return true; }
};

struct Project
{
    BenchDocument document;
    BenchShell shell;
    NoRegistrars registrars;

    Project()
    {
        QStringList names;
        names.reserve(kDomains);
        for (int i = 0; i < kDomains; ++i)
            names << QStringLiteral("domain%1.%2").arg(i).arg(QString::fromLatin1(kTlds[i % 4]));
        document.table.AddDomainBatched(CBINDomainManagerData::BeginBatch, QString(), QString());
        for (const QString& n : names)
            document.table.AddDomainBatched(CBINDomainManagerData::AddOne, n, QString());
        document.table.AddDomainBatched(CBINDomainManagerData::EndBatch, QString(), QString());
        shell.document = &document;
        shell.names = names;
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Lookup Queue Poll Frequency"),
                        100);
        WriteProfileInt(QStringLiteral("Whois Settings"),
                        QStringLiteral("Global Whois Max Connections"), 50);
    }
};

Project& project()
{
    static Project p;
    return p;
}

/// The project as opened from its file: the names are read at one byte a
/// character, and nothing has looked a name up yet.
struct OpenedProject
{
    BenchDocument document;
    BenchShell shell;

    explicit OpenedProject(const QByteArray& file)
    {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        ArchiveReader reader(buffer, QStringLiteral("bench.kqd"));
        document.table.Serialize(reader);
        shell.document = &document;
        shell.names = project().shell.names;
    }
};

QByteArray projectFile()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ArchiveWriter writer(buffer, QStringLiteral("bench.kqd"));
    project().document.table.Serialize(writer);
    writer.flush();
    return buffer.data();
}

/// Times one Lookup All by a new engine over \a shell's project; called and
/// left with the timing paused.
void timeOneLookupAll(benchmark::State& state, BenchShell& shell)
{
    auto engine =
        std::make_unique<LookupEngine>(shell, project().registrars, LookupEngine::Setup{});
    state.ResumeTiming();
    engine->OnLookupAll();
    state.PauseTiming();
    if (engine->queue().count() != 2 * kDomains)
        state.SkipWithError("not every domain was queued");
}

void BM_LookupAllEnqueue(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        timeOneLookupAll(state, project().shell);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDomains);
}
BENCHMARK(BM_LookupAllEnqueue)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The first Lookup All after the project was opened, which also builds the
/// index of its names.
void BM_FirstLookupAllAfterOpen(benchmark::State& state)
{
    const QByteArray file = projectFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto opened = std::make_unique<OpenedProject>(file);
        timeOneLookupAll(state, opened->shell);
        opened.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDomains);
}
BENCHMARK(BM_FirstLookupAllAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

double processCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_DrainAgainstLoopbackServers(benchmark::State& state)
{
    Project& p = project();
    std::vector<std::unique_ptr<LoopbackWhois>> servers;
    const char* const addresses[] = {"127.0.0.11", "127.0.0.12", "127.0.0.13", "127.0.0.14"};
    for (int i = 0; i < 4; ++i) {
        servers.push_back(std::make_unique<LoopbackWhois>(addresses[i]));
        const QString server = QString::fromLatin1(addresses[i]);
        WhoisServerTable::current()->SetWhoisServerForTld(QString::fromLatin1(kTlds[i]), server);
        CurrentCompanyStore()->writeInt(server, QStringLiteral("Port"), servers.back()->port());
        CurrentCompanyStore()->writeInt(server, QStringLiteral("Interval (secs)"), 0);
    }
    long long dispatched = 0;
    long long failed = 0;
    long long attempts = 0;
    double wallSeconds = 0;
    double processSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorkerHub hub;
        LookupEngine::Setup setup;
        setup.mailbox = hub.mailbox();
        LookupEngine engine(p.shell, p.registrars, std::move(setup));
        long long results = 0;
        hub.setHandler(int(WorkerMessage::WhoisResult),
                       [&](long long code, std::unique_ptr<WorkerResult> payload) {
                           const auto* r = dynamic_cast<CWhoisLookupResult*>(payload.get());
                           engine.runningLookups().FinishWhoisLookup(r->job, r->values.server);
                           ++results;
                           failed += code != 10;
                       });
        for (const QString& d : p.shell.names)
            engine.QueueLookup(QStringLiteral("whois"), d, QStringLiteral("auto"), false);
        // Wakes the waits below now and then, should a lookup never end.
        QTimer wakeUp;
        wakeUp.start(50);
        // Timed from here: the CPU time of this thread only, so the sleeps
        // while the workers and servers work do not count.
        const auto wallStart = std::chrono::steady_clock::now();
        const double processStart = processCpuSeconds();
        state.ResumeTiming();
        while (!engine.queue().isEmpty()) {
            attempts += std::min(engine.queue().count(), engine.pollFrequency());
            engine.DispatchLookupQueue();
            // The results come in before the next tick: the timer's
            // interval is far longer than a loopback lookup.
            const QDeadlineTimer tick(2000);
            while (engine.runningLookups().count() > 0 && !tick.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        const QDeadlineTimer deadline(60000);
        while (results < kDomains && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        processSeconds += processCpuSeconds() - processStart;
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        dispatched += kDomains;
        if (results < kDomains)
            state.SkipWithError("not every lookup delivered its result");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(dispatched);
    state.counters["per_entry"] = benchmark::Counter(
        double(dispatched), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["wall_per_entry"] = wallSeconds / double(dispatched);
    state.counters["process_cpu_per_entry"] = processSeconds / double(dispatched);
    state.counters["failed"] = double(failed);
    // Start attempts, refusals at a busy server included.
    state.counters["attempts"] = double(attempts);
}
BENCHMARK(BM_DrainAgainstLoopbackServers)->Unit(benchmark::kMillisecond)->Iterations(1);

/// Handing one job to the worker pool: what every lookup start spends on
/// its worker, on the user-interface thread.
void BM_WorkerThreadStart(benchmark::State& state)
{
    std::vector<std::unique_ptr<JobThread>> threads;
    threads.reserve(size_t(state.max_iterations));
    for (auto _ : state)
        threads.push_back(std::make_unique<JobThread>([](const std::atomic<bool>&) {}));
    threads.clear();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorkerThreadStart)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Core).run();
}
