#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The enciphered forms in which credentials are kept in the profile when no
// secret service answers. A value is padded with line feeds to a multiple of
// 8 bytes and enciphered with Blowfish (ECB). A text that the ANSI code page
// (Windows-1252) holds is written in it, marked "hex:", the form every
// version reads; only a text with letters outside that code page is written
// as UTF-8, marked "hex-utf8:". Both forms are read.

namespace ApiProfileCipher {

/// The setting that holds the cipher key text; its default is the key the
/// program always used, so values written earlier still read back.
inline constexpr char16_t kKeySection[] = u"Settings";
inline constexpr char16_t kKeyName[] = u"API Profile Key";
/// The largest enciphered value.
inline constexpr qsizetype kMaxBytes = 4096;
/// Marks a profile value as enciphered Windows-1252 bytes written in hex.
inline constexpr char16_t kStoredPrefix[] = u"hex:";
/// Marks a profile value as enciphered UTF-8 bytes written in hex.
inline constexpr char16_t kUtf8StoredPrefix[] = u"hex-utf8:";

/// The key text: the setting, or the built-in text when it is empty.
QString keyText();

} // namespace ApiProfileCipher

/// Why a credential (already trimmed) could not be kept so that it reads
/// back exactly; empty when it can.
QString ApiProfileValueProblem(const QString& text);
/// The profile text of a credential: the Windows-1252 form when the code
/// page holds every character, else the UTF-8 form; empty for the empty text
/// and for a text `ApiProfileValueProblem` refuses.
QString EncodeApiProfileText(const QString& text);
/// True for a profile text marked as one of the enciphered forms, whether
/// or not the rest of it is well formed.
bool IsEncipheredApiProfileText(const QString& stored);
/// The credential of a profile text in either form, trimmed; nothing unless
/// it is exactly what the writer makes: the marker, an even number of hex
/// digits and nothing else, whole cipher blocks of at most 4,096 bytes that
/// decipher to a text without a zero character (valid UTF-8 in the UTF-8
/// form) that is more than padding and blanks.
std::optional<QString> ReadApiProfileText(const QString& stored);
/// `ReadApiProfileText`, empty for a text it does not take.
QString DecodeApiProfileText(const QString& stored);

/// The Windows-1252 form: the stored bytes of a credential; empty for the
/// empty text and for a text whose enciphered form would exceed 4,096 bytes.
QByteArray EncryptApiProfileValue(const QString& text);
/// The credential of stored bytes, without padding and blanks at both ends;
/// empty when the length is 0 or not a multiple of 8, or when the bytes
/// decipher to a zero byte.
QString DecryptApiProfileValue(const QByteArray& bytes);

/// The profile text of Windows-1252 stored bytes ("hex:" and the bytes in
/// hex) and back; a text of another form, or with anything but an even
/// number of hex digits after the marker, reads as no bytes.
QString ApiProfileBytesToText(const QByteArray& bytes);
QByteArray ApiProfileTextToBytes(const QString& text);
