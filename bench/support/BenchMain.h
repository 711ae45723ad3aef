#pragma once

#include <QTemporaryDir>

#include <memory>

class QCoreApplication;

/// The set-up every benchmark program shares: a Qt application (with widgets
/// on the off-screen platform unless one is chosen) and, if asked, a
/// throw-away settings root. Build it first in `main`, prepare what the
/// benchmarks need, then `run()`.
class BenchMain final
{
public:
    enum class App
    {
        Core,
        Widgets,
    };
    enum class Settings
    {
        Untouched,
        Temporary,
    };

    BenchMain(int& argc, char** argv, App app, Settings settings = Settings::Temporary);
    ~BenchMain();
    BenchMain(const BenchMain&) = delete;
    BenchMain& operator=(const BenchMain&) = delete;

    /// Runs the benchmarks named on the command line; the program's exit code.
    int run();

private:
    int& m_argc;
    char** m_argv;
    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<QCoreApplication> m_app;
};
