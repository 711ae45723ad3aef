/*
 * Runs one test case in a second process of this same program and reports how it ended. The
 * constructor prepares the environment with a mark that isChild() looks for, start() launches the
 * executable with a filter for the case, and passed() waits and collects the output. A file-size
 * limit must be set before start(), which copies it.
 */
#include "support/ChildTestProcess.h"

#include <QCoreApplication>

#include <csignal>

namespace {

constexpr char kChildMark[] = "KESTRAVA_CHILD_TEST";

} // namespace

ChildTestProcess::ChildTestProcess(const QString& testName, const QProcessEnvironment& environment)
    : m_testName(testName)
{
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.insert(environment);
    // Inserted last, so the caller's environment cannot replace the mark.
    all.insert(QString::fromLatin1(kChildMark), testName);
    m_process.setProcessEnvironment(all);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

ChildTestProcess::~ChildTestProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool ChildTestProcess::isChild()
{
    return qEnvironmentVariableIsSet(kChildMark);
}

bool ChildTestProcess::start()
{
    const rlim_t limit = m_fileSizeLimit;
    m_process.setChildProcessModifier([limit] {
        // Runs between fork and exec: only calls that are safe there.
        struct sigaction fresh
        {
        };
        // Exec resets caught signals but leaves ignored ones ignored, so the defaults are set
        // explicitly.
        fresh.sa_handler = SIG_DFL;
        ::sigaction(SIGXFSZ, &fresh, nullptr);
        ::sigaction(SIGPIPE, &fresh, nullptr);
        if (limit != RLIM_INFINITY) {
            rlimit fileSize{};
            ::getrlimit(RLIMIT_FSIZE, &fileSize);
            // Lowers the soft limit only; the hard limit keeps the value just read.
            fileSize.rlim_cur = limit;
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        }
    });
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + m_testName});
    return m_process.waitForStarted(30000);
}

::testing::AssertionResult ChildTestProcess::passed(int timeoutMs)
{
    if (!m_process.waitForFinished(timeoutMs))
        return ::testing::AssertionFailure() << m_testName.toStdString() << " did not end";
    m_output = QString::fromLocal8Bit(m_process.readAll());
    const std::string shown = m_output.toStdString();
    if (m_process.exitStatus() == QProcess::CrashExit)
        return ::testing::AssertionFailure()
               << m_testName.toStdString() << " was ended by a signal:\n"
               << shown;
    // Exit code 0 is not enough, because a filter that matches nothing, or a case that skips, also
    // ends with 0.
    if (m_process.exitCode() != 0 || !m_output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        return ::testing::AssertionFailure() << m_testName.toStdString() << " failed:\n" << shown;
    return ::testing::AssertionSuccess();
}
