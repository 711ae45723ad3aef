/*
 * Checks Blowfish in ECB mode against known vectors read from a data file, then the rules around
 * it: block independence, key length, refused input and text encryption. Bytes are mostly compared
 * as hex, so that a failure prints readably. Refusals go through errorText, which turns a thrown
 * error into a string that can be compared.
 */
#include "foundation/CBlowfish.h"

#include <QFile>
#include <QList>

#include <gtest/gtest.h>

namespace {

struct Vector
{
    QByteArray key;
    QByteArray plain;
    QByteArray cipher;
};

// A file that can't be opened gives an empty list, and a line without exactly three fields
// separated by single spaces is dropped silently; the caller must check the count.
QList<Vector> loadVectors()
{
    QList<Vector> vectors;
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/hidden/blowfish_ecb.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return vectors;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split(' ');
        if (f.size() == 3)
            vectors.append(
                {QByteArray::fromHex(f[0]), QByteArray::fromHex(f[1]), QByteArray::fromHex(f[2])});
    }
    return vectors;
}

QByteArray blockOf(const CBlowfish& bf, QByteArrayView plain)
{
    return bf.EncryptEcb(plain);
}

// Catches BlowfishError alone: any other exception escapes and fails the test. A call that throws
// nothing gives "no error", which matches no expected message.
template <typename F> std::string errorText(F&& f)
{
    try {
        f();
    } catch (const BlowfishError& e) {
        return e.what();
    }
    return "no error";
}

TEST(CBlowfish, ReproducesThePublishedEcbVectorsBothWays)
{
    const QList<Vector> vectors = loadVectors();
    // Without this stop, an empty list would skip the loop and pass.
    ASSERT_EQ(vectors.size(), 36);
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.key.toHex().toStdString());
        const CBlowfish bf(v.key);
        EXPECT_EQ(bf.EncryptEcb(v.plain).toHex(), v.cipher.toHex());
        EXPECT_EQ(bf.DecryptEcb(v.cipher).toHex(), v.plain.toHex());
    }
}

TEST(CBlowfish, EnciphersEachBlockOnItsOwnInEcbMode)
{
    const CBlowfish bf(QByteArray::fromHex("0123456789ABCDEF"));
    const QByteArray one = QByteArray::fromHex("1111111111111111");
    const QByteArray two = QByteArray::fromHex("0000000000000000");
    // The first and third blocks are equal, so a mode that chained blocks would show up as a
    // differing third block.
    const QByteArray joined = bf.EncryptEcb(one + two + one);
    EXPECT_EQ(joined.toHex(), (blockOf(bf, one) + blockOf(bf, two) + blockOf(bf, one)).toHex());
    EXPECT_EQ(joined.left(8).toHex(), QByteArray("61f9c3802281b096"));
    EXPECT_EQ(bf.DecryptEcb(joined), one + two + one);
}

TEST(CBlowfish, UsesOnlyTheFirst56KeyBytes)
{
    QByteArray key60;
    for (int i = 0; i < 60; ++i)
        key60.append(static_cast<char>(i * 7 + 1));
    const QByteArray plain = QByteArray::fromHex("0123456789ABCDEF");
    const QByteArray expected = CBlowfish(key60.left(56)).EncryptEcb(plain);
    EXPECT_EQ(CBlowfish(key60).EncryptEcb(plain), expected);
    EXPECT_EQ(CBlowfish(key60.left(57)).EncryptEcb(plain), expected);
    // One byte fewer must change the result, which proves that the 56th byte still counts.
    EXPECT_NE(CBlowfish(key60.left(55)).EncryptEcb(plain), expected);
}

TEST(CBlowfish, RefusesEmptyKeysAndPartialBlocks)
{
    EXPECT_EQ(errorText([] { CBlowfish bf{QByteArrayView()}; }), "Incorrect key length");
    const CBlowfish bf(QByteArrayLiteral("key"));
    // No block, one and a half blocks, and less than one block.
    for (const qsizetype length : {0, 12, 7}) {
        SCOPED_TRACE(length);
        const QByteArray buffer(length, 'x');
        EXPECT_EQ(errorText([&] { bf.EncryptEcb(buffer); }), "Incorrect buffer length");
        EXPECT_EQ(errorText([&] { bf.DecryptEcb(buffer); }), "Incorrect buffer length");
    }
}

TEST(CBlowfish, EnciphersTheSingleByteFormOfAText)
{
    const CBlowfish bf(QByteArrayLiteral("Kv7#rQ2m"));
    // "é" and "€" are single bytes (E9, 80) in the ANSI form.
    const QString text = QStringLiteral("caf\u00E9 \u20AC12");
    // Eight characters become exactly eight bytes, one block; as UTF-8 they would take eleven.
    // "short" gives five and is refused, not padded.
    EXPECT_EQ(bf.EncryptString(text), bf.EncryptEcb(QByteArray::fromHex("636166E920803132")));
    EXPECT_EQ(errorText([&] { bf.EncryptString(QStringLiteral("short")); }),
              "Incorrect buffer length");
}

} // namespace
