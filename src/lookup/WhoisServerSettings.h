#pragma once

#include <QString>

#include <memory>

class ProfileStore;

/// Names of the values of one whois server's settings section.
namespace WhoisServerKeys {
inline constexpr char16_t kPort[] = u"Port";
inline constexpr char16_t kCommandLine[] = u"Command Line";
inline constexpr char16_t kSearchToken[] = u"Search Token";
inline constexpr char16_t kCleanupToken1[] = u"Cleanup Token-1";
inline constexpr char16_t kCleanupToken2[] = u"Cleanup Token-2";
inline constexpr char16_t kDateFormat[] = u"Date Format";
inline constexpr char16_t kMaxConnections[] = u"Max Connections";
inline constexpr char16_t kInterval[] = u"Interval (secs)";
inline constexpr char16_t kHttpProxy[] = u"Http Proxy";
inline constexpr char16_t kWhoisServerToken[] = u"Whois Server Token";

/// A parsing-token key and the number of the text resource that holds its
/// built-in list.
struct TokenKey
{
    const char16_t* key;
    int resource;
};
inline constexpr TokenKey kTokenKeys[] = {
    {u"Expiry Date Token", 412},      {u"Created Date Token", 413},
    {u"Updated Date Token", 414},     {u"Name Server Token", 415},
    {u"Status Token", 416},           {u"Domain ID Token", 417},
    {u"Registrar Token", 418},        {u"Owner Token", 419},
    {u"Admin Email Token", 420},      {u"Billing Email Token", 421},
    {u"Tech Email Token", 422},       {u"Organization Token", 425},
    {u"Country Token", 426},          {u"Registrant Address Token", 432},
    {u"Registrant Email Token", 440}, {u"Deletion Date Token", 441},
    {u"Admin Phone Token", 433},
};
} // namespace WhoisServerKeys

/// The settings of each whois server: one section of the company key per
/// server text (a host, a ";" list of hosts, "dns"), holding its port,
/// query template, not-registered phrase, cleanup markers, date order,
/// connection limits, web proxy template and parsing tokens.
///
/// Readers restore a missing value from the built-in tables and keep it
/// stored. An empty server text names no server: the getters then give the
/// plain defaults and restore nothing.
class WhoisServerSettings final
{
public:
    explicit WhoisServerSettings(std::shared_ptr<ProfileStore> store);
    /// The settings of the current whois profile.
    static WhoisServerSettings current();

    int GetServerPort(const QString& server) const;
    QString GetServerCommandLine(const QString& server) const;
    /// The not-registered phrase; the empty text when it is "-" (none).
    QString GetServerSearchToken(const QString& server);
    void SetServerSearchToken(const QString& server, const QString& token);
    /// "Cleanup Token-1" (`second` false) or "Cleanup Token-2"; a stored "?"
    /// asks for the built-in marker.
    QString GetServerCleanupToken(const QString& server, bool second);
    QString GetServerDateFormat(const QString& server);
    void SetServerDateFormat(const QString& server, const QString& format);
    int GetServerMaxConnections(const QString& server);
    int GetServerInterval(const QString& server);
    /// Writes each of the two limits that is not stored yet.
    void SeedServerConnectionLimits(const QString& server, int maxConnections, int interval);
    QString GetServerHttpProxy(const QString& server) const;
    /// The stored "Whois Server Token", else the built-in one.
    QString GetServerWhoisServerToken(const QString& server) const;
    /// The parsing-token setting `key`, else the built-in list of text
    /// resource `resource` (not stored).
    QString GetServerTokenSetting(const QString& server, const QString& key, int resource) const;

    // Built-in restorers: each writes the rows of `server` (every row when
    // `server` is empty) and returns the size of its table.
    int WriteDefaultServerSettings(const QString& server);
    /// `mode`: 1 "Cleanup Token-1", 2 "Cleanup Token-2", 3 both.
    int WriteDefaultCleanupTokens(const QString& server, int mode);
    int WriteDefaultDateFormats(const QString& server);
    int WriteDefaultConnectionLimits(const QString& server);

    static QString GetDefaultWhoisServerToken(const QString& server);

private:
    /// Writes the server's built-in port, query template and search token
    /// when its "Search Token" is empty (a server not seeded yet).
    void restoreServerRow(const QString& server) const;
    QString read(const QString& server, const char16_t* key) const;
    int readInt(const QString& server, const char16_t* key, int defaultValue) const;

    std::shared_ptr<ProfileStore> m_store;
};
