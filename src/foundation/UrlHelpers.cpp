/*
 * Percent-encodes text and cuts hosts and redirect targets out of longer texts. Encoding walks the
 * text by code point: safe characters pass through, the others are turned into UTF-8 bytes, each
 * written by PercentHexByte. The functions keep no state between calls, so their order does not
 * matter.
 */
#include "foundation/UrlHelpers.h"

#include "foundation/TextHelpers.h"

#include <QStringView>

namespace {

bool isUrlSafe(char32_t c)
{
    static constexpr char16_t kSafePunctuation[] = u"$&+,./:;=?@-_!*()'%";
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9'))
        return true;
    // The array also holds the literal's closing NUL; without the test for 0 a NUL character would
    // count as safe.
    for (char16_t p : kSafePunctuation)
        if (p != 0 && c == p)
            return true;
    return false;
}

// The UTF-8 bytes of one code point; a lone surrogate is encoded as U+FFFD.
QByteArray utf8Bytes(char32_t c)
{
    if (QChar::isSurrogate(c))
        c = 0xFFFD;
    QByteArray out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC3 and 0xA9: the upper five bits go into the first byte, the lower six
        // into the second.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

QString UrlEncode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is one character: its four UTF-8 bytes are encoded
        // together, not as two replacement characters.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (isUrlSafe(c)) {
            out += QChar(static_cast<char16_t>(c));
            continue;
        }
        // Only NUL encodes to a zero byte, so the test drops that character and no part of
        // another.
        for (char byte : utf8Bytes(c))
            if (byte != 0)
                out += PercentHexByte(static_cast<unsigned char>(byte));
    }
    return out.isEmpty() ? text : out;
}

QString PercentHexByte(unsigned char byte)
{
    // 0x2F gives "%2F": the high four bits pick the first digit, the low four the second.
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out(QLatin1Char('%'));
    out += QLatin1Char(kHex[byte >> 4]);
    out += QLatin1Char(kHex[byte & 0x0F]);
    return out;
}

void GetUrlHost(QString& text)
{
    static const QString kHttp = QStringLiteral("http://");
    static const QString kHttps = QStringLiteral("https://");
    if (text.startsWith(kHttp, Qt::CaseInsensitive))
        text.remove(0, kHttp.size());
    else if (text.startsWith(kHttps, Qt::CaseInsensitive))
        text.remove(0, kHttps.size());
    // A port stays with the host: "example.com:8080/a" becomes "example.com:8080".
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        text.truncate(slash);
}

QString GetRedirectLocation(const QString& errorText, const QString& headerText)
{
    // Blanking the marker leaves the header text as the only source; otherwise both texts would be
    // filled and the result empty.
    const QString error =
        EqualsNoCase(errorText, QStringLiteral("Site Redirects")) ? QString() : errorText;
    if (error.isEmpty() == headerText.isEmpty())
        return {};
    const QString& source = error.isEmpty() ? headerText : error;
    static const QString kUpper = QStringLiteral("Location:");
    static const QString kLower = QStringLiteral("location:");
    qsizetype at = source.indexOf(kUpper);
    if (at < 0)
        at = source.indexOf(kLower);
    if (at < 0)
        return {};
    // Both spellings are nine characters long, so one size skips either.
    at += kUpper.size();
    // A length of -1 makes mid take the rest, for a header without a line end.
    const qsizetype end = source.indexOf(QStringLiteral("\r\n"), at);
    return source.mid(at, end < 0 ? -1 : end - at);
}
