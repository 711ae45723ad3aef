#pragma once

#include <QByteArrayView>

/// The enciphered built-in texts and the key that deciphers them all.
/// HiddenTextBlocks.cpp is written by tools/hiddentext; regenerate it there
/// rather than editing the bytes by hand.
namespace HiddenTextBlocks {

/// The 8 ASCII characters of the key shared by every hidden text.
QByteArrayView key();

QByteArrayView productTitle();      // 32 bytes
QByteArrayView siteAddressText();   // 32 bytes: scheme and host of the web site
QByteArrayView siteAddressMiddle(); // 16 bytes: the site's script
QByteArrayView siteAddressSuffix(); // 16 bytes: start of the query
QByteArrayView versionCode();       // 8 bytes
QByteArrayView registryKeyText();   // 24 bytes
QByteArrayView aboutFormat();       // 64 bytes, holds "%s"
QByteArrayView aboutArgument();     // 16 bytes
QByteArrayView aboutText();         // 152 bytes
QByteArrayView dataFolderName();    // 24 bytes
QByteArrayView apiProfileKey();     // 40 bytes
QByteArrayView bannerText();        // 24 bytes

} // namespace HiddenTextBlocks
