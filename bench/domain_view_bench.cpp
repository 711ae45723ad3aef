// The domain list over a project of 100,000 domains: opening the list up to
// its first paint, switching the column view, sorting by "Registry Expiry",
// filtering by a letter and scrolling one page.
#include "domaindata/CKestravaDoc.h"
#include "uikit/list/CXTHeaderCtrlEx.h"
#include "views/domainlist/CDomainListView.h"
#include "views/domainlist/DomainViewTable.h"
#include "support/BenchMain.h"
#include "support/ListProjectFixture.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kDomains = 100000;

/// One project of kDomains rows with dates, registrars and statuses, made
/// once for all benchmarks.
CKestravaDoc& project()
{
    static std::unique_ptr<CKestravaDoc> doc = makeListProject(kDomains);
    return *doc;
}

// Each benchmark opens a view of its own over the shared project. The document is set before
// OnCreate and OnInitialUpdate; the pending show and layout events are then handled, so the final
// repaint draws the list at its real size.
std::unique_ptr<CDomainListView> openView()
{
    auto view = std::make_unique<CDomainListView>();
    view->resize(1000, 700);
    view->SetDocument(&project());
    view->OnCreate();
    view->OnInitialUpdate();
    view->show();
    QApplication::processEvents();
    view->viewport()->repaint();
    return view;
}

void BM_OpenToFirstPaint(benchmark::State& state)
{
    // Makes the shared project before timing starts; otherwise the first pass would also count
    // filling 100,000 rows.
    project();
    for (auto _ : state) {
        std::unique_ptr<CDomainListView> view = openView();
        benchmark::DoNotOptimize(view->GetItemCount());
        state.PauseTiming();
        // Destroyed here, while the clock is stopped; left to the end of the scope, closing the
        // view would be timed.
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SwitchColumnView(benchmark::State& state)
{
    std::unique_ptr<CDomainListView> view = openView();
    bool registrar = false;
    for (auto _ : state) {
        // Flipped before use, so each pass asks for the column view not asked for last. The
        // reported time is a mean over both directions.
        registrar = !registrar;
        view->SelectView(registrar ? DomainViewCommand::RegistrarStatus
                                   : DomainViewCommand::ImportantDates);
        view->viewport()->repaint();
    }
}
BENCHMARK(BM_SwitchColumnView)->Unit(benchmark::kMillisecond);

void BM_SortByRegistryExpiry(benchmark::State& state)
{
    std::unique_ptr<CDomainListView> view = openView();
    const int column = view->FindColumn(QStringLiteral("Registry Expiry"));
    bool ascending = false;
    for (auto _ : state) {
        // The first pass sorts ascending, the next descending, so no pass repeats the order just
        // asked for.
        ascending = !ascending;
        view->SortByColumn(column, ascending);
        view->viewport()->repaint();
    }
}
BENCHMARK(BM_SortByRegistryExpiry)->Unit(benchmark::kMillisecond);

void BM_FilterByLetter(benchmark::State& state)
{
    std::unique_ptr<CDomainListView> view = openView();
    bool letter = false;
    for (auto _ : state) {
        letter = !letter;
        project().SelectDomainGroup(letter ? QStringLiteral("Alpha S")
                                           : QStringLiteral("all domains"));
        view->viewport()->repaint();
    }
    // The filter belongs to the shared document, not to this view. An odd number of passes ends on
    // "Alpha S", and the benchmarks that follow would then open a filtered list.
    project().SelectDomainGroup(QStringLiteral("all domains"));
}
BENCHMARK(BM_FilterByLetter)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State& state)
{
    std::unique_ptr<CDomainListView> view = openView();
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        // Wraps to the top once a full page would pass the end. With a maximum of 95 and a page of
        // 30 the positions run 0, 30, 60, 90, 0.
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        view->viewport()->repaint();
    }
    state.counters["rows"] = view->GetItemCount();
    state.counters["page_rows"] = bar->pageStep();
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
