/*
 * Keeps the running whois lookups and decides whether another may start. Adding a lookup raises a
 * count for its domain and its server; finishing it lowers both and stamps the server's access
 * time, from which the next start is spaced. The list and the two counts must change together,
 * since admission reads only the counts. Between beginPass and endPass the settings read for
 * admission are remembered; outside a pass they are read again on each call.
 */
#include "lookup/CWhoisLookupArray.h"

#include "lookup/CWhoisLookup.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/JobThread.h"
#include "lookup/MonotonicClock.h"
#include "lookup/WhoisServerSettings.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"

#include <QUrl>

#include <algorithm>

namespace {

const QString kWhoisSettings = QStringLiteral("Whois Settings");

bool isWebAddress(const QString& server)
{
    return server.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) ||
           server.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive);
}

} // namespace

// One running lookup. The key is the lookup's own address and serves only for comparison. Members
// are destroyed in reverse order, so the thread object goes before the list's hold on the lookup.
// The folded keys are kept so that finishing lowers exactly the counts that adding raised.
struct CWhoisLookupArray::Entry
{
    const void* key;
    QString domain;
    QString server;
    std::shared_ptr<void> lookup;
    std::unique_ptr<JobThread> thread;
    QString domainKey; ///< case-folded domain
    QString serverKey; ///< case-folded admission key
};

// The clock is held by reference and must outlive the array.
CWhoisLookupArray::CWhoisLookupArray(const MonotonicClock& clock) : m_clock(clock) {}

CWhoisLookupArray::CWhoisLookupArray() : CWhoisLookupArray(MonotonicClock::system()) {}

CWhoisLookupArray::~CWhoisLookupArray()
{
    shutDown(std::chrono::seconds(2));
}

int CWhoisLookupArray::FindLookupByDomain(const QString& domain) const
{
    // Counts that reach zero are removed, so a missing key proves the domain is not running and
    // spares the walk.
    if (!m_domainCounts.contains(domain.toCaseFolded()))
        return -1;
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&domain](const auto& e) {
        return e->domain.compare(domain, Qt::CaseInsensitive) == 0;
    });
    return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

int CWhoisLookupArray::FindLookupIndex(const void* lookup) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [lookup](const auto& e) { return e->key == lookup; });
    return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

bool CWhoisLookupArray::CanStartWhoisLookup(const QString& /*domain*/, const QString& server) const
{
    // Folded as in add(), or the count would be missed for a server typed in another case.
    const QString key = admissionKey(server).toCaseFolded();
    const int running = m_serverCounts.value(key);
    const ServerSettings settings = serverSettings(server);
    // A global value is in force when it is 1 or more.
    const int globalLimit =
        globalSetting(m_passGlobalMax, QStringLiteral("Global Whois Max Connections"));
    // A global value replaces the server's own even when it is larger. With a limit of 2, a third
    // lookup is refused while two run.
    const int limit = globalLimit >= 1 ? globalLimit : settings.maxConnections;
    if (running >= limit)
        return false;
    // DNS lookups obey the connection limit but skip the interval.
    if (server.compare(QStringLiteral("dns"), Qt::CaseInsensitive) == 0)
        return true;
    // Stamps are made when a lookup finishes, so a server without one has no interval to wait out.
    const std::optional<qint64> last = m_throttle.GetHostLastAccess(key);
    if (!last)
        return true;
    const int globalInterval =
        globalSetting(m_passGlobalInterval, QStringLiteral("Global Whois Interval (secs)"));
    const int interval = globalInterval >= 1 ? globalInterval : settings.intervalSecs;
    // A stamp at 10000 ms and an interval of 5 s allow the next start from 15000 ms. Widening
    // before the multiplication keeps a large interval from overflowing int.
    return m_clock.elapsedMs() >= *last + qint64(interval) * 1000;
}

CWhoisLookupArray::ServerSettings CWhoisLookupArray::serverSettings(const QString& server) const
{
    if (!m_inPass)
        return readServerSettings(server);
    // Keyed by the server text as given, not by the admission key, so two addresses on one host
    // have separate entries.
    const auto it = m_passSettings.constFind(server);
    if (it != m_passSettings.constEnd())
        return it.value();
    return m_passSettings.insert(server, readServerSettings(server)).value();
}

CWhoisLookupArray::ServerSettings CWhoisLookupArray::readServerSettings(const QString& server) const
{
    WhoisServerSettings settings = WhoisServerSettings::current();
    return {settings.GetServerMaxConnections(server), settings.GetServerInterval(server),
            settings.GetServerPort(server), settings.GetServerCommandLine(server)};
}

int CWhoisLookupArray::globalSetting(int& memo, const QString& key) const
{
    // A memo of 0 means not read yet, so a stored 0 is remembered as -1; otherwise it would be
    // read again on every call of the pass.
    if (m_inPass && memo != 0)
        return memo;
    const int value = GetProfileInt(kWhoisSettings, key, -1);
    if (m_inPass)
        memo = value == 0 ? -1 : value; // 0 and -1 both leave the server's own value
    return value;
}

