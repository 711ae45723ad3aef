/*
 * Reads and writes the values kept for each whois server, one section of the profile store per
 * server text, and falls back on the built-in tables of WhoisDefaults. A getter may therefore
 * write: when its value counts as missing, it has a restorer copy the server's built-in row into
 * the store and then reads again. The restorers share restoreRows, which picks the rows and saves
 * them in one batch. The Whois Server Token and the parsing-token lists are the exception, as
 * their built-in values are returned without being stored. The object's only state is the shared
 * store, so the getters can be called in any order.
 */
#include "lookup/WhoisServerSettings.h"

#include "foundation/ProgramResources.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/WhoisDefaults.h"
#include "platform/ProfileStore.h"

namespace {

using Batch = ProfileStore::Batch;

constexpr int kDefaultPort = 43;
constexpr int kDefaultMaxConnections = 1;
constexpr int kDefaultInterval = 10;
// Passed as the default of a read to learn whether a value is stored. A stored -1 therefore counts
// as missing, while a stored 0 counts as set.
constexpr int kUnset = -1;

// The text must end with a zero character, since no length is passed.
QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

/// True for the rows a restorer writes: those of `server`, or every row
/// when no server is named.
bool rowApplies(const char16_t* rowServer, const QString& server)
{
    return server.isEmpty() || text(rowServer).compare(server, Qt::CaseInsensitive) == 0;
}

// Table numbers are held as text; text that is not a number gives 0.
int toInt(const char16_t* s)
{
    return text(s).toInt();
}

/// Writes the rows of a built-in table that apply to `server` in one save;
/// returns the size of the table.
template <typename Row, typename WriteRow>
int restoreRows(ProfileStore& store, std::span<const Row> rows, const QString& server,
                const WriteRow& writeRow)
{
    // One batch covers the whole table, so restoring every server is a single save rather than one
    // for each row.
    store.batch([&](Batch& b) {
        for (const Row& row : rows)
            if (rowApplies(row.server, server))
                writeRow(b, text(row.server), row);
    });
    // This is the table's size even when no row matched, so the result does not tell whether
    // anything was written.
    return static_cast<int>(rows.size());
}

/// The built-in "Port", "Command Line" and "Search Token" of `server`.
int writeServerRows(ProfileStore& store, const QString& server)
{
    return restoreRows(
        store, WhoisDefaults::serverSettings(), server,
        [](Batch& b, const QString& section, const ServerSettingsDefault& row) {
            b.writeInt(section, text(WhoisServerKeys::kPort), toInt(row.port));
            b.writeString(section, text(WhoisServerKeys::kCommandLine), text(row.commandLine));
            b.writeString(section, text(WhoisServerKeys::kSearchToken), text(row.searchToken));
        });
}

} // namespace

// The store must not be null: the methods use it without a check.
WhoisServerSettings::WhoisServerSettings(std::shared_ptr<ProfileStore> store)
    : m_store(std::move(store))
{
}

// The object keeps the store that is current at this call; a later change of profile does not
// reach it.
WhoisServerSettings WhoisServerSettings::current()
{
    return WhoisServerSettings(CurrentCompanyStore());
}

QString WhoisServerSettings::read(const QString& server, const char16_t* key) const
{
    return m_store->readString(server, text(key));
}

int WhoisServerSettings::readInt(const QString& server, const char16_t* key, int defaultValue) const
{
    return m_store->readInt(server, text(key), defaultValue);
}

// All three values of the row are written, so a stored port or command line is replaced when only
// the search token is empty. A server with no built-in row gets nothing written, and its next read
// tries again.
void WhoisServerSettings::restoreServerRow(const QString& server) const
{
    // A server is seeded once: its "Search Token" is written with the rest
    // of its row ("-" when it has none).
    if (read(server, WhoisServerKeys::kSearchToken).isEmpty())
        writeServerRows(*m_store, server);
}

// Seeding comes before the read so that a built-in port wins over 43, which is left for servers
// with neither a stored nor a built-in port.
int WhoisServerSettings::GetServerPort(const QString& server) const
{
    if (server.isEmpty())
        return kDefaultPort;
    restoreServerRow(server);
    return readInt(server, WhoisServerKeys::kPort, kDefaultPort);
}

QString WhoisServerSettings::GetServerCommandLine(const QString& server) const
{
    if (server.isEmpty())
        return QString();
    restoreServerRow(server);
    // The fallback pairs the first row of the server table with the first row of the settings
    // table. Both tables must have a row, and their first rows must stay about the same server
    // when the tables are edited.
    const QString comNetServer = text(WhoisDefaults::serverTable().front().server);
    const QString fallback = server.compare(comNetServer, Qt::CaseInsensitive) == 0
                                 ? text(WhoisDefaults::serverSettings().front().commandLine)
                                 : QString();
    return m_store->readString(server, text(WhoisServerKeys::kCommandLine), fallback);
}

QString WhoisServerSettings::GetServerSearchToken(const QString& server)
{
    if (server.isEmpty())
        return QString();
    restoreServerRow(server);
    const QString token = read(server, WhoisServerKeys::kSearchToken);
    return token == QLatin1String("-") ? QString() : token;
}

// Store "-" for a server without a phrase: an empty token would make the next read that seeds the
// server write its built-in row again.
void WhoisServerSettings::SetServerSearchToken(const QString& server, const QString& token)
{
    m_store->writeString(server, text(WhoisServerKeys::kSearchToken), token);
}

