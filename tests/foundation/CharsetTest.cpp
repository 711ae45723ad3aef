/*
 * Checks the way from a charset name in some text to a code page number, and from that number and
 * raw bytes to a QString. The two steps meet in the value 0, which the lookup returns for an
 * unknown name and the decoder accepts as the ANSI code page. Further tests cover UTF-8 input with
 * NUL or broken bytes, and the reverse trip that carries UTF-8 bytes as ANSI characters.
 */
#include "foundation/Charset.h"

#include "platform/Windows1252Codec.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

TEST(Charset, FindsTheFirstCharsetOfTheTableInTheText)
{
    struct Case
    {
        const char* text;
        unsigned codePage;
    };
    // Longer names must not be caught by a shorter one they contain: ISO-8859-15 and ISO-8859-13
    // both include ISO-8859-1, yet must give 28605 and 28603, not 28591. Matching ignores case.
    const Case cases[] = {
        {"Content-Type: text/html; charset=UTF-8", 65001},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", 65001},
        {"charset=utf8", 0}, // no dash: not recognised
        {"charset=US-ASCII", 20127},
        {"charset=usascii", 20127},
        {"charset=GB2312", 20936},
        {"text/html; charset=ISO-8859-15", 28605},
        {"charset=iso-8859-1", 28591},
        {"charset=ISO-8859-13", 28603},
        {"charset=ISO-8859-2", 28592},
        {"charset=ISO-8859-9", 28599},
        {"charset=euc-cn", 51936},
        {"charset=HZ-GB-2312", 52936},
        {"charset=x-cp50227", 50227},
        {"charset=ISO-2022-KR", 50225},
        {"charset=x-iscii-de", 57002},
        {"charset=x-iscii-pa", 57011},
        {"charset=windows-1252", 0},
        {"", 0},
        // The table order decides when a text names two charsets.
        {"charset=ISO-8859-1 ... charset=UTF-8", 65001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CodePageFromCharset(QString::fromLatin1(c.text)), c.codePage);
    }
}

TEST(Charset, DecodesEachCodePageOfTheTable)
{
    struct Case
    {
        unsigned codePage;
        QByteArray bytes;
        QString text;
    };
    // The first literal is split after \xBC because the "c" that follows is a hex digit and would
    // be read as part of the escape. The 50227 row spells the same character as the 20936 row: 44
    // 63 is C4 E3 with the high bits cleared, placed between shift-out 0E and shift-in 0F.
    const Case cases[] = {
        {65001,
         QByteArrayLiteral("b\xC3\xBC"
                           "cher"),
         QStringLiteral("b\u00FCcher")},
        {0, QByteArrayLiteral("\x80\x81"), QStringLiteral("\u20AC\u0081")},
        {1252, QByteArrayLiteral("caf\xE9"), QStringLiteral("caf\u00E9")},
        {20127, QByteArrayLiteral("abc"), QStringLiteral("abc")},
        {20127, QByteArrayLiteral("a\xE9z"), QStringLiteral("a\uFFFDz")},
        {20936, QByteArrayLiteral("\xC4\xE3"), QStringLiteral("\u4F60")},
        {51936, QByteArrayLiteral("\xC4\xE3"), QStringLiteral("\u4F60")},
        {28591, QByteArrayLiteral("\xE9"), QStringLiteral("\u00E9")},
        {28592, QByteArrayLiteral("\xB1"), QStringLiteral("\u0105")},
        {28595, QByteArrayLiteral("\xB0"), QStringLiteral("\u0410")},
        {28597, QByteArrayLiteral("\xE1"), QStringLiteral("\u03B1")},
        {28599, QByteArrayLiteral("\xFD"), QStringLiteral("\u0131")},
        {28603, QByteArrayLiteral("\xE0"), QStringLiteral("\u0105")},
        {28605, QByteArrayLiteral("\xA4"), QStringLiteral("\u20AC")},
        {50225, QByteArrayLiteral("\x1B$)C\x0E\x30\x21\x0F"), QStringLiteral("\uAC00")},
        {50227, QByteArrayLiteral("\x1B$)A\x0E\x44\x63\x0F"), QStringLiteral("\u4F60")},
        {1250, QByteArrayLiteral("\x9A"), QStringLiteral("\u0161")},
        // No converter here: the bytes are read as UTF-8.
        {52936, QByteArrayLiteral("\xC3\xBC"), QStringLiteral("\u00FC")},
        {57002, QByteArrayLiteral("\xC3\xBC"), QStringLiteral("\u00FC")},
        {99999, QByteArrayLiteral("\xC3\xBC"), QStringLiteral("\u00FC")},
        // Only the bytes before the first NUL count.
        {28591, QByteArray("ab\0cd", 5), QStringLiteral("ab")},
        {65001, QByteArray("ab\0cd", 5), QStringLiteral("ab")},
        {28591, QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        // The old content has to be replaced in each case, also when the input is empty.
        QString out = QStringLiteral("before");
        // Even an unknown code page such as 99999 counts as success, since the bytes are then read
        // as UTF-8.
        EXPECT_TRUE(CodePageToString(c.codePage, c.bytes, out));
        EXPECT_EQ(out, c.text);
    }
}

TEST(Charset, DecodesLongTextsThroughIconvWhole)
{
    // Every byte becomes one two-byte QChar, so 10000 bytes grow to 20000. Text lost or repeated
    // between conversion rounds would change the result.
    const QByteArray bytes = QByteArray(10000, '\xE9');
    QString out;
    ASSERT_TRUE(CodePageToString(28591, bytes, out));
    EXPECT_EQ(out, QString(10000, QChar(0x00E9)));
}

TEST(Charset, Utf8ToStringStopsAtNulAndReplacesBadSequences)
{
    QString out;
    // The length is given because the constructor would otherwise stop at the NUL: 3 bytes for the
    // euro sign, 1 for the NUL and 4 for "tail" make 8.
    ASSERT_TRUE(Utf8ToString(QByteArray("\xE2\x82\xAC\0tail", 8), out));
    EXPECT_EQ(out, QStringLiteral("\u20AC"));
    ASSERT_TRUE(Utf8ToString(QByteArrayLiteral("a\xFFz"), out));
    EXPECT_EQ(out, QStringLiteral("a\uFFFDz"));
}

TEST(Charset, ToUtf8StringCarriesTheUtf8BytesThroughTheAnsiCodePage)
{
    const QString texts[] = {QStringLiteral("plain"), QStringLiteral("b\u00FCcher \u20AC"),
                             QStringLiteral("\U0001F600 \u4F60")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString carried = ToUtf8String(text);
        // Encoding the carried text as Windows-1252 must give back exactly the UTF-8 bytes of the
        // original, also for characters which that code page lacks.
        EXPECT_EQ(Windows1252Codec::encode(carried), text.toUtf8());
    }
    // The UTF-8 form of U+00FC is C3 BC, and each of the two bytes becomes a character of its own.
    EXPECT_EQ(ToUtf8String(QStringLiteral("\u00FC")), QStringLiteral("\u00C3\u00BC"));
}

} // namespace
