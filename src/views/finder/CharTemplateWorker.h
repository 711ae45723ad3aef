#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class QObject;

/// Expands a name template on a worker thread. The worker touches nothing
/// of the window: it posts its progress and, at the end, the names to the
/// user-interface thread, where the owner's callbacks run. Destroying the
/// worker aborts and joins the thread; updates still queued are dropped.
class CharTemplateWorker final
{
public:
    /// Runs on the user-interface thread with the names made so far.
    using Progress = std::function<void(std::uint64_t done)>;
    /// Runs on the user-interface thread with all names made (fewer after
    /// an abort).
    using Finished = std::function<void(QStringList names)>;

    CharTemplateWorker(Progress progress, Finished finished);
    ~CharTemplateWorker();
    CharTemplateWorker(const CharTemplateWorker&) = delete;
    CharTemplateWorker& operator=(const CharTemplateWorker&) = delete;

    /// Starts the expansion; false while one runs. The names of an earlier
    /// run, when handed over, are freed on the worker, not on the caller's
    /// thread.
    bool start(const QString& templateText, QStringList discard = {});
    /// Asks the running expansion to stop at its next name.
    void abort() { m_abort.store(true); }
    bool isRunning() const { return m_running; }
    /// The worker thread's processor time for the last finished expansion.
    double lastWorkerSeconds() const { return m_lastSeconds; }

private:
    void run(QString templateText, QStringList discard);

    Progress m_progress;
    Finished m_finished;
    /// Lives on the user-interface thread; the worker's posts go to it.
    std::unique_ptr<QObject> m_mailbox;
    std::atomic<bool> m_abort{false};
    std::thread m_thread;
    bool m_running = false;
    double m_lastSeconds = 0;
};
