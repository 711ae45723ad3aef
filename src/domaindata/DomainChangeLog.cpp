#include "domaindata/DomainChangeLog.h"

#include "foundation/Folders.h"
#include "foundation/HiddenText.h"
#include "foundation/RegularFile.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

/// The log as the last line found it: the folder is found again only when
/// the application-data root changes (KESTRAVA_DATA_DIR may be set anew
/// while the program runs), and the file stays open while its path still
/// names it. A log that was removed, renamed or replaced, or whose folder
/// was, is opened anew. A line costs the log's lock, one look at the path,
/// which tells both which file it names and how large that is (an emptied
/// log starts again with the byte-order mark), the write and the unlock.
struct LogPlace
{
    LogPlace() = default;
    LogPlace(const LogPlace&) = delete;
    LogPlace& operator=(const LogPlace&) = delete;
    ~LogPlace() { close(); }

    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    QMutex mutex;
    /// The application-data root the folder was found from.
    QString root;
    QString folder;
    /// The log's path in the file system's encoding.
    QByteArray file;
    /// The open log and the file it is.
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    /// The bytes of the line being written, kept so that a line reuses the
    /// room of the one before.
    QByteArray bytes;
    /// The user was told that lines are failing; told again only after a
    /// line was written since.
    bool failureShown = false;
};

LogPlace& logPlace()
{
    static LogPlace place;
    return place;
}

/// Only a regular file is written: a pipe in the log's place would hold
/// every line until something reads it, and a device may act on the line.
int openForAppend(const QByteArray& file, QString& failure)
{
    struct stat seen
    {
    };
    return RegularFile::open(file, O_WRONLY | O_APPEND | O_CREAT, failure, 0666, &seen);
}

/// Which file a path or an open file is, and its size.
struct FileLook
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
};

/// Looks at `path` (relative to `dirFd`), or at `dirFd` itself when the
/// path is empty. Only the identity and the size are asked for: a look at a
/// file's times makes the kernel stamp the next write with a finer clock,
/// which costs about as much again as the write itself.
bool look(int dirFd, const char* path, FileLook& seen)
{
    const int flags = *path ? 0 : AT_EMPTY_PATH;
    struct statx found
    {
    };
    if (::statx(dirFd, path, flags, STATX_INO | STATX_SIZE, &found) == 0) {
        seen.device = makedev(found.stx_dev_major, found.stx_dev_minor);
        seen.inode = found.stx_ino;
        seen.size = off_t(found.stx_size);
        return true;
    }
    // A kernel without statx, or a sandbox that forbids it.
    if (errno != ENOSYS && errno != EPERM)
        return false;
    struct stat full
    {
    };
    if (::fstatat(dirFd, path, &full, flags) != 0)
        return false;
    seen.device = full.st_dev;
    seen.inode = full.st_ino;
    seen.size = full.st_size;
    return true;
}

/// Holds the log's lock while it lives, so that a line of another running
/// copy of the program never comes between this line's look at the size,
/// its write and the taking back of a part. A copy that holds the lock far
/// longer than a line takes (one stopped in a debugger) is waited for only
/// a while: the line then fails rather than the program hanging.
class LogLock
{
public:
    explicit LogLock(int fd) : m_fd(fd)
    {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        auto pause = std::chrono::microseconds(50);
        while (errno == EWOULDBLOCK || errno == EINTR) {
            if (std::chrono::steady_clock::now() >= deadline) {
                errno = EWOULDBLOCK;
                break;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(20000));
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return;
        }
        m_error = errno;
        m_fd = -1;
    }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;
    ~LogLock()
    {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_UN);
    }

    bool held() const { return m_fd >= 0; }
    QString failure() const
    {
        return m_error == EWOULDBLOCK
                   ? QStringLiteral("another program has held it locked for several seconds.")
                   : qt_error_string(m_error);
    }

private:
    int m_fd;
    int m_error = 0;
};

/// The open log, locked in `lock`, and in `size` how large it is: under the
/// lock the size stays until the line is written and any part of it taken
/// back, whatever another running copy does. The kept file serves while the
/// path still names it; a log removed or replaced meanwhile is opened (made)
/// anew, as is a missing folder. -1 when the log cannot be opened or locked;
/// `failure` then says why.
int lockLog(LogPlace& place, std::optional<LogLock>& lock, off_t& size, QString& failure)
{
    if (place.fd >= 0) {
        lock.emplace(place.fd);
        if (!lock->held()) {
            failure = lock->failure();
            return -1;
        }
        FileLook named;
        if (look(AT_FDCWD, place.file.constData(), named) && named.device == place.device &&
            named.inode == place.inode) {
            size = named.size;
            return place.fd;
        }
        lock.reset();
        place.close();
    }
    int fd = openForAppend(place.file, failure);
    if (fd < 0 && errno == ENOENT) {
        QDir().mkpath(place.folder);
        fd = openForAppend(place.file, failure);
    }
    if (fd < 0)
        return -1;
    place.fd = fd;
    lock.emplace(fd);
    if (!lock->held()) {
        failure = lock->failure();
        return -1;
    }
    FileLook opened;
    if (!look(fd, "", opened)) {
        failure = qt_error_string(errno);
        return -1;
    }
    place.device = opened.device;
    place.inode = opened.inode;
    size = opened.size;
    return fd;
}

