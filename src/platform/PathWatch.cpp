#include "platform/PathWatch.h"

#include <cerrno>
#include <cstdlib>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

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
    if (folder.isEmpty() || !isOwnPath(folder) || !reportsAllChanges(folder.constData()))
        return false;
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    // The file's link count changes when it is removed or another is moved
    // over it; an open may empty it.
    constexpr uint32_t kFileEvents =
        IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF | IN_OPEN | IN_DONT_FOLLOW;
    if (::inotify_add_watch(m_fd, path.constData(), kFileEvents) < 0 || !watchFolders(folder)) {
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
    m_reported = false;
    if (m_fd >= 0)
        takeEvents();
}

bool PathWatch::quiet()
{
    if (m_fd < 0 || m_reported)
        return false;
    m_reported = takeEvents();
    return !m_reported;
}

bool PathWatch::takeEvents()
{
    // The events themselves do not matter, only that there were any. The
    // queue is read empty so that the next look sees only what is new.
    alignas(struct inotify_event) char events[4096];
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(m_fd, events, sizeof events);
        if (got > 0) {
            any = true;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // An empty queue says EAGAIN; anything else cannot vouch for quiet.
        return any || got == 0 || errno != EAGAIN;
    }
}

void PathWatch::stop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
