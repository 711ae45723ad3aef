#pragma once

#include <QByteArray>
#include <QString>

/// Reads a file that must be a plain file of a bounded size. Anything else
/// is refused before it is opened: opening a named pipe for reading waits
/// for a writer, and a device may act on being opened. The open itself does
/// not wait either, and the opened file is checked again, for one put in the
/// path's place meanwhile.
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

    /// The whole file at `path` when it is a regular file of at most
    /// `maxBytes`.
    static Contents read(const QString& path, qint64 maxBytes);
};
