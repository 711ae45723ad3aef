// Stores every sample whois reply, then every sample RDAP reply, into its row
// of a domain table the way a finished lookup does
// (`WhoisRowStore::StoreWhoisText`): the refusal and failure tests, the
// parse with the server's settings, the dates, availability, status merge,
// the cell writes and the change detection against the previous reply.
//
// - BM_StoreEveryWhoisReply, BM_StoreEveryRdapReply: every row already holds
//   its reply from a first pass, so each stored reply is compared with the
//   same reply before, as on a periodic lookup that finds nothing new.
// - BM_StoreChangedWhoisReplies: each row takes turns between its reply and
//   another one of the same server (the free domain's reply for a
//   registered one and the other way round; the reply with every year one
//   later where the server has no other), so the stores find changes and
//   make their alerts and change-log lines.
// - BM_StoreWhoisRepliesIntoFreshRows: every reply goes into a row that has
//   held none, as on the first lookup of added domains.
// - BM_StoreWhoisRepliesIntoGrowingTable: the same as a session has it: one
//   table of 100k domains that grows by a pass of domains at a time, each
//   pass looked up for the first time, through the one reader of the run.
//
// - BM_AppendChangeLogLine: one change-log line of a typical alert on its
//   own, as a store that finds a change writes it.
//
// Each is measured by processor time and, as ".../real_time", by wall time:
// a change-log line spends much of its time in the system, on another
// clock than the parse.
//
//   build/release/bench/whois_parse_bench
//
// bench/peer/whois_peer_bench.js measures a JavaScript whois parser on the
// same replies (see the script for how to run it).

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainChangeLog.h"
#include "domaindata/WhoisRowStore.h"
#include "lookup/LookupWhoisReader.h"
#include "lookup/WhoisServerTable.h"
#include "lookup/WhoisTokenSettings.h"
#include "support/BenchMain.h"
#include "support/WhoisSamples.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