QString WhoisServerSettings::GetServerCleanupToken(const QString& server, bool second)
{
    if (server.isEmpty())
        return QString();
    const char16_t* key =
        second ? WhoisServerKeys::kCleanupToken2 : WhoisServerKeys::kCleanupToken1;
    QString marker = read(server, key);
    // Only "?" asks for the built-in marker. An empty marker is returned as it is, so a server can
    // go without one.
    if (marker == QLatin1String("?")) {
        // Only the marker asked for is restored: `second` gives mode 2, which leaves "Cleanup
        // Token-1" as stored.
        WriteDefaultCleanupTokens(server, second ? 2 : 1);
        marker = read(server, key);
    }
    return marker;
}

QString WhoisServerSettings::GetServerDateFormat(const QString& server)
{
    if (server.isEmpty())
        return QString();
    QString format = read(server, WhoisServerKeys::kDateFormat);
    if (format.isEmpty()) {
        WriteDefaultDateFormats(server);
        format = read(server, WhoisServerKeys::kDateFormat);
    }
    return format;
}

void WhoisServerSettings::SetServerDateFormat(const QString& server, const QString& format)
{
    m_store->writeString(server, text(WhoisServerKeys::kDateFormat), format);
}

// The restorer writes both limits, not just this one. For a server without a built-in row the
// second read gives 1, which is not stored.
int WhoisServerSettings::GetServerMaxConnections(const QString& server)
{
    if (server.isEmpty())
        return kDefaultMaxConnections;
    if (readInt(server, WhoisServerKeys::kMaxConnections, kUnset) == kUnset)
        WriteDefaultConnectionLimits(server);
    return readInt(server, WhoisServerKeys::kMaxConnections, kDefaultMaxConnections);
}

int WhoisServerSettings::GetServerInterval(const QString& server)
{
    if (server.isEmpty())
        return kDefaultInterval;
    if (readInt(server, WhoisServerKeys::kInterval, kUnset) == kUnset)
        WriteDefaultConnectionLimits(server);
    return readInt(server, WhoisServerKeys::kInterval, kDefaultInterval);
}

void WhoisServerSettings::SeedServerConnectionLimits(const QString& server, int maxConnections,
                                                     int interval)
{
    if (server.isEmpty())
        return;
    // Checks and writes share one batch, and each limit is tested by itself: with an interval of 5
    // stored and no connection limit, the 5 stays and only `maxConnections` is written.
    m_store->batch([&](Batch& b) {
        if (b.readInt(server, text(WhoisServerKeys::kInterval), kUnset) == kUnset)
            b.writeInt(server, text(WhoisServerKeys::kInterval), interval);
        if (b.readInt(server, text(WhoisServerKeys::kMaxConnections), kUnset) == kUnset)
            b.writeInt(server, text(WhoisServerKeys::kMaxConnections), maxConnections);
    });
}

QString WhoisServerSettings::GetServerHttpProxy(const QString& server) const
{
    return server.isEmpty() ? QString() : read(server, WhoisServerKeys::kHttpProxy);
}

QString WhoisServerSettings::GetServerWhoisServerToken(const QString& server) const
{
    const QString token =
        server.isEmpty() ? QString() : read(server, WhoisServerKeys::kWhoisServerToken);
    return token.isEmpty() ? GetDefaultWhoisServerToken(server) : token;
}

QString WhoisServerSettings::GetServerTokenSetting(const QString& server, const QString& key,
                                                   int resource) const
{
    QString setting = server.isEmpty() ? QString() : m_store->readString(server, key);
    // The built-in list is not stored, so a server without a setting of its own follows the
    // resource when that changes.
    if (setting.isEmpty())
        LoadTextResource(QString::number(resource), setting);
    return setting;
}

int WhoisServerSettings::WriteDefaultServerSettings(const QString& server)
{
    return writeServerRows(*m_store, server);
}

int WhoisServerSettings::WriteDefaultCleanupTokens(const QString& server, int mode)
{
    return restoreRows(
        *m_store, WhoisDefaults::cleanupTokens(), server,
        [mode](Batch& b, const QString& section, const CleanupTokenDefault& row) {
            // `mode` is a set of bits: 3 passes both tests and writes both markers, 2 passes only
            // the second.
            if (mode & 1)
                b.writeString(section, text(WhoisServerKeys::kCleanupToken1), text(row.first));
            if (mode & 2)
                b.writeString(section, text(WhoisServerKeys::kCleanupToken2), text(row.second));
        });
}

int WhoisServerSettings::WriteDefaultDateFormats(const QString& server)
{
    return restoreRows(*m_store, WhoisDefaults::dateFormats(), server,
                       [](Batch& b, const QString& section, const DateFormatDefault& row) {
                           b.writeString(section, text(WhoisServerKeys::kDateFormat),
                                         text(row.format));
                       });
}

int WhoisServerSettings::WriteDefaultConnectionLimits(const QString& server)
{
    return restoreRows(
        *m_store, WhoisDefaults::connectionLimits(), server,
        [](Batch& b, const QString& section, const ConnectionLimitDefault& row) {
            b.writeInt(section, text(WhoisServerKeys::kMaxConnections), toInt(row.maxConnections));
            b.writeInt(section, text(WhoisServerKeys::kInterval), toInt(row.interval));
        });
}

QString WhoisServerSettings::GetDefaultWhoisServerToken(const QString& server)
{
    QString token;
    // An empty server must be ruled out here, because rowApplies would accept every row for it.
    // The loop runs to the end, so the last matching row decides.
    for (const WhoisServerTokenDefault& row : WhoisDefaults::whoisServerTokens())
        if (!server.isEmpty() && rowApplies(row.server, server))
            token = text(row.token);
    return token;
}
