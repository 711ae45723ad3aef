// Owner-data list of 100,000 rows: bulk selections, reading the selected
// rows, and painting one visible page while scrolling from top to bottom.
#include "uikit/list/CXTListViewEx.h"

#include "support/BenchMain.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 100000;

// Cell texts are formatted anew on each request, so the timings include that cost.
class BenchView final : public CXTListViewEx
{
public:
    QString GetCellText(int row, int column) override
    {
        ++cellRequests;
        return column == 0 ? QStringLiteral("domain%1.example").arg(row)
                           : QStringLiteral("value %1/%2").arg(row).arg(column);
    }
    long cellRequests = 0;
};

struct BenchList
{
    BenchList()
    {
        view.ApplyColumnLayout(QStringLiteral("Domain:w200,Registrar:w150,Status:w150"));
        view.SetItemCount(kRows);
        view.resize(800, 600);
        view.show();
        // Handles the pending show and layout events here, before a benchmark starts timing or
        // reads the scroll bar.
        QApplication::processEvents();
    }
    BenchView view;
};

// Collects the ranges first and hands them to the selection model in one call. Each range spans
// columns 0 to 2, the three columns of the layout. The old selection is cleared because Select
// only adds to it.
void selectEveryNthRow(BenchView& view, int n)
{
    QItemSelection selection;
    for (int row = 0; row < kRows; row += n)
        selection.select(view.model()->index(row, 0), view.model()->index(row, 2));
    view.clearSelection();
    view.selectionModel()->select(selection, QItemSelectionModel::Select);
}

void BM_SelectAll(benchmark::State& state)
{
    BenchList list;
    for (auto _ : state) {
        // Without this, each pass after the first would start with the rows already selected. Its
        // cost is part of the measured time.
        list.view.clearSelection();
        benchmark::DoNotOptimize(list.view.SelectAll());
    }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

// The argument is the step between selected rows: 10 gives 10,000 gaps to
// select, 2 the worst case of 50,000.
void BM_InvertSelection(benchmark::State& state)
{
    BenchList list;
    for (auto _ : state) {
        // Inverting changes the selection, so each pass rebuilds the same pattern off the clock.
        state.PauseTiming();
        selectEveryNthRow(list.view, int(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(list.view.InvertSelection());
    }
}
BENCHMARK(BM_InvertSelection)->Arg(10)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ReadSelectedRows(benchmark::State& state)
{
    BenchList list;
    selectEveryNthRow(list.view, 10);
    // Turns 10,000 single rows into 10,000 runs of nine, 90,000 selected rows in all.
    list.view.InvertSelection();
    for (auto _ : state) {
        QList<int> rows;
        benchmark::DoNotOptimize(list.view.GetSelectedItems(rows));
    }
}
BENCHMARK(BM_ReadSelectedRows)->Unit(benchmark::kMillisecond);

void BM_PaintPageWhileScrolling(benchmark::State& state)
{
    BenchList list;
    QScrollBar* bar = list.view.verticalScrollBar();
    const int step = std::max(1, bar->pageStep());
    long pages = 0;
    // Drops the requests made while the list was first shown.
    list.view.cellRequests = 0;
    for (auto _ : state) {
        const int next = bar->value() + step;
        // Goes back to the top once a full step would pass the end.
        bar->setValue(next > bar->maximum() ? 0 : next);
        // Paints at once; update() would wait for an event loop that does not run here.
        list.view.viewport()->repaint();
        ++pages;
    }
    state.counters["cells_per_page"] =
        benchmark::Counter(double(list.view.cellRequests) / double(std::max(1L, pages)));
}
BENCHMARK(BM_PaintPageWhileScrolling)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
