#pragma once

#include "lookup/CHttpThrottleArray.h"
#include "lookup/IpWhois.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

struct CWhoisLookup;
class JobThread;
class ProfileStore;
class MonotonicClock;

/// The running whois lookups (domain and IP), in start order, with the last
/// access time of every whois server used so far. A lookup is listed from
/// its start until its result was handled; the list owns the lookup and its
/// thread. User-interface thread only.
///
/// Admission keeps each server within its connection limit and spaces its
/// lookups by its interval, counted from the end of the last lookup. A
/// server given as a web address (RDAP) is counted and spaced by its host,
/// so per-domain addresses of one registry share one limit.
class CWhoisLookupArray final : public IpWhoisRunningList
{
public:
    explicit CWhoisLookupArray(const MonotonicClock& clock);
    CWhoisLookupArray();
    ~CWhoisLookupArray() override;
    CWhoisLookupArray(const CWhoisLookupArray&) = delete;
    CWhoisLookupArray& operator=(const CWhoisLookupArray&) = delete;

    int FindLookupByDomain(const QString& domain) const override;
    /// The index of the listed lookup (a `CWhoisLookup` or an
    /// `IpWhoisLookup`), or -1.
    int FindLookupIndex(const void* lookup) const;
    bool CanStartWhoisLookup(const QString& domain, const QString& server) const override;
    void append(std::unique_ptr<IpWhoisLookup> lookup, std::unique_ptr<JobThread> thread) override;
    void append(std::unique_ptr<CWhoisLookup> lookup, std::unique_ptr<JobThread> thread);

    /// Stamps the server's access time (`serverUsed`, else the server the
    /// lookup was started with) and frees the lookup; false when it is not
    /// listed.
    bool FinishWhoisLookup(const void* lookup, const QString& serverUsed = QString());

    int count() const { return static_cast<int>(m_entries.size()); }
    QString domainAt(int index) const;
    QString serverAt(int index) const;
    CHttpThrottleArray& throttle() { return m_throttle; }
    const CHttpThrottleArray& throttle() const { return m_throttle; }

    /// Cancels every lookup, waits up to `wait` in all for their threads and
    /// frees every lookup. A thread that is still running only holds its own
    /// copies and ends by itself. False when some thread was still running.
    bool shutDown(std::chrono::milliseconds wait);

    /// What counts as one server for limits and intervals: the host of a
    /// web address, any other server text as it is.
    static QString admissionKey(const QString& server);

    /// The settings of a server that a start reads.
    struct ServerSettings
    {
        int maxConnections;
        int intervalSecs;
        int port;
        QString commandLine;
    };
    /// The server's settings: read afresh, or during a dispatch pass once
    /// per server for as long as the whois profile stays unchanged (reading
    /// the profile is the largest cost of a start).
    ServerSettings serverSettings(const QString& server) const;
    /// Opens a dispatch pass; the global limits it reads are kept until
    /// `endPass`, the servers' settings while the whois profile is unchanged.
    void beginPass();
    void endPass();

private:
    struct Entry;
    void add(const void* key, const QString& domain, const QString& server,
             std::shared_ptr<void> lookup, std::unique_ptr<JobThread> thread);

    static void count(QHash<QString, int>& counts, const QString& key, int change);

    ServerSettings readServerSettings(const QString& server) const;
    int globalSetting(int& memo, const QString& key) const;

    const MonotonicClock& m_clock;
    bool m_inPass = false;
    mutable QHash<QString, ServerSettings> m_passSettings;
    /// The whois profile and its generation that `m_passSettings` were read from.
    std::shared_ptr<ProfileStore> m_settingsStore;
    quint64 m_settingsGeneration = 0;
    mutable int m_passGlobalMax = 0; ///< 0: not read in this pass
    mutable int m_passGlobalInterval = 0;
    std::vector<std::unique_ptr<Entry>> m_entries;
    /// Running lookups per case-folded domain and per case-folded admission
    /// key, so neither test walks the list.
    QHash<QString, int> m_domainCounts;
    QHash<QString, int> m_serverCounts;
    CHttpThrottleArray m_throttle;
};
