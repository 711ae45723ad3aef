/*
 * Prepares the process in the constructor, the settings root before the application, and run()
 * then hands the stored command line to Google Benchmark.
 */
#include "support/BenchMain.h"

#include "platform/ProfileRegistry.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

BenchMain::BenchMain(int& argc, char** argv, App app, Settings settings)
    : m_argc(argc), m_argv(argv)
{
    if (settings == Settings::Temporary) {
        m_settings = std::make_unique<QTemporaryDir>();
        ProfileRegistry::setConfigRoot(m_settings->path());
    }
    if (app == App::Widgets) {
        // QApplication picks its platform while it is constructed, so the variable must be set
        // before that.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(argc, argv);
    } else {
        m_app = std::make_unique<QCoreApplication>(argc, argv);
    }
}

BenchMain::~BenchMain() = default;

int BenchMain::run()
{
    benchmark::Initialize(&m_argc, m_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