/// Writes all bytes at the end of the log. Normally one call, so the line
/// is in the file (or not at all) before the call returns. On failure
/// `written` tells how much of the line did reach it.
bool writeAll(int fd, const QByteArray& bytes, qsizetype& written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t put =
            ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        written += put;
    }
    return true;
}

/// Takes the part of a failed line back out of the log, which ended at
/// `start` before it: cut off part way, it would leave every later line out
/// of step (two bytes a character). Only while the part is still the end of
/// the log: bytes another program added after it stay, and so then does
/// the part.
void takeBack(int fd, off_t start, qsizetype written)
{
    if (written == 0 || ::lseek(fd, 0, SEEK_END) != start + off_t(written))
        return;
    const int truncated = ::ftruncate(fd, start);
    Q_UNUSED(truncated);
}

/// Appends the text in UTF-16 little-endian with each line break (CR LF,
/// lone LF or lone CR) as one CR LF, in one pass over the text.
void appendUtf16WithCrLf(QByteArray& bytes, const QString& text)
{
    const qsizetype start = bytes.size();
    // At most two units for each one of the text (a lone break grows).
    bytes.resize(start + text.size() * 4);
    char* out = bytes.data() + start;
    const auto put = [&out](char16_t unit) {
        *out++ = char(unit & 0xFF);
        *out++ = char(unit >> 8);
    };
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    const QChar* in = text.constData();
    const QChar* end = in + text.size();
    while (in != end) {
        const QChar* next = std::find_if(in, end, isBreak);
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            // The characters up to a break are already UTF-16 little-endian.
            const size_t size = size_t(next - in) * sizeof(QChar);
            std::memcpy(out, in, size);
            out += size;
        } else {
            for (const QChar* c = in; c != next; ++c)
                put(c->unicode());
        }
        in = next;
        if (in == end)
            break;
        if (*in == u'\r' && in + 1 != end && in[1] == u'\n')
            ++in;
        put(u'\r');
        put(u'\n');
        ++in;
    }
    bytes.truncate(out - bytes.data());
}

/// The line's bytes for a log of `size` bytes: a log that was missing or is
/// empty starts with the byte-order mark.
void lineBytes(LogPlace& place, off_t size, const QString& text)
{
    QByteArray& bytes = place.bytes;
    // An unusually long line does not keep its room for every later one.
    constexpr qsizetype kKeptRoom = 64 * 1024;
    if (bytes.capacity() > kKeptRoom)
        bytes = QByteArray();
    bytes.resize(0); // keeps its room
    if (size == 0)
        bytes.append("\xFF\xFE", 2);
    appendUtf16WithCrLf(bytes, text);
}

/// Writes the line at the end of the locked log of `start` bytes; false
/// with the reason when it is not, and then no part of it stays. Written
/// straight to the file, never held in a buffer: a crash loses no line once
/// this returns. Every running copy of the program writes its lines under
/// the log's lock, so the look at the size (an empty log gets the
/// byte-order mark), the write and the taking back of a part cut short
/// have nothing of another copy between them.
bool writeLine(LogPlace& place, int fd, off_t start, const QString& text, QString& failure)
{
    lineBytes(place, start, text);
    qsizetype written = 0;
    if (writeAll(fd, place.bytes, written))
        return true;
    failure = qt_error_string(errno);
    takeBack(fd, start, written);
    return false;
}

/// Tells the user once per run of failed lines: a log that silently stops
/// growing would look like a portfolio without changes. Lines are written
/// in the middle of other work and on any thread, so the message waits for
/// the event loop.
void reportFailure(LogPlace& place, const QString& path, const QString& reason)
{
    if (place.failureShown)
        return;
    place.failureShown = true;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    const QString text =
        QStringLiteral("The change log \"%1\" could not be written: %2\n\nChanges found from now "
                       "on are still shown and alerted, but not logged until the log can be "
                       "written again.")
            .arg(QDir::toNativeSeparators(path), reason);
    QMetaObject::invokeMethod(
        app,
        [text] {
            UiServices::prompter().showMessage(text, QString(), MessageButtons::Ok,
                                               MessageIcon::Warning);
        },
        Qt::QueuedConnection);
}

} // namespace

QString DomainChangeLog::path()
{
    const QString folder = GetAppDataFolder();
    return folder.isEmpty() ? QString() : folder + FileName();
}

bool DomainChangeLog::AppendToChangeLog(const QString& text)
{
    QString root;
    LogPlace& place = logPlace();
    QMutexLocker lock(&place.mutex);
    if (!GetSpecialFolder(SpecialFolder::AppData, root)) {
        reportFailure(place, path(), QStringLiteral("there is no application-data folder"));
        return false;
    }
    if (place.file.isEmpty() || place.root != root) {
        place.close();
        QString folder;
        if (!GetAppDataSubfolder(GetProductTitle(), folder)) {
            reportFailure(place, path(), QStringLiteral("its folder could not be made"));
            return false;
        }
        place.root = root;
        place.folder = folder;
        place.file = QFile::encodeName(folder + FileName());
    }
    QString failure;
    off_t size = 0;
    std::optional<LogLock> held;
    const int fd = lockLog(place, held, size, failure);
    if (fd >= 0 && writeLine(place, fd, size, text, failure)) {
        place.failureShown = false;
        return true;
    }
    // The next line starts with a fresh look at the log.
    held.reset();
    place.close();
    reportFailure(place, QFile::decodeName(place.file), failure);
    return false;
}