/// The text with every year from 1900 to 2099 one later.
QString renewed(const QString& text)
{
    static const QRegularExpression year(QStringLiteral("\\b(19|20)\\d\\d\\b"));
    QString out;
    qsizetype last = 0;
    for (const auto& match : year.globalMatch(text)) {
        out += QStringView(text).sliced(last, match.capturedStart() - last);
        out += QString::number(match.captured().toInt() + 1);
        last = match.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    return out;
}

/// For each sample another reply of its server: the free domain's reply for
/// a registered domain's and the other way round, else the sample renewed.
std::vector<WhoisSample> changedSamples(const std::vector<WhoisSample>& samples)
{
    const auto counterpart = [](const QString& path) {
        QString other = path;
        if (other.endsWith(QStringLiteral("/status_registered.txt")))
            return other.replace(QStringLiteral("/status_registered.txt"),
                                 QStringLiteral("/status_available.txt"));
        if (other.endsWith(QStringLiteral("/status_available.txt")))
            return other.replace(QStringLiteral("/status_available.txt"),
                                 QStringLiteral("/status_registered.txt"));
        return QString();
    };
    std::vector<WhoisSample> changed;
    for (const WhoisSample& sample : samples) {
        const QString other = counterpart(sample.path);
        const auto found = std::find_if(samples.begin(), samples.end(),
                                        [&](const WhoisSample& s) { return s.path == other; });
        changed.push_back(found != samples.end()
                              ? WhoisSample{sample.path, sample.server, found->text}
                              : WhoisSample{sample.path, sample.server, renewed(sample.text)});
    }
    return changed;
}

/// A domain table and the reader and row store of a lookup. Row i holds a
/// domain of the TLD "t<i % samples>" that `answerSampleTlds` gives the
/// server of sample i % samples: "sample.t<i>" in the first pass of rows,
/// "sample<pass>.t<i % samples>" after.
class ReplyRows
{
public:
    explicit ReplyRows(size_t samples) : m_samples(samples) { add(samples); }

    /// Adds `count` domains that have held no reply.
    void add(size_t count)
    {
        const size_t first = m_rows.size();
        for (size_t i = first; i < first + count; ++i) {
            const size_t pass = i / m_samples;
            const QString domain =
                (pass == 0 ? QStringLiteral("sample") : QStringLiteral("sample%1").arg(pass)) +
                QStringLiteral(".t%1").arg(i % m_samples);
            m_table.AddDomainWithCategory(domain, QString());
            m_rows.push_back(m_table.FindDomainRow(domain));
        }
    }

    /// Stores reply i into row `first` + i; the replies stored.
    int store(const std::vector<WhoisSample>& replies, size_t first = 0)
    {
        int stored = 0;
        for (size_t i = 0; i < replies.size(); ++i)
            stored += m_store.StoreWhoisText(m_rows[first + i], replies[i].text, replies[i].server,
                                             WhoisRowStore::Registry) == 0;
        return stored;
    }
    /// Stores the replies into the rows added last.
    int storeIntoNewest(const std::vector<WhoisSample>& replies)
    {
        return store(replies, m_rows.size() - replies.size());
    }
    int alerts() const { return m_table.alerts().count(); }
    size_t rows() const { return m_rows.size(); }

private:
    size_t m_samples;
    std::vector<int> m_rows;
    CDomainManagerData m_table;
    std::shared_ptr<LookupWhoisReader> m_reader = std::make_shared<LookupWhoisReader>(
        WhoisTokenSettings::current(), WhoisServerTable::current());
    WhoisRowStore m_store{m_table, *m_reader};
};

void countReplies(benchmark::State& state, size_t replies)
{
    state.SetItemsProcessed(state.iterations() * qint64(replies));
    state.counters["replies"] = double(replies);
    state.counters["replies/s"] =
        benchmark::Counter(double(state.iterations() * replies), benchmark::Counter::kIsRate);
}

void runStore(benchmark::State& state, bool rdap)
{
    const std::vector<WhoisSample> samples = loadWhoisSamples(rdap);
    answerSampleTlds(samples);
    ReplyRows rows(samples.size());
    // One pass first: the servers learn their date order and every row
    // holds a previous reply to compare with.
    rows.store(samples);
    for (auto _ : state)
        benchmark::DoNotOptimize(rows.store(samples));
    countReplies(state, samples.size());
}

void BM_StoreEveryWhoisReply(benchmark::State& state)
{
    runStore(state, false);
}
BENCHMARK(BM_StoreEveryWhoisReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreEveryWhoisReply)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreEveryRdapReply(benchmark::State& state)
{
    runStore(state, true);
}
BENCHMARK(BM_StoreEveryRdapReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreEveryRdapReply)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreChangedWhoisReplies(benchmark::State& state)
{
    // The pending alerts and the change log only grow: both start again
    // now and then, outside the timing.
    constexpr int kPassesPerTable = 200;
    const std::vector<WhoisSample> samples = loadWhoisSamples(false);
    const std::vector<WhoisSample> changed = changedSamples(samples);
    answerSampleTlds(samples);
    std::optional<ReplyRows> rows;
    int passes = 0;
    qint64 alerts = 0;
    for (auto _ : state) {
        if (passes % kPassesPerTable == 0) {
            state.PauseTiming();
            if (rows)
                alerts += rows->alerts();
            QFile::remove(DomainChangeLog::path());
            rows.emplace(samples.size());
            rows->store(samples);
            alerts -= rows->alerts();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(rows->store(passes % 2 == 0 ? changed : samples));
        ++passes;
    }
    alerts += rows ? rows->alerts() : 0;
    countReplies(state, samples.size());
    state.counters["alerts/pass"] = double(alerts) / double(qMax<qint64>(state.iterations(), 1));
}
BENCHMARK(BM_StoreChangedWhoisReplies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreChangedWhoisReplies)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreWhoisRepliesIntoFreshRows(benchmark::State& state)
{
    const std::vector<WhoisSample> samples = loadWhoisSamples(false);
    answerSampleTlds(samples);
    // The servers learn their date order once, as they would have before.
    ReplyRows(samples.size()).store(samples);
    std::optional<ReplyRows> rows;
    for (auto _ : state) {
        state.PauseTiming();
        rows.emplace(samples.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(rows->store(samples));
    }
    countReplies(state, samples.size());
}
BENCHMARK(BM_StoreWhoisRepliesIntoFreshRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWhoisRepliesIntoFreshRows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreWhoisRepliesIntoGrowingTable(benchmark::State& state)
{
    constexpr size_t kDomainsAtStart = 100000;
    const std::vector<WhoisSample> samples = loadWhoisSamples(false);
    answerSampleTlds(samples);
    ReplyRows rows(samples.size());
    rows.add(kDomainsAtStart - kDomainsAtStart % samples.size());
    // The servers learn their date order once, as they would have before.
    rows.store(samples);
    for (auto _ : state) {
        state.PauseTiming();
        rows.add(samples.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(rows.storeIntoNewest(samples));
    }
    countReplies(state, samples.size());
    state.counters["rows"] = double(rows.rows());
}
// A fixed number of passes, so that each run ends with the same table.
BENCHMARK(BM_StoreWhoisRepliesIntoGrowingTable)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_StoreWhoisRepliesIntoGrowingTable)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

void BM_AppendChangeLogLine(benchmark::State& state)
{
    // The log only grows: it starts again now and then, outside the timing.
    constexpr int kLinesPerLog = 100000;
    const QString line = QStringLiteral(
        "Domain: sample.t12, Lookup: 18/12/2026 09:30:00\r\n"
        "Registrars Different (Old:Example Registrar, Inc., New:Another Registrar LLC)\r\n"
        "Status Different (Old:clientTransferProhibited, New:ok)\r\n"
        "Expiry Different (Old:12/08/2027, New:12/08/2028)\r\n");
    int lines = 0;
    for (auto _ : state) {
        if (lines++ % kLinesPerLog == 0) {
            state.PauseTiming();
            QFile::remove(DomainChangeLog::path());
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(DomainChangeLog::AppendToChangeLog(line));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendChangeLogLine);
BENCHMARK(BM_AppendChangeLogLine)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The change log of a changed reply goes to a throw-away folder.
    QTemporaryDir data;
    qputenv("KESTRAVA_DATA_DIR", data.path().toUtf8());
    BenchMain bench(argc, argv, BenchMain::App::Core);
    return bench.run();
}
