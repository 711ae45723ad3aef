// Importing a text list of 100,000 names, with the progress window shown
// and the domain list rebuilt at the end: into an empty project and into
// projects that already hold 100,000 or 1,000,000 other domains. The cost
// per imported name should not grow with the size of the project.
#include "domaindata/CKestravaDoc.h"
#include "platform/RegistryProfile.h"
#include "shell/WidgetUiServices.h"
#include "views/adding/AddedDomainLookups.h"
#include "views/domainlist/CDomainListView.h"
#include "views/adding/DomainImporter.h"
#include "support/BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNames = 100000;

// Empty overrides keep timers and queued lookups out of the measured import.
class NoLookups final : public AddedDomainLookups
{
public:
    void stopLookupTimer() override {}
    void startLookupTimer() override {}
    void queueLookupsForNewDomain(const QString&) override {}
};

// Gives "new0.com", "new1.com" and so on, one per CRLF line. Distinct prefixes keep the existing
// and the imported names from overlapping; a count of 0 gives an empty text.
QString NameList(const QString& prefix, int count = kNames)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1%2.com\r\n").arg(prefix).arg(i);
    return text;
}

void ImportInto(benchmark::State& state, int existingNames)
{
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 0);
    const QString existing = NameList(QStringLiteral("old"), existingNames);
    const QString names = NameList(QStringLiteral("new"));
    // Locals die in reverse order, so the importer goes before the lookups it was given, and the
    // view before the document it points to. Keep the document first.
    CKestravaDoc doc;
    doc.OnNewDocument();
    CDomainListView view;
    view.resize(1000, 700);
    view.SetDocument(&doc);
    view.OnCreate();
    view.OnInitialUpdate();
    view.show();
    NoLookups lookups;
    DomainImporter importer([&doc] { return &doc; }, lookups);
    for (auto _ : state) {
        state.PauseTiming();
        // Drops the names of the previous pass; otherwise the second pass would import names the
        // table already holds.
        doc.DeleteAllDomains();
        if (existingNames > 0)
            importer.AddDomainsFromText(existing, {}, DomainImporter::kDomainTable);
        // Handles the events that clearing and refilling left queued, so they do not fall into the
        // timed import.
        QApplication::processEvents();
        state.ResumeTiming();
        const int added = importer.AddDomainsFromText(names, {}, DomainImporter::kDomainTable);
        view.viewport()->repaint();
        benchmark::DoNotOptimize(added);
    }
    state.counters["rows"] = doc.domainData().GetRowCount();
    // The library multiplies 0.1 by the iterations, divides by the time and inverts. Three passes
    // of 2 s each give 0.1 * 3 / 6 = 0.05, inverted 20 microseconds per name.
    state.counters["us_per_name"] =
        benchmark::Counter(double(kNames) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_ImportIntoEmptyProject(benchmark::State& state)
{
    ImportInto(state, 0);
}
BENCHMARK(BM_ImportIntoEmptyProject)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportIntoProjectOf100k(benchmark::State& state)
{
    ImportInto(state, 100000);
}
BENCHMARK(BM_ImportIntoProjectOf100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportIntoProjectOf1M(benchmark::State& state)
{
    ImportInto(state, 1000000);
}
// The count is fixed because the library would choose it from measured time alone, blind to the
// paused refill of a million names in each pass.
BENCHMARK(BM_ImportIntoProjectOf1M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchMain bench(argc, argv, BenchMain::App::Widgets);
    WidgetUiServices ui;
    return bench.run();
}
