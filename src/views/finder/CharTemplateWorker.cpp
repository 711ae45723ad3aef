/*
 * Runs CharTemplateExpander::Expand() on its own thread and brings the results back through calls
 * queued to a mailbox object. Progress and the finished names travel the same way, so they arrive
 * in the order they were posted. The running flag is touched only on the owner's side; the abort
 * flag is atomic because both threads use it.
 */
#include "views/finder/CharTemplateWorker.h"

#include "views/finder/CharTemplateExpander.h"

#include <QMetaObject>
#include <QObject>

#include <ctime>
#include <utility>

namespace {

/// The processor time of the calling thread: what the worker itself spent,
/// whatever else the machine runs.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

// The mailbox belongs to the thread that constructs it, so the worker must be created on the
// user-interface thread for the callbacks to run there.
CharTemplateWorker::CharTemplateWorker(Progress progress, Finished finished)
    : m_progress(std::move(progress)), m_finished(std::move(finished)),
      m_mailbox(std::make_unique<QObject>())
{
}

CharTemplateWorker::~CharTemplateWorker()
{
    // The order matters: run() uses the mailbox up to its last statement, so the thread must have
    // ended before the mailbox is deleted.
    m_abort.store(true);
    if (m_thread.joinable())
        m_thread.join();
    // Deleting the mailbox drops whatever the worker posted and nobody read.
    m_mailbox.reset();
}

bool CharTemplateWorker::start(const QString& templateText, QStringList discard)
{
    if (m_running)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    // Cleared before the thread starts; a flag left from an earlier abort would end the new run
    // before its first name.
    m_abort.store(false);
    m_running = true;
    m_thread = std::thread(&CharTemplateWorker::run, this, templateText, std::move(discard));
    return true;
}

void CharTemplateWorker::run(QString templateText, QStringList discard)
{
    // Letting go of the old names here puts the cost of freeing a large list on this thread.
    discard = QStringList();
    QObject* mailbox = m_mailbox.get();
    QStringList names;
    const double began = threadSeconds();
    try {
        CharTemplateExpander::Expand(
            templateText, m_abort,
            [this, mailbox](std::uint64_t done) {
                QMetaObject::invokeMethod(
                    mailbox,
                    [this, done] {
                        if (m_progress)
                            m_progress(done);
                    },
                    Qt::QueuedConnection);
            },
            names);
    } catch (const std::bad_alloc&) {
        // Out of memory: hand back what was made before.
    }
    const double seconds = threadSeconds() - began;
    QMetaObject::invokeMethod(
        mailbox,
        [this, seconds, names = std::move(names)]() mutable {
            // Posting this call is the last thing run() does, so the join has next to nothing to
            // wait for.
            if (m_thread.joinable())
                m_thread.join();
            // Cleared before the callback, so that the owner can call start() again from within
            // it.
            m_running = false;
            m_lastSeconds = seconds;
            if (m_finished)
                m_finished(std::move(names));
        },
        Qt::QueuedConnection);
}
