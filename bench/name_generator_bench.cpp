// Generating 1,000,000 names from the template "######" in the template
// dialog, shown, with its worker thread. The figures: the worker's own time
// and the longest time the user-interface thread was kept from its event
// loop meanwhile (a 1 ms timer notes every gap between its ticks).
#include "support/BenchMain.h"
#include "views/CCharTemplGenDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_TemplateOneMillionNames(benchmark::State& state)
{
    CCharTemplGenDlg dialog({});
    dialog.OnInitDialog();
    dialog.show();
    dialog.templateEdit()->setText(QStringLiteral("######"));
    QApplication::processEvents();

    double worstGapMs = 0;
    double workerSeconds = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&dialog, &CCharTemplGenDlg::generationFinished, &loop, &QEventLoop::quit);
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            worstGapMs = std::max(worstGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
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
}
BENCHMARK(BM_TemplateOneMillionNames)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain(argc, argv, BenchMain::App::Widgets).run();
}
