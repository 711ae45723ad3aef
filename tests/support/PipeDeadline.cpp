#include "support/PipeDeadline.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

PipeDeadline::PipeDeadline(const QString& pipePath, std::chrono::milliseconds deadline)
    : m_path(QFile::encodeName(pipePath)), m_thread([this, deadline] { run(deadline); })
{
}

PipeDeadline::~PipeDeadline()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    m_thread.join();
}

void PipeDeadline::run(std::chrono::milliseconds deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped.wait_for(lock, deadline, [this] { return m_stop; }))
        return;
    m_fired = true;
    // A reader that stays: a writer waiting to open the pipe gets it, and
    // what it writes is taken.
    const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A writer that comes and goes: a reader waiting to open the pipe gets
    // it, and one waiting to read it reads its end.
    do {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        char taken[4096];
        while (reader >= 0 && ::read(reader, taken, sizeof taken) > 0) {
        }
    } while (!m_stopped.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; }));
    if (reader >= 0)
        ::close(reader);
}
