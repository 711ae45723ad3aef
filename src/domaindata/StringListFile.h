#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ArchiveWriter;

/// The outcome of writing a data file: ok, or the reason it failed.
struct FileSaveResult
{
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
    static FileSaveResult failed(const QString& why) { return {false, why}; }
};

/// Writes a file through an archive: `write` stores the contents. The old
/// file is replaced only once the new one is complete.
FileSaveResult SaveArchiveFile(const QString& path,
                               const std::function<void(ArchiveWriter&)>& write);

/// Writes a list of texts in the list-file form (a DWORD count, then each
/// text). The old file is replaced only once the new one is complete.
FileSaveResult SaveStringListFile(const QString& path, const QStringList& list);

/// Reads a list-file into `list`. False, with the list unchanged, when the
/// file cannot be opened. A file that breaks off keeps the texts read before
/// the break and still counts as read.
bool LoadStringListFile(const QString& path, QStringList& list);
