#pragma once

#include <QString>

// Web addresses: percent-encoding, the host of an address, redirects.

/// Percent-encodes a text for a URL or a form body. Letters, digits and
/// "$&+,./:;=?@-_!*()'%" stay; every other character becomes the escapes of
/// its UTF-8 bytes ("%" stays, so an encoded text is not encoded twice; NUL
/// characters vanish). An input that encodes to nothing is returned as is.
QString UrlEncode(const QString& text);

/// "%" and the byte in two upper-case hexadecimal digits.
QString PercentHexByte(unsigned char byte);

/// Drops a leading "http://" or "https://" (any case), then everything from
/// the first "/".
void GetUrlHost(QString& text);

/// The value of the "Location:" header (its leading space kept, up to the
/// line end) of whichever of the two texts is non-empty; an error text of
/// "Site Redirects" counts as empty. Empty when both or neither are given.
QString GetRedirectLocation(const QString& errorText, const QString& headerText);
