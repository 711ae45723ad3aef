#pragma once

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <sys/resource.h>

/// One case of this test program run in a process of its own, as a second
/// running copy of the program or one started under a shell's limits. The
/// case runs its part only there (`isChild()`) and skips elsewhere.
///
/// The process starts with the signals a fresh program has (whatever this
/// process ignores), and, when given, a file-size limit (`ulimit -f`).
class ChildTestProcess final
{
public:
    /// `testName` is "Suite.Case"; `environment` adds to this process's.
    explicit ChildTestProcess(const QString& testName,
                              const QProcessEnvironment& environment = QProcessEnvironment());
    ChildTestProcess(const ChildTestProcess&) = delete;
    ChildTestProcess& operator=(const ChildTestProcess&) = delete;
    ~ChildTestProcess();

    /// True in a process started by this class.
    static bool isChild();

    void limitFileSize(rlim_t bytes) { m_fileSizeLimit = bytes; }
    /// Starts the case; its standard input stays open for `write`.
    bool start();
    void write(const QByteArray& bytes) { m_process.write(bytes); }
    /// Waits for the case to end: success when it ran and passed; else the
    /// way it ended and its output.
    ::testing::AssertionResult passed(int timeoutMs = 120000);
    /// What the case printed.
    QString output() const { return m_output; }

private:
    QString m_testName;
    QProcess m_process;
    rlim_t m_fileSizeLimit = RLIM_INFINITY;
    QString m_output;
};
