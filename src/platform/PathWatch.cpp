#include "platform/PathWatch.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// The signal the system sends when a watched file or folder changes.
constexpr int kReportSignal = SIGIO;

// How many reports came, from any watch of the process. Lock-free, so that
// the signal handler may count.
std::atomic<unsigned> g_reports{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

void countReport(int)
{
    g_reports.fetch_add(1, std::memory_order_release);
}

/// Installs the handler once. False when another part of the process
/// handles the signal itself: its handler is left alone.
bool handleReports()
{
    static const bool installed = [] {
        struct sigaction old
        {
        };
        if (::sigaction(kReportSignal, nullptr, &old) != 0)
            return false;
        if ((old.sa_flags & SA_SIGINFO) || (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN))
            return false;
        struct sigaction report
        {
        };
        report.sa_handler = countReport;
        report.sa_flags = SA_RESTART;
        sigemptyset(&report.sa_mask);
        return ::sigaction(kReportSignal, &report, nullptr) == 0;
    }();
    return installed;
}

/// True for the file systems whose every change goes through this machine's
/// kernel, which then reports it. Another machine's change to a network file
/// system is reported nowhere here.
bool reportsAllChanges(const char* folder)
{
    struct statfs seen
    {
    };
    if (::statfs(folder, &seen) != 0)
        return false;
    switch (static_cast<unsigned long>(seen.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x794C7630: // overlay
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
    case 0x52654973: // reiserfs
    case 0x3153464A: // jfs
        return true;
    default:
        return false;
    }
}

/// The folder part of an absolute path, without a separator at its end;
/// "/" for a file at the root. Empty for a relative path.
QByteArray folderOf(const QByteArray& path)
{
    if (!path.startsWith('/'))
        return QByteArray();
    qsizetype end = path.lastIndexOf('/');
    while (end > 0 && path.at(end - 1) == '/')
        --end;
    return end == 0 ? QByteArrayLiteral("/") : path.left(end);
}

/// True when the folder's path is its own: no symbolic link, "." or ".."
/// on it. A watch on a folder follows the folder, not the name that led to
/// it, so a link changed on the way would go unreported.
bool isOwnPath(const QByteArray& folder)
{
    char* real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return false;
    const bool same = folder == real;
    std::free(real);
    return same;
}

} // namespace

bool PathWatch::watch(const QByteArray& path)
{
    stop();
    const QByteArray folder = folderOf(path);
    if (folder.isEmpty() || !isOwnPath(folder) || !reportsAllChanges(folder.constData()) ||
        !handleReports())
        return false;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    // Signalled to the process, so that the thread whose own call changed
    // the file takes the signal before that call returns.
    const bool signalled = ::fcntl(m_fd, F_SETOWN, ::getpid()) == 0 &&
                           ::fcntl(m_fd, F_SETFL, O_NONBLOCK | O_ASYNC) == 0;
    // The file's link count changes when it is removed or another is moved
    // over it; an open may empty it.
    constexpr uint32_t kFileEvents =
        IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF | IN_OPEN | IN_DONT_FOLLOW;
    if (!signalled || ::inotify_add_watch(m_fd, path.constData(), kFileEvents) < 0 ||
        !watchFolders(folder)) {
        stop();
        return false;
    }
    return true;
}

bool PathWatch::watchFolders(const QByteArray& folder)
{
    constexpr uint32_t kFolderEvents = IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
    for (qsizetype end = folder.size(); end > 0; end = folder.lastIndexOf('/', end - 1)) {
        if (::inotify_add_watch(m_fd, folder.left(end).constData(), kFolderEvents) < 0)
            return false;
    }
    return ::inotify_add_watch(m_fd, "/", kFolderEvents) >= 0;
}

void PathWatch::arm()
{
    m_armedAt = g_reports.load(std::memory_order_acquire);
    m_armedTime = std::chrono::steady_clock::now();
    if (m_fd < 0)
        return;
    // Events left unread would take in the same events again without a
    // signal: the queue is emptied each time.
    alignas(struct inotify_event) char events[4096];
    while (::read(m_fd, events, sizeof events) > 0) {
    }
}

bool PathWatch::quiet() const
{
    return m_fd >= 0 && g_reports.load(std::memory_order_acquire) == m_armedAt &&
           std::chrono::steady_clock::now() - m_armedTime < kQuietSpan;
}

void PathWatch::stop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