void CWhoisLookupArray::beginPass()
{
    m_inPass = true;
    std::shared_ptr<ProfileStore> store = CurrentCompanyStore();
    const quint64 generation = store ? store->freshGeneration() : 0;
    // Holding the old store keeps its address from being reused, so a different pointer reliably
    // means another profile. A changed generation of the same store also discards the settings.
    if (store != m_settingsStore || generation != m_settingsGeneration) {
        m_passSettings.clear();
        m_settingsStore = std::move(store);
        m_settingsGeneration = generation;
    }
}

void CWhoisLookupArray::endPass()
{
    // The global memos go back to "not read", while the servers' settings stay for the next pass
    // to check.
    m_inPass = false;
    m_passGlobalMax = 0;
    m_passGlobalInterval = 0;
}

void CWhoisLookupArray::append(std::unique_ptr<IpWhoisLookup> lookup,
                               std::unique_ptr<JobThread> thread)
{
    // The address and texts are taken before the lookup is moved away. The typed shared_ptr keeps
    // the right deleter when it is converted to shared_ptr<void>.
    const void* key = lookup.get();
    const QString domain = lookup->domain;
    const QString server = lookup->server;
    add(key, domain, server, std::shared_ptr<IpWhoisLookup>(std::move(lookup)), std::move(thread));
}

void CWhoisLookupArray::append(std::unique_ptr<CWhoisLookup> lookup,
                               std::unique_ptr<JobThread> thread)
{
    const void* key = lookup.get();
    const QString domain = lookup->domain;
    const QString server = lookup->server;
    add(key, domain, server, std::shared_ptr<CWhoisLookup>(std::move(lookup)), std::move(thread));
}

void CWhoisLookupArray::add(const void* key, const QString& domain, const QString& server,
                            std::shared_ptr<void> lookup, std::unique_ptr<JobThread> thread)
{
    auto entry =
        std::make_unique<Entry>(Entry{key, domain, server, std::move(lookup), std::move(thread),
                                      domain.toCaseFolded(), admissionKey(server).toCaseFolded()});
    count(m_domainCounts, entry->domainKey, 1);
    count(m_serverCounts, entry->serverKey, 1);
    m_entries.push_back(std::move(entry));
}

void CWhoisLookupArray::count(QHash<QString, int>& counts, const QString& key, int change)
{
    // Indexing creates a missing key at 0, so the first lookup makes it 1.
    int& n = counts[key];
    n += change;
    if (n <= 0)
        counts.remove(key);
}

bool CWhoisLookupArray::FinishWhoisLookup(const void* lookup, const QString& serverUsed)
{
    const int index = FindLookupIndex(lookup);
    if (index < 0)
        return false;
    const Entry& entry = *m_entries[size_t(index)];
    const QString server = serverUsed.isEmpty() ? entry.server : serverUsed;
    // The stamp goes to the server that was used, but the counts below fall for the one the lookup
    // started with. Started on A and answered by B, it begins B's interval and frees a place on A.
    if (!server.isEmpty())
        m_throttle.StampHostAccess(admissionKey(server), m_clock.elapsedMs());
    count(m_domainCounts, entry.domainKey, -1);
    count(m_serverCounts, entry.serverKey, -1);
    // Erasing frees the entry that the reference points to, so the counts must be lowered first.
    // Later entries move down one index.
    m_entries.erase(m_entries.begin() + index);
    return true;
}

QString CWhoisLookupArray::domainAt(int index) const
{
    return index >= 0 && index < count() ? m_entries[size_t(index)]->domain : QString();
}

QString CWhoisLookupArray::serverAt(int index) const
{
    return index >= 0 && index < count() ? m_entries[size_t(index)]->server : QString();
}

bool CWhoisLookupArray::shutDown(std::chrono::milliseconds wait)
{
    // All threads are asked to cancel before any is waited for, so they can wind down side by
    // side.
    for (const auto& e : m_entries)
        if (e->thread)
            e->thread->requestCancel();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool allFinished = true;
    for (const auto& e : m_entries) {
        if (!e->thread)
            continue;
        // One deadline serves all threads: with 2 s in all, a first wait of 1.5 s leaves 0.5 s for
        // the rest. Past the deadline the wait is zero, never negative.
        const auto left = std::max(std::chrono::steady_clock::duration::zero(),
                                   deadline - std::chrono::steady_clock::now());
        if (!e->thread->waitFinished(std::chrono::duration_cast<std::chrono::milliseconds>(left)))
            allFinished = false;
    }
    // The list is emptied even when a thread has not finished; the counts are cleared with it so
    // that no server stays occupied.
    m_entries.clear();
    m_domainCounts.clear();
    m_serverCounts.clear();
    return allFinished;
}

QString CWhoisLookupArray::admissionKey(const QString& server)
{
    if (!isWebAddress(server))
        return server;
    const QString host = QUrl(server.trimmed()).host();
    // An address without a readable host counts as a server of its own, under its full text.
    return host.isEmpty() ? server : host;
}
