#include "domaindata/DomainChangeLog.h"

#include "foundation/Folders.h"
#include "foundation/HiddenText.h"
#include "platform/MessagePrompter.h"
#include "platform/PathWatch.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

/// The log as the last line found it: the folder is found again only when
/// the application-data root changes (KESTRAVA_DATA_DIR may be set anew
/// while the program runs), and the file stays open while its path still
/// names it. A log that was removed, renamed or replaced, or whose folder
/// was, is opened anew. The path is looked at again only when its watch
/// reports that something may have changed (or where it cannot watch); a
/// line otherwise costs a look at the watch's queue, one at the open log's
/// size (an emptied log starts again with the byte-order mark) and a write.
struct LogPlace
{
    LogPlace() = default;
    LogPlace(const LogPlace&) = delete;
    LogPlace& operator=(const LogPlace&) = delete;
    ~LogPlace() { close(); }

    void close()
    {
        watch.stop();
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
    /// What this program wrote since it opened the log: the size of a log
    /// that has none of its own (a pipe).
    off_t written = 0;
    /// Reports what may have changed the log or its folders since the last
    /// look at its path.
    PathWatch watch;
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

int openForAppend(const QByteArray& file)
{
    return ::open(file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

/// Which file a path or an open file is.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
};

/// The identity of `path` (relative to `dirFd`), or of `dirFd` itself when
/// the path is empty. Only the identity is asked for: a look at a file's
/// times makes the kernel stamp the next write with a finer clock, which
/// costs about as much again as the write itself.
bool identify(int dirFd, const char* path, FileIdentity& identity)
{
    const int flags = *path ? 0 : AT_EMPTY_PATH;
    struct statx seen
    {
    };
    if (::statx(dirFd, path, flags, STATX_INO, &seen) == 0) {
        identity.device = makedev(seen.stx_dev_major, seen.stx_dev_minor);
        identity.inode = seen.stx_ino;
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
    identity.device = full.st_dev;
    identity.inode = full.st_ino;
    return true;
}

/// Watches the newly opened log. The watch serves only if the path still
/// names the opened file once it is set up.
void watchLog(LogPlace& place)
{
    FileIdentity named;
    if (place.watch.watch(place.file) && identify(AT_FDCWD, place.file.constData(), named) &&
        named.device == place.device && named.inode == place.inode)
        return;
    place.watch.stop();
}

/// The open log. The kept file serves while the path still names it; a log
/// removed or replaced meanwhile is opened (made) anew, as is a missing
/// folder. -1 when the log cannot be opened.
int openLog(LogPlace& place)
{
    if (place.fd >= 0 && place.watch.quiet())
        return place.fd;
    // Whatever happens from here on is reported to the next line.
    place.watch.arm();
    FileIdentity named;
    if (place.fd >= 0 && identify(AT_FDCWD, place.file.constData(), named) &&
        named.device == place.device && named.inode == place.inode)
        return place.fd;
    place.close();
    int fd = openForAppend(place.file);
    if (fd < 0 && errno == ENOENT) {
        QDir().mkpath(place.folder);
        fd = openForAppend(place.file);
    }
    // A folder in the log's place fails to open for writing.
    if (fd < 0)
        return -1;
    FileIdentity opened;
    if (!identify(fd, "", opened)) {
        ::close(fd);
        return -1;
    }
    place.fd = fd;
    place.device = opened.device;
    place.inode = opened.inode;
    place.written = 0;
    watchLog(place);
    return fd;
}

/// The open log's size now. Asked of the open file at every line, since
/// nothing reports a log emptied through its path; the log is opened for
/// appending, so moving to its end changes nothing.
off_t logSize(const LogPlace& place)
{
    const off_t end = ::lseek(place.fd, 0, SEEK_END);
    return end >= 0 ? end : place.written;
}

/// Where the part of a line that reached the log lies.
struct WrittenPart
{
    /// -1 where the log has no offsets (a pipe) or nothing reached it.
    off_t start = -1;
    qsizetype size = 0;
};

/// Writes all bytes through the log opened for appending, so that each
/// write lands at the end of the file as it is then, whoever else writes to
/// it. Normally one call, so the line is in the file (or not at all) before
/// the call returns. On failure `part` tells what of the line did reach it.
bool writeAll(int fd, const QByteArray& bytes, WrittenPart& part)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        // Only a line that stops part way asks where it went: a write for
        // appending leaves the offset just after its own bytes.
        if (part.size == 0 && written < left) {
            const off_t end = ::lseek(fd, 0, SEEK_CUR);
            part.start = end >= 0 ? end - written : -1;
        }
        part.size += written;
        data += written;
        left -= written;
    }
    return true;
}

/// Takes the part of a failed line back out of the log: cut off part way,
/// it would leave every later line out of step (two bytes a character). It
/// is taken out only while it is the end of the log in one piece; bytes
/// another program appended after it (or between its pieces) stay, and so
/// then does the part.
void takeBack(int fd, const WrittenPart& part)
{
    if (part.start < 0)
        return;
    const off_t partEnd = part.start + off_t(part.size);
    if (::lseek(fd, 0, SEEK_CUR) != partEnd || ::lseek(fd, 0, SEEK_END) != partEnd)
        return;
    const int truncated = ::ftruncate(fd, part.start);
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
    const int fd = openLog(place);
    if (fd < 0) {
        reportFailure(place, QFile::decodeName(place.file), qt_error_string(errno));
        return false;
    }
    QByteArray& bytes = place.bytes;
    // An unusually long line does not keep its room for every later one.
    constexpr qsizetype kKeptRoom = 64 * 1024;
    if (bytes.capacity() > kKeptRoom)
        bytes = QByteArray();
    bytes.resize(0); // keeps its room
    // A file that was missing or is empty starts with the byte-order mark.
    if (logSize(place) == 0)
        bytes.append("\xFF\xFE", 2);
    appendUtf16WithCrLf(bytes, text);
    // Written straight to the file, never held in a buffer: a crash loses
    // no line once this returns.
    WrittenPart part;
    if (writeAll(fd, bytes, part)) {
        place.written += off_t(bytes.size());
        place.failureShown = false;
        return true;
    }
    const QString reason = qt_error_string(errno);
    takeBack(fd, part);
    // The next line starts with a fresh look at the log.
    place.close();
    reportFailure(place, QFile::decodeName(place.file), reason);
    return false;
}
