#pragma once

#include "lookup/RdapServerTable.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ProfileStore;

/// The per-TLD whois server table, section "TLD List" of the company key:
/// "Count", then for entry n (from 1) the TLD under "n" and its whois server
/// under "Whois Server-n". An empty table is filled with the built-in
/// servers by the first reader.
///
/// Every read-modify-write runs as one step under the store's lock, so
/// worker threads that discover TLDs never add one twice. The resolver
/// (`GetWhoisServerForDomain`) keeps the table in memory until anything is
/// written through the store.
class WhoisServerTable final
{
public:
    explicit WhoisServerTable(std::shared_ptr<ProfileStore> store);

    /// The table of the current whois profile; the same object while the
    /// profile and settings root stay the same.
    static std::shared_ptr<WhoisServerTable> current();

    /// Appends the non-empty TLDs in entry order. With `merge`, built-in TLDs
    /// missing from the table are added first. Retired default servers of pro
    /// and sg are replaced. Returns the size of `tlds`.
    int LoadWhoisTldList(QStringList& tlds, bool merge = false);
    /// Appends each non-empty TLD and the server of its entry in parallel.
    int LoadWhoisServerPairs(QStringList& tlds, QStringList& servers);
    /// Replaces the table with the built-in one; returns its size.
    int WriteDefaultWhoisServers();
    /// Replaces the table; nothing when `tlds` is empty or the sizes differ.
    void WriteWhoisServerTable(const QStringList& tlds, const QStringList& servers);
    /// Appends a built-in TLD with its built-in server and returns that
    /// server; the empty text when the TLD is not built in.
    QString RestoreDefaultWhoisServer(const QString& tld);
    /// Zero-based position of the first entry equal to `tld` (ignoring case),
    /// -1 when none.
    int FindTldIndex(const QString& tld);
    /// Sets the server of the TLD's entry, appending an entry when needed.
    void SetWhoisServerForTld(const QString& tld, const QString& server);
    /// The server to ask about `domain`: an RDAP base address, a whois
    /// server, or "unknown".
    QString GetWhoisServerForDomain(const QString& domain);
    /// Splits `name` at the longest configured TLD that ends it.
    bool SplitDomainAtKnownTld(const QString& name, QString& base, QString& tld);

    RdapServerTable& rdap() { return m_rdap; }

private:
    struct Entry
    {
        QString tld;
        QString server;
    };
    struct Snapshot
    {
        std::vector<Entry> entries;
        // Case-folded TLD -> index of its first entry.
        QHash<QString, qsizetype> byTld;
    };

    /// Adds a built-in TLD missing from the table, unless another thread
    /// just did; returns the server of its entry.
    QString restoreMissingTld(const QString& tld);
    std::shared_ptr<const Snapshot> snapshot();
    std::shared_ptr<const Snapshot> loadSnapshot();
    /// The entry whose TLD is the longest one that ends `domain`; `dotAt`
    /// receives the position of the dot before it.
    static const Entry* longestMatch(const Snapshot& s, const QString& domain,
                                     qsizetype* dotAt = nullptr);

    std::shared_ptr<ProfileStore> m_store;
    RdapServerTable m_rdap;
    QMutex m_mutex;
    quint64 m_generation = 0;
    std::shared_ptr<const Snapshot> m_snapshot;
};
