#pragma once

#include <QByteArray>
#include <QString>

// The enciphered form in which credentials are kept in the profile when no
// secret service answers: the text padded with line feeds to a multiple of
// 8 characters, in the ANSI code page, enciphered with Blowfish (ECB).

namespace ApiProfileCipher {

/// The setting that holds the cipher key text; its default is the key the
/// program always used, so values written earlier still read back.
inline constexpr char16_t kKeySection[] = u"Settings";
inline constexpr char16_t kKeyName[] = u"API Profile Key";
/// The largest enciphered value.
inline constexpr qsizetype kMaxBytes = 4096;
/// Marks a profile value as enciphered bytes written in hex.
inline constexpr char16_t kStoredPrefix[] = u"hex:";

/// The key text: the setting, or the built-in text when it is empty.
QString keyText();

} // namespace ApiProfileCipher

/// The stored bytes of a credential; empty for the empty text and for a text
/// whose enciphered form would exceed 4,096 bytes.
QByteArray EncryptApiProfileValue(const QString& text);
/// The credential of stored bytes, without padding and blanks at both ends;
/// empty when the length is 0 or not a multiple of 8.
QString DecryptApiProfileValue(const QByteArray& bytes);

/// The profile text of stored bytes ("hex:" and the bytes in hex) and back;
/// a text of another form reads as no bytes.
QString ApiProfileBytesToText(const QByteArray& bytes);
QByteArray ApiProfileTextToBytes(const QString& text);
