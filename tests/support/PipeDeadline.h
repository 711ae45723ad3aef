#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

/// A deadline for code that must not wait on a named pipe: once it passes,
/// the pipe's reading end is opened and read, which frees a writer stuck
/// opening the pipe, and its writing end is opened and closed again and
/// again, which frees a reader stuck opening or reading it, so that a test
/// fails instead of hanging. `fired()` tells whether it had to.
class PipeDeadline final
{
public:
    PipeDeadline(const QString& pipePath, std::chrono::milliseconds deadline);
    PipeDeadline(const PipeDeadline&) = delete;
    PipeDeadline& operator=(const PipeDeadline&) = delete;
    ~PipeDeadline();

    bool fired() const { return m_fired.load(); }

private:
    void run(std::chrono::milliseconds deadline);

    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};
