// Domain table at scale: save, load, sort by a date and find by SID for
// 10,000 and 100,000 domains with about fifty columns and two raw whois
// texts of about 3 KB each, beside plain file I/O of the same bytes.
//
//   cmake --preset release && cmake --build --preset release --target table_bench
//   build/release/bench/table_bench

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "support/BenchMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <memory>
#include <random>

namespace {

namespace Col = DomainTableColumns;

QString whoisText(const QString& domain, int seed)
{
    QString text;
    text.reserve(3200);
    text += QStringLiteral("Domain Name: %1\r\nRegistry Domain ID: %2_DOMAIN_COM-VRSN\r\n")
                .arg(domain.toUpper())
                .arg(seed);
    const char* const lines[] = {
        "Registrar WHOIS Server: whois.registrar.example",
        "Registrar URL: http://www.registrar.example",
        "Updated Date: 2025-09-14T07:12:44Z",
        "Creation Date: 2004-03-02T17:45:10Z",
        "Registry Expiry Date: 2027-03-02T17:45:10Z",
        "Registrar: Example Registrar, LLC",
        "Registrar IANA ID: 9999",
        "Registrar Abuse Contact Email: abuse@registrar.example",
        "Registrar Abuse Contact Phone: +1.5555550100",
        "Domain Status: clientDeleteProhibited https://icann.org/epp#clientDeleteProhibited",
        "Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited",
        "Domain Status: clientUpdateProhibited https://icann.org/epp#clientUpdateProhibited",
        "Name Server: NS1.DNSHOST.EXAMPLE",
        "Name Server: NS2.DNSHOST.EXAMPLE",
        "DNSSEC: unsigned",
        "URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/",
    };
    for (const char* line : lines)
        text += QLatin1String(line) + QStringLiteral("\r\n");
    // The legal notice that makes up most of a real reply.
    while (text.size() < 3000)
        text += QStringLiteral(
            "NOTICE: The expiration date displayed in this record is the date the registrar's "
            "sponsorship of the domain name registration in the registry is currently set to "
            "expire. ");
    return text;
}

// Fills a domain table of n rows with about fifty columns.
void buildTable(CBINDomainManagerData& t, int n)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> days(40000, 50000);
    const QString dateColumns[] = {Col::Lookedup,   Col::RegistryExpiry,  Col::RegistrarExpiry,
                                   Col::CreatedOn,  Col::RegistryCreated, Col::DeletionDate,
                                   Col::LastUpdate, Col::IpCheckedAt,     Col::ZoneCheckedAt};
    const QString flagColumns[] = {Col::Edited,
                                   Col::WriteProtect,
                                   Col::DisableAlerts,
                                   QStringLiteral("[Parked Domains]"),
                                   QStringLiteral("[Business Domains]"),
                                   QStringLiteral("[Keyword Domains]")};
    const QString textColumns[] = {Col::Status,
                                   Col::Availability,
                                   Col::Registrar,
                                   Col::WhoisServer,
                                   Col::Owner,
                                   Col::AdminEmail,
                                   Col::TechEmail,
                                   Col::BillingEmail,
                                   Col::Id,
                                   Col::OwnerCountry,
                                   Col::Organization,
                                   Col::Address,
                                   Col::AdminPhone,
                                   Col::RegistrantEmail,
                                   Col::Ip,
                                   Col::Ptr,
                                   Col::ApiProfile,
                                   Col::NotesA,
                                   Col::NotesB,
                                   Col::Tld,
                                   QStringLiteral("www IP"),
                                   QStringLiteral("www PTR"),
                                   QStringLiteral("mail IP"),
                                   QStringLiteral("mail PTR")};
    for (int i = 0; i < n; ++i) {
        const QString domain = QStringLiteral("domain-%1.com").arg(i);
        t.SetInt(i, Col::SID, i + 1);
        t.SetString(i, Col::Domain, domain);
        t.SetString(i, Col::RegistryWhois, whoisText(domain, i));
        t.SetString(i, Col::RegistrarWhois, whoisText(domain, i + 7));
        for (const QString& c : dateColumns)
            t.SetDate(i, c, OleDateTime(days(rng) + 0.5));
        for (const QString& c : flagColumns)
            t.SetByte(i, c, static_cast<quint8>(i % 2));
        for (const QString& c : textColumns)
            t.SetString(i, c, c + QStringLiteral(" of ") + domain);
        for (int ns = 1; ns <= 4; ++ns)
            t.SetString(i, Col::NameServer(ns), QStringLiteral("ns%1.dnshost.example").arg(ns));
        t.SetInt(i, Col::Ttl, 3600);
    }
    t.setNextSid(static_cast<quint32>(n + 1));
    t.RebuildSidIndex();
}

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
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[n];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->path = f->dir.filePath(QStringLiteral("domaindata.bin"));
        f->table = std::make_unique<CDomainManagerData>();
        buildTable(*f->table, n);
        f->table->SaveToFile(f->path);
        f->bytes = QFile(f->path).size();
    }
    return *f;
}

void setThroughput(benchmark::State& state, qint64 bytes)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Save(benchmark::State& state)
{
    Fixture& f = fixture(static_cast<int>(state.range(0)));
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
    const QByteArray bytes = in.readAll();
    const QString out = f.dir.filePath(QStringLiteral("plain.bin"));
    for (auto _ : state) {
        QFile file(out);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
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
        t.reset();
        state.ResumeTiming();
    }
    setThroughput(state, f.bytes);
}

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

// Heap in use, from the allocator's own count.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Resident memory of the process, from /proc.
double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 : 0;
}

void BM_MemoryPerRow(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fixture& f = fixture(n);
    double perRow = 0;
    double residentPerRow = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double before = heapInUse();
        const double residentBefore = residentBytes();
        auto t = std::make_unique<CDomainManagerData>();
        t->LoadFromFile(f.path);
        perRow = (heapInUse() - before) / n;
        residentPerRow = (residentBytes() - residentBefore) / n;
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_row"] = perRow;
    state.counters["rss_bytes_per_row"] = residentPerRow;
    state.counters["file_bytes_per_row"] = static_cast<double>(f.bytes) / n;
    state.counters["heap_to_file"] = perRow * n / static_cast<double>(f.bytes);
}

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
        f.table->RebuildSidIndex();
        state.ResumeTiming();
    }
}

void BM_FindRowBySid(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Fixture& f = fixture(n);
    std::mt19937 rng(7);
    std::uniform_int_distribution<quint32> sid(1, static_cast<quint32>(n));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.table->FindRowBySid(sid(rng)));
}

} // namespace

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
BENCHMARK(BM_FindRowBySid)->Arg(10000)->Arg(100000);

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Core, BenchMain::Settings::Untouched).run();
}
