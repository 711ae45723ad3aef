#include "lookup/WhoisTokenSettings.h"

#include "lookup/CompanyProfileStore.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisTokenSetting.h"
#include "platform/ProfileStore.h"

#include <QMutexLocker>

#include <array>
#include <atomic>
#include <optional>

namespace {

quint64 nextId()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

// Server names come from replies (referrals), so the cache is bounded. A
// reply is read with about a hundred settings of its server, and a
// portfolio's replies come from hundreds of servers: a smaller bound would
// drop and parse them again and again.
constexpr qsizetype kMaxCachedSettings = 65536;

} // namespace

WhoisTokenSettings::WhoisTokenSettings(std::shared_ptr<ProfileStore> store)
    : m_store(std::move(store)), m_id(nextId())
{
}

WhoisTokenSettings::~WhoisTokenSettings() = default;

std::shared_ptr<WhoisTokenSettings> WhoisTokenSettings::current()
{
    static QMutex mutex;
    static std::shared_ptr<WhoisTokenSettings> instance;
    const std::shared_ptr<ProfileStore> store = CurrentCompanyStore();
    QMutexLocker lock(&mutex);
    if (!instance || instance->store() != store)
        instance = std::make_shared<WhoisTokenSettings>(store);
    return instance;
}

void WhoisTokenSettings::dropIfStale() const
{
    const quint64 generation = m_store->generation();
    if (generation != m_generation || m_settingCount > kMaxCachedSettings ||
        m_values.size() > kMaxCachedSettings) {
        m_byServer.clear();
        m_settingCount = 0;
        m_values.clear();
        m_generation = generation;
    }
    if (m_byText.size() > kMaxCachedSettings)
        m_byText.clear();
}

std::shared_ptr<const WhoisTokenSettings::ServerSettings>
WhoisTokenSettings::parsedSettingsOf(const QString& server) const
{
    QMutexLocker lock(&m_mutex);
    dropIfStale();
    return m_byServer.value(server);
}

std::shared_ptr<const WhoisTokenSetting>
WhoisTokenSettings::setting(const QString& server, const QString& tokenKey, int listNumber) const
{
    if (const auto list = parsedSettingsOf(server)) {
        if (const size_t at = findIn(*list, tokenKey, listNumber); at < list->size())
            return (*list)[at].setting;
    }
    // Read outside the lock: the store has its own, and a concurrent reader
    // at worst parses the same text twice.
    const quint64 generation = m_store->generation();
    auto parsedSetting =
        parsed(WhoisServerSettings(m_store).GetServerTokenSetting(server, tokenKey, listNumber));
    QMutexLocker lock(&m_mutex);
    if (generation != m_generation)
        return parsedSetting;
    std::shared_ptr<const ServerSettings>& list = m_byServer[server];
    if (list && findIn(*list, tokenKey, listNumber) < list->size())
        return parsedSetting;
    auto grown = std::make_shared<ServerSettings>(list ? *list : ServerSettings());
    grown->push_back({tokenKey, listNumber, parsedSetting});
    list = std::move(grown);
    ++m_settingCount;
    return parsedSetting;
}

std::shared_ptr<const WhoisTokenSetting> WhoisTokenSettings::parsed(const QString& text) const
{
    {
        QMutexLocker lock(&m_mutex);
        dropIfStale();
        const auto found = m_byText.constFind(text);
        if (found != m_byText.constEnd())
            return found.value();
    }
    auto result = std::make_shared<const WhoisTokenSetting>(text);
    QMutexLocker lock(&m_mutex);
    m_byText.insert(text, result);
    return result;
}

QString WhoisTokenSettings::serverValue(ServerValue which, const QString& server) const
{
    // A reply asks for several values of its server in a row: the last
    // server's values are kept per thread, valid for one generation of the
    // store, so that those asks take no lock and no lookup by name.
    struct LastServer
    {
        quint64 owner = 0;
        quint64 generation = 0;
        QString server;
        std::array<std::optional<QString>, kServerValues> values;
    };
    thread_local LastServer last;
    const quint64 current = m_store->generation();
    if (last.owner != m_id || last.generation != current || !SameText(last.server, server)) {
        last.owner = m_id;
        last.generation = current;
        last.server = server;
        last.values = {};
    }
    std::optional<QString>& kept = last.values[size_t(which)];
    if (!kept) {
        const QString value = lookUp(which, server);
        if (m_store->generation() != current)
            return value;
        kept = value;
    }
    return *kept;
}

QString WhoisTokenSettings::lookUp(ServerValue which, const QString& server) const
{
    const std::pair<int, QString> cacheKey{int(which), server};
    {
        QMutexLocker lock(&m_mutex);
        dropIfStale();
        const auto found = m_values.constFind(cacheKey);
        if (found != m_values.constEnd())
            return found.value();
    }
    // A getter may restore a built-in value, which is a write: the value is
    // then kept from the next call on.
    const quint64 generation = m_store->generation();
    WhoisServerSettings settings(m_store);
    QString value;
    switch (which) {
    case ServerValue::SearchToken:
        value = settings.GetServerSearchToken(server);
        break;
    case ServerValue::CleanupToken1:
        value = settings.GetServerCleanupToken(server, false);
        break;
    case ServerValue::CleanupToken2:
        value = settings.GetServerCleanupToken(server, true);
        break;
    case ServerValue::WhoisServerToken:
        value = settings.GetServerWhoisServerToken(server);
        break;
    case ServerValue::DateFormat:
        value = settings.GetServerDateFormat(server);
        break;
    }
    QMutexLocker lock(&m_mutex);
    if (generation == m_store->generation() && generation == m_generation)
        m_values.insert(cacheKey, value);
    return value;
}

QString WhoisTokenSettings::searchToken(const QString& server) const
{
    return serverValue(ServerValue::SearchToken, server);
}

QString WhoisTokenSettings::cleanupToken(const QString& server, bool second) const
{
    return serverValue(second ? ServerValue::CleanupToken2 : ServerValue::CleanupToken1, server);
}

QString WhoisTokenSettings::whoisServerToken(const QString& server) const
{
    return serverValue(ServerValue::WhoisServerToken, server);
}

QString WhoisTokenSettings::dateFormat(const QString& server) const
{
    return serverValue(ServerValue::DateFormat, server);
}
