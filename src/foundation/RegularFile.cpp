#include "foundation/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QString RegularFile::NotAFile()
{
    return QStringLiteral("It is not a file but a pipe, a device or a folder.");
}

int RegularFile::open(const QByteArray& name, int flags, QString& failure, mode_t mode,
                      struct stat* seen)
{
    struct stat found
    {
    };
    if (::stat(name.constData(), &found) == 0) {
        if (!S_ISREG(found.st_mode)) {
            failure = NotAFile();
            errno = EINVAL;
            return -1;
        }
    } else if (errno != ENOENT || !(flags & O_CREAT)) {
        failure = qt_error_string(errno);
        return -1;
    }
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        // A pipe put in the path's place since the look fails here (no
        // reader) or below.
        const int error = errno;
        failure = error == ENXIO ? NotAFile() : qt_error_string(error);
        errno = error;
        return -1;
    }
    if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        ::close(fd);
        failure = NotAFile();
        errno = EINVAL;
        return -1;
    }
    // Whoever reads or writes it from here on waits as for any file.
    if (::fcntl(fd, F_SETFL, flags & (O_APPEND | O_NOATIME)) != 0) {
        const int error = errno;
        ::close(fd);
        failure = qt_error_string(error);
        errno = error;
        return -1;
    }
    if (seen)
        *seen = found;
    return fd;
}

RegularFile::Contents RegularFile::read(const QString& path, qint64 maxBytes)
{
    Contents read;
    struct stat seen
    {
    };
    QString failure;
    const int fd = open(QFile::encodeName(path), O_RDONLY, failure, 0, &seen);
    if (fd < 0) {
        if (failure == NotAFile())
            read.outcome = Outcome::NotAFile;
        else
            read = {Outcome::CannotOpen, QByteArray(), failure};
        return read;
    }
    if (seen.st_size > maxBytes) {
        read.outcome = Outcome::TooLarge;
    } else {
        // One more byte than the limit tells a file that grew past it.
        read.bytes.resize(qMin<qint64>(seen.st_size, maxBytes) + 1);
        qsizetype filled = 0;
        while (filled < read.bytes.size()) {
            const ssize_t got =
                ::read(fd, read.bytes.data() + filled, size_t(read.bytes.size() - filled));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                read.outcome = Outcome::CannotRead;
                read.error = qt_error_string(errno);
                break;
            }
            if (got == 0)
                break;
            filled += got;
            // A file that grew since its size was asked is read on, up to
            // the limit.
            if (filled == read.bytes.size() && filled <= maxBytes)
                read.bytes.resize(qMin<qint64>(filled * 2, maxBytes + 1));
        }
        if (read.outcome == Outcome::Read && filled > maxBytes)
            read.outcome = Outcome::TooLarge;
        read.bytes.truncate(filled);
    }
    ::close(fd);
    if (read.outcome != Outcome::Read)
        read.bytes = QByteArray();
    return read;
}
