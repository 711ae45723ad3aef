#pragma once

#include <QString>

/// Letters, digits and "-" in dot-separated labels of 1 to 63 characters
/// that neither begin nor end with "-" (RFC 1123 2.1), at most 253 in all.
bool IsValidHostName(const QString& text);

/// A whois server as a user may type it: a host name, or several joined by
/// ";" (each trimmed).
bool IsValidWhoisServerText(const QString& text);
