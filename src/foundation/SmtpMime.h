#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

/// The MIME forms that carry text beyond ASCII in a mail: quoted-printable
/// bodies (RFC 2045 section 6.7) and encoded words in headers (RFC 2047).
class SmtpMime final
{
public:
    static bool isAscii(QStringView text);
    /// Quoted-printable of UTF-8 text whose line breaks are CR LF; lines stay
    /// within 76 characters through soft breaks.
    static QByteArray quotedPrintable(QByteArrayView utf8);
    /// The text as UTF-8 "B" encoded words of at most 75 characters each,
    /// folded onto continuation lines; never splits a character.
    static QByteArray encodedWords(QStringView text);
    /// CR LF for every lone CR or LF.
    static QByteArray crlfLines(QByteArrayView text);
};
