// Cost of choosing the server of a domain, which runs on every dispatch and
// every stored reply: a warm table of the built-in TLDs and the RDAP table.
#include "lookup/WhoisServerTable.h"
#include "platform/ProfileStore.h"

#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The members are initialised in the order declared, and each needs the one before: the directory
// gives the store its path, and the store goes into the table.
struct Fixture
{
    QTemporaryDir dir;
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(dir.filePath(QStringLiteral("company.ini")));
    WhoisServerTable table{store};

    Fixture()
    {
        // Seeding and loading happen once, in the constructor, so no benchmark times them.
        table.rdap().SeedRdapServerTable();
        QStringList tlds;
        table.LoadWhoisTldList(tlds, true);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Asks for the given domains in turn, after one untimed round. The list must not be empty, since
// its size is the divisor of the index.
void runDomains(benchmark::State& state, const QStringList& domains)
{
    WhoisServerTable& table = fixture().table;
    for (const QString& d : domains)
        table.GetWhoisServerForDomain(d); // fill the caches
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.GetWhoisServerForDomain(domains[i]));
        // With three domains the index runs 0, 1, 2, 0, so each gets an equal share of the calls.
        i = (i + 1) % domains.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RdapTld(benchmark::State& state)
{
    runDomains(state, {QStringLiteral("example.com"), QStringLiteral("Shop.Example.ORG"),
                       QStringLiteral("my-site.xyz")});
}
BENCHMARK(BM_RdapTld);

void BM_WhoisTld(benchmark::State& state)
{
    runDomains(state, {QStringLiteral("example.de"), QStringLiteral("x.gb.com"),
                       QStringLiteral("a.b.c.gov.uk")});
}
BENCHMARK(BM_WhoisTld);

void BM_UnknownTld(benchmark::State& state)
{
    runDomains(state, {QStringLiteral("example.nosuchtld")});
}
BENCHMARK(BM_UnknownTld);

// Fetches the current table anew in every iteration, so that its cost is included; runDomains
// keeps one reference instead.
void BM_CurrentProfile(benchmark::State& state)
{
    // Set before this function first asks for the current table, so that the seeding below finds
    // the fixture's directory in the environment.
    qputenv("KESTRAVA_CONFIG_DIR", fixture().dir.path().toLocal8Bit());
    WhoisServerTable::current()->rdap().SeedRdapServerTable();
    const QString domain = QStringLiteral("example.com");
    WhoisServerTable::current()->GetWhoisServerForDomain(domain);
    for (auto _ : state)
        benchmark::DoNotOptimize(WhoisServerTable::current()->GetWhoisServerForDomain(domain));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurrentProfile);

} // namespace

BENCHMARK_MAIN();
