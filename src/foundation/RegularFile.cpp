#include "foundation/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RegularFile::Contents Refused(RegularFile::Outcome outcome, const QString& error = QString())
{
    return {outcome, QByteArray(), error};
}

} // namespace

RegularFile::Contents RegularFile::read(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat seen
    {
    };
    if (::stat(name.constData(), &seen) != 0)
        return Refused(Outcome::CannotOpen, qt_error_string(errno));
    if (!S_ISREG(seen.st_mode))
        return Refused(Outcome::NotAFile);
    if (seen.st_size > maxBytes)
        return Refused(Outcome::TooLarge);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refused(Outcome::CannotOpen, qt_error_string(errno));
    Contents read;
    if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
        read.outcome = Outcome::NotAFile;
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
