#pragma once

#include <QString>
#include <QtGlobal>

/// The "Settings" keys that shape every HTTP request, with their defaults.
namespace HttpSettings {

inline constexpr char16_t kSection[] = u"Settings";
/// Replaces the built-in user agent when not blank.
inline constexpr char16_t kUserAgent[] = u"HTTP User Agent";
/// Seconds an owner waits for a request; 0 waits until it ends.
inline constexpr char16_t kTimeout[] = u"HTTP Timeout";
inline constexpr int kDefaultTimeoutSecs = 180;
/// A PEM file with a client certificate and its key, offered once when a GET
/// could not be sent without one. Empty: no client certificate is ever used.
inline constexpr char16_t kClientCertificate[] = u"HTTP Client Certificate";

inline constexpr char16_t kBuiltInUserAgent[] =
    u"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    u"Chrome/132.0.0.0 Safari/537.36";

/// The user agent followed by CR LF, read from the profile at each call.
QString userAgentLine();
/// "HTTP Timeout" in milliseconds; a negative setting gives the default.
quint32 timeoutMs();
/// The configured client certificate file, trimmed; empty when none.
QString clientCertificatePath();

} // namespace HttpSettings
