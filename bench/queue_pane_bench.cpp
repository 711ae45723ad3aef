// The lookup-queue pane's work on one timer tick with 100,000 queued
// lookups: the dispatcher has taken some entries off the head and the pane
// follows the new length. The pane is shown, so the view's own work on the
// changed rows is part of the figure.
#include "lookup/LookupQueue.h"
#include "support/BenchMain.h"
#include "views/panes/CLookupQueueList.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kQueued = 100000;

void FillQueue(LookupQueue& queue, int count)
{
    for (int i = queue.count(); i < count; ++i)
        queue.putBack({QStringLiteral("whois"), QStringLiteral("domain%1.example").arg(i),
                       QStringLiteral("auto")});
}

/// Per iteration: `taken` entries leave the head, then the pane updates
/// (with `repaint` 1 the view also repaints its visible rows).
void BM_QueuePaneTick(benchmark::State& state)
{
    const bool repaint = state.range(1) != 0;
    const int taken = static_cast<int>(state.range(0));
    LookupQueue queue;
    FillQueue(queue, kQueued);
    CLookupQueueList list([&queue] { return &queue; });
    list.resize(300, 400);
    list.show();
    list.UpdateItemCount();
    list.scrollTo(list.listModel().index(kQueued / 2, 0));
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < taken; ++i)
            queue.takeHead();
        if (queue.count() < kQueued / 2)
            FillQueue(queue, kQueued);
        state.ResumeTiming();
        list.UpdateItemCount();
        if (repaint)
            QApplication::processEvents(); // the repaint of the visible rows
    }
    QApplication::processEvents();
}
BENCHMARK(BM_QueuePaneTick)
    ->ArgsProduct({{1, 50}, {0, 1}})
    ->ArgNames({"taken", "repaint"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
