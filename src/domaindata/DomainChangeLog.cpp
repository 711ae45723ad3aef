#include "domaindata/DomainChangeLog.h"

#include "foundation/Folders.h"
#include "foundation/HiddenText.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The log as the last line found it: the folder is found again only when
/// the application-data root changes (KESTRAVA_DATA_DIR may be set anew
/// while the program runs), and the file stays open while its path still
/// names it. A watch on the open file tells when that may have changed (it
/// was removed, renamed or replaced, or another program opened it), so a
/// line normally costs a look at the watch and one write; after such an
/// event, or without a watch, the path is looked at as well.
struct LogPlace
{
    LogPlace() = default;
    LogPlace(const LogPlace&) = delete;
    LogPlace& operator=(const LogPlace&) = delete;
    ~LogPlace()
    {
        close();
        if (watcher >= 0)
            ::close(watcher);
    }

    void close()
    {
        unwatch();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    void unwatch()
    {
        if (watch >= 0)
            inotify_rm_watch(watcher, watch);
        watch = -1;
    }

    /// Watches the open log. Without a watch every line looks at the path.
    void watchOpenLog()
    {
        if (watcher < 0 && !watchFailed)
            watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watcher >= 0)
            watch = inotify_add_watch(watcher, file.constData(), kWatchedEvents);
        watchFailed = watch < 0;
        // The watch is set by path: it serves only when the path still
        // names the open file once it is set, else the next line looks.
        struct stat named{};
        if (watch >= 0 && (::stat(file.constData(), &named) != 0 || named.st_dev != device ||
                           named.st_ino != inode))
            unwatch();
    }

    /// True when the watch saw nothing since it was set, so the path still
    /// names the open log at its known size. Events of earlier watches are
    /// passed over.
    bool watchedUnchanged()
    {
        if (watch < 0)
            return false;
        bool changed = false;
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t got = ::read(watcher, events, sizeof events);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                changed = changed || event->wd == watch;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        if (changed)
            unwatch();
        return !changed;
    }

    /// Links or name changed, or another program opened the file (and may
    /// have emptied it); this program's own appends raise none of these.
    static constexpr uint32_t kWatchedEvents =
        IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF | IN_OPEN | IN_CLOSE_WRITE;

    QMutex mutex;
    /// The application-data root the folder was found from.
    QString root;
    QString folder;
    /// The log's path in the file system's encoding.
    QByteArray file;
    /// The open log, the file it is and its size after the last line.
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    /// The inotify instance and its watch of the open log; -1 when none.
    int watcher = -1;
    int watch = -1;
    bool watchFailed = false;
    /// The bytes of the line being written, kept so that a line reuses the
    /// room of the one before.
    QByteArray bytes;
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

/// The open log and its size. The kept file serves while the path still
/// names it; a log removed or replaced meanwhile is opened (made) anew, as
/// is a missing folder. -1 when the log cannot be opened.
int openLog(LogPlace& place, off_t& size)
{
    if (place.fd >= 0 && place.watchedUnchanged()) {
        size = place.size;
        return place.fd;
    }
    struct stat named{};
    if (place.fd >= 0 && ::stat(place.file.constData(), &named) == 0 &&
        named.st_dev == place.device && named.st_ino == place.inode) {
        size = named.st_size;
        if (!place.watchFailed)
            place.watchOpenLog();
        return place.fd;
    }
    place.close();
    int fd = openForAppend(place.file);
    if (fd < 0 && errno == ENOENT) {
        QDir().mkpath(place.folder);
        fd = openForAppend(place.file);
    }
    // A folder in the log's place fails to open for writing.
    if (fd < 0)
        return -1;
    struct stat opened{};
    if (::fstat(fd, &opened) != 0) {
        ::close(fd);
        return -1;
    }
    place.fd = fd;
    place.device = opened.st_dev;
    place.inode = opened.st_ino;
    size = opened.st_size;
    place.watchFailed = false;
    place.watchOpenLog();
    return fd;
}

/// Writes all bytes; normally one write() call, so the line is in the file
/// (or not at all) before the call returns.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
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
    const QChar* in = text.constData();
    const QChar* end = in + text.size();
    for (; in != end; ++in) {
        if (*in == u'\r' || *in == u'\n') {
            if (*in == u'\r' && in + 1 != end && in[1] == u'\n')
                ++in;
            put(u'\r');
            put(u'\n');
        } else {
            put(in->unicode());
        }
    }
    bytes.truncate(out - bytes.data());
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
    if (!GetSpecialFolder(SpecialFolder::AppData, root))
        return false;
    LogPlace& place = logPlace();
    QMutexLocker lock(&place.mutex);
    if (place.file.isEmpty() || place.root != root) {
        place.close();
        QString folder;
        if (!GetAppDataSubfolder(GetProductTitle(), folder))
            return false;
        place.root = root;
        place.folder = folder;
        place.file = QFile::encodeName(folder + FileName());
    }
    off_t size = 0;
    const int fd = openLog(place, size);
    if (fd < 0)
        return false;
    QByteArray& bytes = place.bytes;
    // An unusually long line does not keep its room for every later one.
    constexpr qsizetype kKeptRoom = 64 * 1024;
    if (bytes.capacity() > kKeptRoom)
        bytes = QByteArray();
    bytes.resize(0); // keeps its room
    // A file that was missing or is empty starts with the byte-order mark.
    if (size == 0)
        bytes.append("\xFF\xFE", 2);
    appendUtf16WithCrLf(bytes, text);
    // Written straight to the file, never held in a buffer: a crash loses
    // no line once this returns.
    if (writeAll(fd, bytes)) {
        place.size = size + bytes.size();
        return true;
    }
    place.close();
    return false;
}
