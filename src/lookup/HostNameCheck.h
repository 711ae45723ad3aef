#pragma once

#include <QString>

/// Letters, digits and "-" in dot-separated labels of 1 to 63 characters
/// that neither begin nor end with "-" (RFC 1123 2.1), at most 253 in all.
bool IsValidHostName(const QString& text);
