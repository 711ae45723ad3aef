/*
 * Checks the URL text helpers against small tables: escaping a text, cutting a URL down to its
 * host and finding the target of a redirect in reply headers. One loop walks each table and traces
 * the input of the row, so a failure points at its row and the later rows still run. The rows hold
 * plain strings and need no network.
 */
#include "foundation/UrlHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlHelpers, UrlEncodeEscapesTheUtf8BytesOfUnsafeCharacters)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // The percent sign passes unescaped, which is why "a%20b" stays as it is. U+00FC is C3 BC in
    // UTF-8, hence two escapes. A lone surrogate has no UTF-8 form and becomes U+FFFD, the bytes
    // EF BF BD.
    const Case cases[] = {
        {QStringLiteral("abcXYZ019/"), QStringLiteral("abcXYZ019/")},
        {QStringLiteral("$&+,./:;=?@-_!*()'%"), QStringLiteral("$&+,./:;=?@-_!*()'%")},
        {QStringLiteral("a b"), QStringLiteral("a%20b")},
        {QStringLiteral("say \"hi\""), QStringLiteral("say%20%22hi%22")},
        {QStringLiteral("\u00FC"), QStringLiteral("%C3%BC")},
        {QStringLiteral("a%20b"), QStringLiteral("a%20b")}, // not encoded twice
        {QStringLiteral("#~<>\n"), QStringLiteral("%23%7E%3C%3E%0A")},
        // A character outside the BMP is one character of four bytes.
        {QStringLiteral("\U0001F600"), QStringLiteral("%F0%9F%98%80")},
        {QString(QChar(0xD800)), QStringLiteral("%EF%BF%BD")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("ab")},
        // Nothing left: the input comes back.
        {QString(1, QChar(0)), QString(1, QChar(0))},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(UrlEncode(c.in), c.out);
    }
}

TEST(UrlHelpers, PercentHexByteUsesTwoUpperCaseDigits)
{
    // Values below 0x10 need their leading zero: "%A" would let a decoder take the next character
    // as the second digit.
    EXPECT_EQ(PercentHexByte(0x00), QStringLiteral("%00"));
    EXPECT_EQ(PercentHexByte(0x0A), QStringLiteral("%0A"));
    EXPECT_EQ(PercentHexByte(0xBC), QStringLiteral("%BC"));
}

TEST(UrlHelpers, GetUrlHostKeepsOnlyTheHost)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // The scheme is matched without regard to case, but the host keeps its own. With ftp the cut
    // falls at the first slash, which leaves "ftp:".
    const Case cases[] = {
        {QStringLiteral("http://example.com/path/x"), QStringLiteral("example.com")},
        {QStringLiteral("HTTPS://Example.com/"), QStringLiteral("Example.com")},
        {QStringLiteral("example.com/a/b"), QStringLiteral("example.com")},
        {QStringLiteral("ftp://example.com/a"), QStringLiteral("ftp:")},
        {QStringLiteral("example.com"), QStringLiteral("example.com")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        // GetUrlHost changes its argument in place, so it works on a copy of the const row.
        QString t = c.in;
        GetUrlHost(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST(UrlHelpers, GetRedirectLocationReadsTheHeaderOfTheOneTextGiven)
{
    const QString headers =
        QStringLiteral("HTTP/1.1 301 Moved\r\nLocation: https://a.example/\r\nX: y\r\n");
    const QString lower = QStringLiteral("HTTP/1.1 302 Found\r\nlocation: /next\r\n");
    struct Case
    {
        QString error;
        QString header;
        QString out;
    };
    // The blank after the colon belongs to the expected value, and a value may end with the text
    // instead of a line break. "Timed out" beside headers suppresses the result, while "site
    // redirects" does not.
    const Case cases[] = {
        {QString(), headers, QStringLiteral(" https://a.example/")},
        {QStringLiteral("site redirects"), lower, QStringLiteral(" /next")},
        {headers, QString(), QStringLiteral(" https://a.example/")},
        {QStringLiteral("Timed out"), headers, QString()}, // both given
        {QString(), QString(), QString()},
        {QString(), QStringLiteral("HTTP/1.1 200 OK\r\n"), QString()},
        {QString(), QStringLiteral("Location: /end"), QStringLiteral(" /end")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString() + " | " + c.header.toStdString());
        EXPECT_EQ(GetRedirectLocation(c.error, c.header), c.out);
    }
}

} // namespace
