#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

class ProfileStore;
class WhoisTokenSetting;

/// The token settings of the whois servers: a server's own value of a token
/// key, else the built-in list of that key (the list is not written back).
///
/// Settings are parsed once and kept until anything is written through the
/// store, which every extraction of a reply would otherwise repeat for each
/// of its fields. Safe to use from several threads.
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

    /// The server's value of `tokenKey`; when that is empty, the built-in
    /// list `listNumber` (empty when no such list exists). A server text
    /// that is empty names no section: the built-in list applies.
    QString GetServerTokenSetting(const QString& server, const QString& tokenKey,
                                  int listNumber) const;
    /// GetServerTokenSetting, parsed.
    std::shared_ptr<const WhoisTokenSetting> setting(const QString& server, const QString& tokenKey,
                                                     int listNumber) const;
    /// A fixed setting text, parsed.
    std::shared_ptr<const WhoisTokenSetting> parsed(const QString& text) const;

private:
    void dropIfStale() const;

    std::shared_ptr<ProfileStore> m_store;
    mutable QMutex m_mutex;
    mutable quint64 m_generation = 0;
    mutable QHash<QString, std::shared_ptr<const WhoisTokenSetting>> m_byKey;
    mutable QHash<QString, std::shared_ptr<const WhoisTokenSetting>> m_byText;
};
