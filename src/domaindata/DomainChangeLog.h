#pragma once

#include <QString>

/// The change log "domainchangelog.txt" in the program's application-data
/// folder: every alert text, appended in the order the alerts were made.
/// UTF-16 little-endian; a new file starts with the byte-order mark. Nothing
/// reads it back, trims or rotates it.
///
/// Only a regular file is written: a pipe, a device or a folder in its place
/// fails each line with that reason, without waiting. Running copies of the
/// program may share the log: each line lands whole, and the one byte-order
/// mark and the taking back of a line cut short are kept right between
/// them by the log's lock.
class DomainChangeLog final
{
public:
    static QString FileName() { return QStringLiteral("domainchangelog.txt"); }
    /// The log's path; empty when there is no application-data folder.
    static QString path();
    /// Appends the text with every line break written as one CR LF. False
    /// when the file could not be written (then no part of the text stays in
    /// it); the caller carries on.
    static bool AppendToChangeLog(const QString& text);
};
