#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Whole text files and byte buffers. Writes are atomic: a failed write
// leaves the old file in place and is reported.

/// Files larger than this are not read as text.
inline constexpr qint64 kMaxTextFileBytes = 256 * 1024 * 1024;

/// The bytes of a whole file read under the text-file limit, or why they
/// could not be read.
struct TextFileBytes
{
    QByteArray bytes;
    QString error; ///< empty when the bytes were read
    explicit operator bool() const { return error.isEmpty(); }
};

/// Reads a whole file of at most `kMaxTextFileBytes` bytes; a larger file
/// is refused without reading it all.
TextFileBytes ReadTextFileBytes(const QString& path);
/// Reads a whole text file: after FF FE the rest is UTF-16LE, after EF BB BF
/// UTF-8; otherwise UTF-8 when the bytes are valid UTF-8, else the ANSI code
/// page. Returns the length in characters; 0 with `text` unchanged when the
/// file cannot be read.
qsizetype ReadTextFile(const QString& path, QString& text);
/// Writes FF FE and the text as UTF-16LE, each line feed that does not
/// follow a carriage return written as CR LF. False when the file cannot be
/// written.
bool WriteUnicodeTextFile(const QString& path, const QString& text);
/// Creates or replaces the file with the bytes. False when that fails.
bool WriteBufferToFile(const QString& path, QByteArrayView bytes);
