#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

/// Opens or reads a file only when it is a regular file. A pipe, a device or
/// a folder in its place is refused before it is opened (opening a pipe waits
/// for its other end, a device may act on being opened), and the opened file
/// is checked again for one put in the path's place meanwhile. The open
/// itself never waits.
class RegularFile final
{
public:
    enum class Outcome
    {
        Read,
        CannotOpen, ///< missing or not permitted; `error` says why
        NotAFile,   ///< a pipe, a device, a socket or a folder
        TooLarge,   ///< more than the bytes allowed
        CannotRead, ///< a read failed; `error` says why
    };
    struct Contents
    {
        Outcome outcome = Outcome::Read;
        QByteArray bytes; ///< empty unless read
        QString error;    ///< the system's reason for CannotOpen and CannotRead
    };

    /// The reason given for a path that names something other than a file.
    static QString NotAFile();

    /// The descriptor of the regular file at `name` (in the file system's
    /// encoding) opened with `flags` (O_CLOEXEC is added; O_CREAT makes a
    /// missing file with `mode`), blocking as usual once open. -1 when it
    /// is not a regular file or cannot be opened; `failure` then says why
    /// (`NotAFile()` or the system's reason) and errno is kept. `seen`, when
    /// given, receives what the opened file is.
    static int open(const QByteArray& name, int flags, QString& failure, mode_t mode = 0666,
                    struct stat* seen = nullptr);

    /// The whole file at `path` when it is a regular file of at most
    /// `maxBytes`.
    static Contents read(const QString& path, qint64 maxBytes);
};
