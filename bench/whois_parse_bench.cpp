// Stores every sample whois reply, then every sample RDAP reply, into its row
// of a domain table the way a finished lookup does
// (`WhoisRowStore::StoreWhoisText`): the refusal and failure tests, the
// parse with the server's settings, the dates, availability, status merge,
// the cell writes and the change detection against the previous reply.
// Every row already holds its reply from a first pass, so each stored reply
// is compared with the one before, as on a periodic lookup.
//
//   build/release/bench/whois_parse_bench
//
// bench/peer/whois_peer_bench.js measures a JavaScript whois parser on the
// same replies (see the script for how to run it).

#include "domaindata/CDomainManagerData.h"
#include "domaindata/WhoisRowStore.h"
#include "lookup/LookupWhoisReader.h"
#include "lookup/RdapFlattener.h"
#include "lookup/WhoisServerTable.h"
#include "lookup/WhoisTokenSettings.h"
#include "support/BenchMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct Sample
{
    QString server;
    QString text;
};

QString sampleRoot()
{
    return QStringLiteral(KESTRAVA_SOURCE_DIR "/tests/data/whois/");
}

/// The whois replies (`rdap` false) or the RDAP replies as a lookup stores
/// them, in a fixed order.
std::vector<Sample> loadSamples(bool rdap)
{
    const QString root = sampleRoot();
    QStringList paths;
    const char* extension = rdap ? ".json" : ".txt";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.toStdString())) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            paths << QString::fromStdString(entry.path().string());
    }
    paths.sort();
    std::vector<Sample> samples;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QString server = path.mid(root.size()).section(u'/', 0, 0);
        if (!rdap) {
            samples.push_back({server, QString::fromUtf8(bytes)});
            continue;
        }
        QStringList lines;
        if (RdapFlattener::flatten(bytes, lines)) {
            const QString address = QStringLiteral("https://rdap.example/");
            samples.push_back({address, QStringLiteral("RDAP: ") + address +
                                            QStringLiteral("\n\n") + lines.join(u'\n') + u'\n'});
        }
    }
    return samples;
}

/// A domain table with one row per sample; each row's TLD is answered by
/// the sample's server.
class StoreBench
{
public:
    explicit StoreBench(bool rdap) : m_samples(loadSamples(rdap))
    {
        for (size_t i = 0; i < m_samples.size(); ++i) {
            const QString tld = QStringLiteral("t%1").arg(i);
            WhoisServerTable::current()->SetWhoisServerForTld(tld, m_samples[i].server);
            m_table.AddDomainWithCategory(QStringLiteral("sample.") + tld, QString());
            m_rows.push_back(m_table.FindDomainRow(QStringLiteral("sample.") + tld));
        }
        // One pass first: the servers learn their date order and every row
        // holds a previous reply to compare with.
        storeAll();
    }

    int storeAll()
    {
        int stored = 0;
        for (size_t i = 0; i < m_samples.size(); ++i)
            stored += m_store.StoreWhoisText(m_rows[i], m_samples[i].text, m_samples[i].server,
                                             WhoisRowStore::Registry) == 0;
        return stored;
    }
    size_t size() const { return m_samples.size(); }

private:
    std::vector<Sample> m_samples;
    std::vector<int> m_rows;
    CDomainManagerData m_table;
    std::shared_ptr<LookupWhoisReader> m_reader = std::make_shared<LookupWhoisReader>(
        WhoisTokenSettings::current(), WhoisServerTable::current());
    WhoisRowStore m_store{m_table, *m_reader};
};

void runStore(benchmark::State& state, bool rdap)
{
    StoreBench bench(rdap);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.storeAll());
    state.SetItemsProcessed(state.iterations() * qint64(bench.size()));
    state.counters["replies"] = double(bench.size());
    state.counters["replies/s"] =
        benchmark::Counter(double(state.iterations() * bench.size()), benchmark::Counter::kIsRate);
}

void BM_StoreEveryWhoisReply(benchmark::State& state)
{
    runStore(state, false);
}
BENCHMARK(BM_StoreEveryWhoisReply)->Unit(benchmark::kMillisecond);

void BM_StoreEveryRdapReply(benchmark::State& state)
{
    runStore(state, true);
}
BENCHMARK(BM_StoreEveryRdapReply)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The change log of a changed reply goes to a throw-away folder.
    QTemporaryDir data;
    qputenv("KESTRAVA_DATA_DIR", data.path().toUtf8());
    BenchMain bench(argc, argv, BenchMain::App::Core);
    return bench.run();
}
