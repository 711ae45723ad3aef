#include "foundation/RegularFile.h"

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
