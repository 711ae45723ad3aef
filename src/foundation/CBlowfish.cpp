/*
 * Enciphers and deciphers data in 8-byte blocks with tables derived from a key. The constructor
 * must finish its key schedule before the tables are usable, and it runs EncryptBlock on the
 * half-built tables to do so. Afterwards the methods only read them. Buffers go through runEcb,
 * which handles each block on its own, so equal input blocks give equal output blocks.
 */
#include "foundation/CBlowfish.h"

#include "foundation/BlowfishInitialValues.h"
#include "platform/Windows1252Codec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRounds = 16;

std::uint32_t readBigEndian(const char* p)
{
    // The unsigned view keeps bytes from 0x80 up from being sign-extended. Bytes 12 34 56 78 (hex)
    // give 0x12345678.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

void writeBigEndian(std::uint32_t v, char* p)
{
    p[0] = static_cast<char>(v >> 24);
    p[1] = static_cast<char>(v >> 16);
    p[2] = static_cast<char>(v >> 8);
    p[3] = static_cast<char>(v);
}

} // namespace

CBlowfish::CBlowfish(QByteArrayView key, QByteArrayView chainingBlock)
    : m_p(kBlowfishInitialP), m_s(kBlowfishInitialS)
{
    if (key.isEmpty())
        throw BlowfishError("Incorrect key length");
    const qsizetype keyLength = std::min(key.size(), kMaxKeyLength);

    const auto chainLength = static_cast<std::size_t>(std::min(chainingBlock.size(), kBlockSize));
    if (chainLength > 0)
        std::memcpy(m_chainingBlock.data(), chainingBlock.data(), chainLength);

    // Each P-word is XORed with the next four key bytes, the key repeating.
    qsizetype k = 0;
    // The 18 words take 72 key bytes, so even a 56-byte key wraps. A key of bytes 01 02 03 gives
    // 0x01020301, then 0x02030102.
    for (std::uint32_t& p : m_p) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = (word << 8) | static_cast<unsigned char>(key[k]);
            k = (k + 1) % keyLength;
        }
        p ^= word;
    }

    // Encipher the all-zero block again and again, replacing the subkeys and
    // then the S-box entries two words at a time.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    // Each call already uses the entries replaced before it, and left and right carry over from
    // call to call, so the order of these loops determines the tables.
    for (std::size_t i = 0; i < m_p.size(); i += 2) {
        EncryptBlock(left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (auto& box : m_s) {
        for (std::size_t i = 0; i < box.size(); i += 2) {
            EncryptBlock(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

std::uint32_t CBlowfish::feistel(std::uint32_t x) const
{
    // Each byte of x, highest first, picks from its own box: 0x01020304 reads entries 1, 2, 3 and
    // 4. The additions wrap modulo 2^32.
    return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF]) +
           m_s[3][x & 0xFF];
}

void CBlowfish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 0; i < kRounds; ++i) {
        l ^= m_p[static_cast<std::size_t>(i)];
        r ^= feistel(l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round, which the final two subkeys must not see.
    std::swap(l, r);
    r ^= m_p[16];
    l ^= m_p[17];
    left = l;
    right = r;
}

void CBlowfish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // The same rounds with the subkeys backwards, 17 down to 2, leaving 1 and 0 for the end.
    for (int i = kRounds + 1; i > 1; --i) {
        l ^= m_p[static_cast<std::size_t>(i)];
        r ^= feistel(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_p[1];
    l ^= m_p[0];
    left = l;
    right = r;
}

QByteArray CBlowfish::runEcb(QByteArrayView input, bool encrypt) const
{
    if (input.isEmpty() || input.size() % kBlockSize != 0)
        throw BlowfishError("Incorrect buffer length");
    // Can start uninitialized because the length check guarantees that whole blocks overwrite
    // every byte.
    QByteArray out(input.size(), Qt::Uninitialized);
    for (qsizetype at = 0; at < input.size(); at += kBlockSize) {
        std::uint32_t left = readBigEndian(input.data() + at);
        std::uint32_t right = readBigEndian(input.data() + at + 4);
        if (encrypt)
            EncryptBlock(left, right);
        else
            DecryptBlock(left, right);
        writeBigEndian(left, out.data() + at);
        writeBigEndian(right, out.data() + at + 4);
    }
    return out;
}

QByteArray CBlowfish::EncryptEcb(QByteArrayView input) const
{
    return runEcb(input, true);
}

QByteArray CBlowfish::DecryptEcb(QByteArrayView input) const
{
    return runEcb(input, false);
}

QByteArray CBlowfish::EncryptString(const QString& text) const
{
    // Nothing is padded here: an encoded length of 0 or no multiple of 8 makes EncryptEcb throw.
    return EncryptEcb(Windows1252Codec::encode(text));
}
