#pragma once

#include "foundation/TextHelpers.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class ProfileStore;
class WhoisTokenSetting;

/// The token settings of the whois servers (a server's own value of a token
/// key, else the built-in list of that key), parsed; and the other
/// per-server texts the parsers read for every reply (search token, cleanup
/// markers, referral token, date order).
///
/// Values are read and parsed once and kept until anything is written
/// through the store, which every reply would otherwise repeat for each of
/// its fields. The per-server values come from WhoisServerSettings, with its
/// restoring of built-in values. Safe to use from several threads.
class WhoisTokenSettings final
{
public:
    explicit WhoisTokenSettings(std::shared_ptr<ProfileStore> store);
    ~WhoisTokenSettings();
    WhoisTokenSettings(const WhoisTokenSettings&) = delete;
    WhoisTokenSettings& operator=(const WhoisTokenSettings&) = delete;

    /// The instance of the current whois profile's store.
    static std::shared_ptr<WhoisTokenSettings> current();

    const std::shared_ptr<ProfileStore>& store() const { return m_store; }

    /// WhoisServerSettings::GetServerTokenSetting, parsed: the server's value
    /// of `tokenKey`, else built-in list `listNumber`.
    std::shared_ptr<const WhoisTokenSetting> setting(const QString& server, const QString& tokenKey,
                                                     int listNumber) const;
    /// A fixed setting text, parsed.
    std::shared_ptr<const WhoisTokenSetting> parsed(const QString& text) const;

    /// WhoisServerSettings::GetServerSearchToken.
    QString searchToken(const QString& server) const;
    /// WhoisServerSettings::GetServerCleanupToken.
    QString cleanupToken(const QString& server, bool second) const;
    /// WhoisServerSettings::GetServerWhoisServerToken.
    QString whoisServerToken(const QString& server) const;
    /// WhoisServerSettings::GetServerDateFormat.
    QString dateFormat(const QString& server) const;

    /// One parsed setting of a server; names are kept as the caller spells
    /// them (another spelling only costs one more entry).
    struct ServerSetting
    {
        QString tokenKey;
        int listNumber;
        std::shared_ptr<const WhoisTokenSetting> setting;
    };
    using ServerSettings = std::vector<ServerSetting>;
    /// The settings of the server parsed so far (by `setting`), as a list
    /// that is never changed, so a reader may search it without a lock;
    /// null when none. Valid while the store's generation stays.
    std::shared_ptr<const ServerSettings> parsedSettingsOf(const QString& server) const;
    /// Where `list` holds the setting of the token key and list number,
    /// searched from `from` on and then from the start (a reader that asks
    /// in the list's order finds each at once); `list.size()` when it was
    /// not parsed yet.
    static size_t findIn(const ServerSettings& list, const QString& tokenKey, int listNumber,
                         size_t from = 0)
    {
        const size_t count = list.size();
        size_t at = from < count ? from : 0;
        for (size_t tried = 0; tried < count; ++tried, at = at + 1 == count ? 0 : at + 1) {
            if (list[at].listNumber == listNumber && SameText(list[at].tokenKey, tokenKey))
                return at;
        }
        return count;
    }

private:
    enum class ServerValue
    {
        SearchToken,
        CleanupToken1,
        CleanupToken2,
        WhoisServerToken,
        DateFormat,
    };
    static constexpr size_t kServerValues = 5;

    void dropIfStale() const;
    QString serverValue(ServerValue which, const QString& server) const;
    /// The value from the cache of every server's values, else the store.
    QString lookUp(ServerValue which, const QString& server) const;

    std::shared_ptr<ProfileStore> m_store;
    /// Tells this object apart from one made later at the same address.
    const quint64 m_id;
    mutable QMutex m_mutex;
    mutable quint64 m_generation = 0;
    /// By server: a new list replaces the old one when a setting is added.
    mutable QHash<QString, std::shared_ptr<const ServerSettings>> m_byServer;
    mutable qsizetype m_settingCount = 0;
    mutable QHash<QString, std::shared_ptr<const WhoisTokenSetting>> m_byText;
    mutable QHash<std::pair<int, QString>, QString> m_values;
};
