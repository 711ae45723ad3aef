#pragma once

#include <QString>
#include <QStringList>

/// The dated whois history files of a domain: in the history folder, in the
/// sub-folder named by the domain's first character, in "history", named
/// "_" domain "_." kind "." stamp ".txt" (kind 1 registry, 2 registrar).
///
/// Every path is built from a domain name that was checked first: a name
/// with a separator, "..", a wildcard or a control character never reaches
/// the file system.
class WhoisHistoryFiles final
{
public:
    /// "Settings"/"Whois Data Path", by default the data directory's
    /// "whoisdata/"; always ends with "/".
    static QString HistoryFolder();
    /// A domain name fit for a file name: letters, digits, "-", "_" and
    /// single dots, not starting with a dot, at most 253 characters.
    static bool IsSafeDomainName(const QString& domain);

    /// The stamps of the domain's existing files of a kind (index 0
    /// registry, 1 registrar), unsorted; empty for an unsafe name.
    static QStringList ListHistoryStamps(const QString& folder, const QString& domain,
                                         int kindIndex);
    /// The stamps that are dates, oldest first, written "yyyy-MM-dd".
    static QStringList DatedStamps(const QStringList& stamps);
    /// A history file holds one reply of a few KB; a larger one is not read.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    /// The text of one file, each line followed by "\n"; a byte-order mark
    /// decides the encoding, UTF-16LE without one. Only a regular file of at
    /// most `kMaxFileBytes` is read. Empty when the name or stamp is unsafe
    /// or the file cannot be read; then `error`, when given, says why a file
    /// that was there was not read (a larger one, a pipe or a device).
    static QString ReadHistoryFile(const QString& folder, const QString& domain, int kindIndex,
                                   const QString& stamp, QString* error = nullptr);
};
