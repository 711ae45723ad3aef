/*
 * Checks the Windows-1252 conversion both ways: over all 256 byte values, at chosen bytes of the
 * table, and for characters that have no byte.
 */
#include "platform/Windows1252Codec.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252Codec, EveryByteRoundTrips)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString text = Windows1252Codec::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Windows1252Codec::encode(text), all);
    EXPECT_TRUE(Windows1252Codec::canEncode(text));
}

TEST(Windows1252Codec, MapsTheDefinedAndUndefinedHighBytes)
{
    struct Case
    {
        unsigned char byte;
        char16_t ch;
    };
    // The code page defines no character for 0x81, 0x8D, 0x8F, 0x90 and 0x9D. They map to the
    // control character of the same number, which is what lets all bytes round-trip.
    const Case cases[] = {{0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
                          {0x90, 0x0090}, {0x9D, 0x009D}, {0x92, 0x2019}, {0x9F, 0x0178},
                          {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0x00, 0x0000}, {0x41, 0x0041}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(Windows1252Codec::toUnicode(c.byte), c.ch);
        EXPECT_EQ(Windows1252Codec::fromUnicode(c.ch), c.byte);
    }
}

TEST(Windows1252Codec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // Of the five characters only the second and third have no byte; one such character is enough
    // for canEncode to say no.
    const QString text = QStringLiteral("a\u4E2D\u0080b\u00FF");
    EXPECT_FALSE(Windows1252Codec::canEncode(text));
    // U+0080 has no byte: 0x80 is the euro sign.
    EXPECT_EQ(Windows1252Codec::encode(text), QByteArray("a??b\xFF"));
}

} // namespace
