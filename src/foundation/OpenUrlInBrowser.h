#pragma once

#include <QString>

// Opening a web address in the user's browser through the URL-opener seam.

/// What OpenUrlInBrowser returns: above 32 means the browser was asked to
/// open the address, as callers of the classic shell expect.
inline constexpr int kUrlRefused = 0;
inline constexpr int kUrlOpenFailed = 2;
inline constexpr int kUrlOpened = 33;

/// Opens the address in the browser. The address is trimmed and its spaces
/// written as "%20"; an address without a scheme gets "http://". Empty
/// addresses ("No URL Specified"), advertisement click addresses, any
/// scheme but http and https, and addresses without a host are refused,
/// each with a message. When no browser takes the address the user is told,
/// with the address. Returns kUrlRefused, kUrlOpenFailed or kUrlOpened.
int OpenUrlInBrowser(const QString& address);
