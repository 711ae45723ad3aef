#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// The fixed single-byte code page used wherever text meets bytes in the
/// "ANSI" form: Windows-1252, made byte-transparent by mapping the five
/// undefined bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D to the control characters
/// of the same number and back. Decoding never fails; encoding writes "?" for
/// a character outside the code page.
class Windows1252Codec final
{
public:
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(QStringView text);
    /// True when every character of the text has a byte of its own.
    static bool canEncode(QStringView text);
    static char16_t toUnicode(unsigned char byte);
    /// The byte of a character, or -1 when the code page has none.
    static int fromUnicode(char16_t ch);
};
