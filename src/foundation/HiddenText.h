#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>

// Built-in texts that the program keeps only in enciphered form (Blowfish in
// ECB mode under one built-in key) and deciphers anew on every use. Each
// block is a multiple of 8 bytes; its plain text may end in "~" fill.

/// The fill character of hidden texts; every one of them is removed on decoding.
inline constexpr char16_t kHiddenTextFill = u'~';

/// Deciphers a built-in block with the built-in key and reads it as
/// single-byte ("ANSI") text up to its first zero byte, without any "~".
QString DecodeHiddenString(QByteArrayView block);

/// Appends `fill` until the text is `length` characters long. Returns 1 when
/// characters were added, 0 otherwise.
int PadString(qsizetype length, QString& text, QChar fill);

/// The product title: captions, notices and the program's data folder name.
QString GetProductTitle();
/// The first part of the product web site's address.
QString GetSiteAddressText();
/// The third part of the product web site's address.
QString GetSiteAddressSuffix();
/// The code sent after "&version=" in links to the web site.
QString GetVersionCode();
/// The version stamp, month, day and year: "03.15.2025".
QString GetVersionStamp();
/// The company text under which the application keeps its profile.
QString DecodeRegistryKeyText();
QString GetRegistryKeyText();
/// The about box's formatted line: the format text filled with its argument.
QString FormatHiddenText();
QString GetAboutText();
/// The name of the default data store folder.
QString GetDefaultDataFolderName();
/// The built-in key text of the registrar credential store (at most 40
/// characters); its single-byte form is the cipher key of stored credentials.
QString GetApiProfileKeyText();
/// The status-bar banner: the built-in banner text with "{BUILDDATE}"
/// replaced by the version stamp.
QString GetBannerText();
/// The built-in banner text as stored, "{BUILDDATE}" kept.
QString DecodeBannerText();
