// Importing a text list of 100,000 names, with the progress window shown
// and the domain list rebuilt at the end: into an empty project and into a
// project that already holds 100,000 other domains.
#include "domaindata/CKestravaDoc.h"
#include "platform/RegistryProfile.h"
#include "shell/WidgetUiServices.h"
#include "views/AddedDomainLookups.h"
#include "views/CDomainListView.h"
#include "views/DomainImporter.h"
#include "support/BenchMain.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kNames = 100000;

class NoLookups final : public AddedDomainLookups
{
public:
    void stopLookupTimer() override {}
    void startLookupTimer() override {}
    void queueLookupsForNewDomain(const QString&) override {}
};

QString NameList(const QString& prefix)
{
    QString text;
    for (int i = 0; i < kNames; ++i)
        text += QStringLiteral("%1%2.com\r\n").arg(prefix).arg(i);
    return text;
}

void ImportInto(benchmark::State& state, bool filled)
{
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 0);
    const QString existing = NameList(QStringLiteral("old"));
    const QString names = NameList(QStringLiteral("new"));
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
        doc.DeleteAllDomains();
        if (filled)
            importer.AddDomainsFromText(existing, {}, DomainImporter::kDomainTable);
        QApplication::processEvents();
        state.ResumeTiming();
        const int added = importer.AddDomainsFromText(names, {}, DomainImporter::kDomainTable);
        view.viewport()->repaint();
        benchmark::DoNotOptimize(added);
    }
    state.counters["rows"] = doc.domainData().GetRowCount();
}

void BM_ImportIntoEmptyProject(benchmark::State& state)
{
    ImportInto(state, false);
}
BENCHMARK(BM_ImportIntoEmptyProject)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportIntoProjectOf100k(benchmark::State& state)
{
    ImportInto(state, true);
}
BENCHMARK(BM_ImportIntoProjectOf100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchMain bench(argc, argv, BenchMain::App::Widgets);
    WidgetUiServices ui;
    return bench.run();
}
