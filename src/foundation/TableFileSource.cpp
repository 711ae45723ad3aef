/*
 * Reads byte ranges of a table file through a descriptor held open, and notices when the file
 * changes underneath. Opening records the file's identity, size and modification time; intact
 * compares them again, and read does so before each transfer. The first mismatch or failed
 * transfer sets a lost flag that is never cleared, after which reads fail at once. The object
 * lives by its reference count and deletes itself when the last reference is released.
 */
#include "foundation/TableFileSource.h"

#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString lostMessage(const QString& path)
{
    return QStringLiteral("The file \"%1\" was changed or cut by another program while it was "
                          "open. Texts that were not yet read from it (such as raw whois "
                          "replies) are no longer available and show as empty; everything else "
                          "that was loaded is kept. Saving writes those texts empty.")
        .arg(QDir::toNativeSeparators(path));
}

// Told once, on the user-interface thread, after the read that found it:
// a read may come from painting, where a message box must not open.
void tellUser(const QString& path)
{
    const QString message = lostMessage(path);
    // Holds its own copy of the message, because the queued call may run after this function has
    // returned and the source is gone.
    const auto show = [message] {
        UiServices::prompter().showMessage(message, QString(), MessageButtons::Ok,
                                           MessageIcon::Warning);
    };
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
    else
        show();
}

} // namespace

TableFileSource* TableFileSource::open(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The source starts with no references, so the caller must take one before anything releases
    // it. From here on the destructor closes the descriptor, also on the failure path below.
    auto* source = new TableFileSource(fd, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        delete source;
        return nullptr;
    }
    source->m_device = st.st_dev;
    source->m_inode = st.st_ino;
    source->m_size = st.st_size;
    source->m_modified = st.st_mtim;
    return source;
}

TableFileSource::TableFileSource(int fd, const QString& path) : m_fd(fd), m_path(path) {}

TableFileSource::~TableFileSource()
{
    ::close(m_fd);
}

void TableFileSource::release() noexcept
{
    // The ordering makes what other threads did with the source visible to the one that deletes
    // it.
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void TableFileSource::markLost()
{
    // The exchange returns the old value, so when several threads find the loss together just one
    // of them tells the user.
    if (!m_lost.exchange(true, std::memory_order_acq_rel))
        tellUser(m_path);
}

bool TableFileSource::intact()
{
    if (isLost())
        return false;
    struct stat st {};
    // This asks the descriptor, not the path: another file renamed over the path leaves the opened
    // one readable. The nanoseconds catch a change within the same second.
    if (::fstat(m_fd, &st) != 0 || st.st_dev != m_device || st.st_ino != m_inode ||
        st.st_size != m_size || st.st_mtim.tv_sec != m_modified.tv_sec ||
        st.st_mtim.tv_nsec != m_modified.tv_nsec) {
        markLost();
        return false;
    }
    return true;
}

void TableFileSource::dropCached(qint64 offset, qint64 size) const
{
    // A length of 0 would mean everything up to the end of the file.
    if (size > 0)
        ::posix_fadvise(m_fd, offset, size, POSIX_FADV_DONTNEED);
}

bool TableFileSource::read(qint64 offset, void* data, qint64 size)
{
    return intact() && readUnchecked(offset, data, size);
}

bool TableFileSource::readUnchecked(qint64 offset, void* data, qint64 size)
{
    // A range outside the size recorded at open fails without marking the source lost.
    if (offset < 0 || size < 0 || offset + size > m_size || isLost())
        return false;
    auto* out = static_cast<char*>(data);
    while (size > 0) {
        // Takes its own offset and leaves the descriptor's position alone, so threads can read at
        // the same time. It may return fewer bytes than asked, hence the loop.
        const ssize_t got = ::pread(m_fd, out, static_cast<size_t>(size), offset);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the range did, so it has been cut since it was opened.
        if (got <= 0) {
            markLost();
            return false;
        }
        out += got;
        offset += got;
        size -= got;
    }
    return true;
}

QString TableFileSource::readText(qint64 offset, quint32 bytes)
{
    // The buffer starts uninitialised, so after a failed read it is dropped instead of returned.
    QString text(static_cast<qsizetype>(bytes / 2), Qt::Uninitialized);
    if (!read(offset, text.data(), bytes))
        return QString();
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (QChar& c : text)
            c = QChar(qFromLittleEndian<quint16>(c.unicode()));
    }
    return text;
}
