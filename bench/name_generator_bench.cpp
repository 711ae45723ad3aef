// Generating 1,000,000 names from the template "######" in the template
// dialog, shown, with its worker thread. The figures: the worker's own
// processor time, and the longest stretch between two ticks of a 1 ms timer
// on the user-interface thread, both as wall time (which on a loaded
// machine includes waiting for a processor) and as the processor time the
// user-interface thread itself spent in that stretch (its own work).
#include "support/BenchMain.h"
#include "views/finder/CCharTemplGenDlg.h"
#include "views/finder/CharTemplateExpander.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void BM_TemplateOneMillionNames(benchmark::State& state)
{
    CCharTemplGenDlg dialog({});
    dialog.OnInitDialog();
    dialog.show();
    dialog.templateEdit()->setText(QStringLiteral("######"));
    QApplication::processEvents();

    double worstGapMs = 0;
    double worstBusyMs = 0;
    double workerSeconds = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&dialog, &CCharTemplGenDlg::generationFinished, &loop, &QEventLoop::quit);
        QElapsedTimer sinceTick;
        double busyAtTick = threadMs();
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            worstGapMs = std::max(worstGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
            const double busy = threadMs();
            worstBusyMs = std::max(worstBusyMs, busy - busyAtTick);
            busyAtTick = busy;
        });
        ticker.start();
        sinceTick.start();
        dialog.OnGenerate();
        loop.exec();
        ticker.stop();
        workerSeconds = std::max(workerSeconds, dialog.lastWorkerSeconds());
        if (dialog.names().size() != 1000000)
            state.SkipWithError("wrong number of names");
    }
    state.counters["worker_s"] = workerSeconds;
    state.counters["ui_gap_max_ms"] = worstGapMs;
    state.counters["ui_busy_max_ms"] = worstBusyMs;
}
BENCHMARK(BM_TemplateOneMillionNames)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The expansion alone, on the calling thread.
void BM_ExpandOneMillionNames(benchmark::State& state)
{
    const std::atomic<bool> abort{false};
    for (auto _ : state) {
        QStringList names;
        CharTemplateExpander::Expand(QStringLiteral("######"), abort, {}, names);
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_ExpandOneMillionNames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
