/*
 * Rewrites mail text as short lines of ASCII. Body text needs its breaks in CR LF form first,
 * which crlfLines provides, because quotedPrintable splits at that pair alone and hands what lies
 * between to quotedPrintableLine. Header text goes through encodedWords, which cuts the UTF-8
 * bytes into chunks and wraps each as base64. The functions share no state.
 */
#include "foundation/SmtpMime.h"

#include "foundation/SmtpBase64.h"

#include <QString>

namespace {

constexpr qsizetype kMaxQpLine = 76;
/// 45 bytes give 60 base64 characters, so an encoded word stays under 75.
constexpr qsizetype kMaxWordBytes = 45;

QByteArray hexEscape(unsigned char c)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray out("=");
    out += kHex[c >> 4];
    out += kHex[c & 15];
    return out;
}

QByteArray quotedPrintableLine(QByteArrayView line)
{
    QByteArray out;
    qsizetype width = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        QByteArray piece;
        // A blank or tab that ends the line falls through to the escape, as =20 or =09, since
        // trailing white space may be stripped on the way.
        if ((c == ' ' || c == '\t') && !last) {
            piece = QByteArray(1, static_cast<char>(c));
        } else if (c >= 33 && c <= 126 && c != '=') {
            piece = QByteArray(1, static_cast<char>(c));
        } else {
            piece = hexEscape(c);
        }
        // Room for the "=" of a soft break.
        if (width + piece.size() > kMaxQpLine - 1) {
            // At width 73 a three-character escape would reach 76, past the 75 allowed, so it
            // moves whole to the next line.
            out += "=\r\n";
            width = 0;
        }
        out += piece;
        width += piece.size();
    }
    return out;
}

} // namespace

bool SmtpMime::isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F) {
            return false;
        }
    }
    return true;
}

QByteArray SmtpMime::quotedPrintable(QByteArrayView utf8)
{
    QByteArray out;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = utf8.indexOf(QByteArrayView("\r\n"), start);
        // A lone CR or LF stays inside the piece and comes out as =0D or =0A.
        out += quotedPrintableLine(utf8.sliced(start, (end < 0 ? utf8.size() : end) - start));
        if (end < 0) {
            return out;
        }
        out += "\r\n";
        start = end + 2;
    }
}

QByteArray SmtpMime::encodedWords(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    while (start < utf8.size()) {
        // When a three-byte character starts at byte 44, the cut at 45 falls inside it and moves
        // back to 44.
        qsizetype end = std::min(start + kMaxWordBytes, utf8.size());
        // Back off continuation bytes (10xxxxxx) so a character stays whole.
        while (end < utf8.size() && end > start &&
               (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            --end;
        }
        if (!out.isEmpty()) {
            out += "\r\n ";
        }
        out += "=?UTF-8?B?" + SmtpBase64::encode(QByteArrayView(utf8).sliced(start, end - start)) +
               "?=";
        start = end;
    }
    return out;
}

QByteArray SmtpMime::crlfLines(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            // Skips the LF of a pair, which would otherwise count as a second break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}
