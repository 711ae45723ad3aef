#pragma once

#include <span>

// The built-in whois configuration: constant tables, in program order, from
// which an empty server table is filled and single per-server settings are
// restored. Server names are compared ignoring case; when a server stands in
// two rows of a table, its last row decides.

/// One row of the built-in server table: a TLD and its whois server.
struct WhoisServerDefault
{
    const char16_t* tld;
    const char16_t* server;
};

/// One row of the built-in server settings: "Port", "Command Line" and
/// "Search Token" of a server.
struct ServerSettingsDefault
{
    const char16_t* port;
    const char16_t* commandLine;
    const char16_t* server;
    const char16_t* searchToken;
};

/// The token that precedes the registrar's whois server in a registry reply.
struct WhoisServerTokenDefault
{
    const char16_t* server;
    const char16_t* token;
};

/// The markers that cut the head ("Cleanup Token-1") and the tail
/// ("Cleanup Token-2") off a stored reply.
struct CleanupTokenDefault
{
    const char16_t* server;
    const char16_t* first;
    const char16_t* second;
};

/// "mmdd" or "ddmm": the order of month and day in a server's dates.
struct DateFormatDefault
{
    const char16_t* server;
    const char16_t* format;
};

/// "Max Connections" and "Interval (secs)", kept as text like the rest.
struct ConnectionLimitDefault
{
    const char16_t* server;
    const char16_t* maxConnections;
    const char16_t* interval;
};

namespace WhoisDefaults {

std::span<const WhoisServerDefault> serverTable();
std::span<const ServerSettingsDefault> serverSettings();
std::span<const WhoisServerTokenDefault> whoisServerTokens();
std::span<const CleanupTokenDefault> cleanupTokens();
std::span<const DateFormatDefault> dateFormats();
std::span<const ConnectionLimitDefault> connectionLimits();

/// Servers that registries have retired; a table entry still naming one is
/// moved to the TLD's built-in server.
inline constexpr char16_t kRetiredProServer[] = u"whois.registrypro.pro";
inline constexpr char16_t kRetiredSgServer[] = u"whois.nic.net.sg";
inline constexpr char16_t kRetiredBizServer[] = u"whois.neulevel.biz";

/// The whois server of the North American IP address registry, the default
/// server of IP whois lookups.
inline constexpr char16_t kDefaultIpWhoisServer[] = u"whois.arin.net";

/// The pseudo-server whose limits govern DNS checks.
inline constexpr char16_t kDnsPseudoServer[] = u"dns";

} // namespace WhoisDefaults
