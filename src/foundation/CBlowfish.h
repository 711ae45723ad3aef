#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <stdexcept>

/// The error a cipher reports for a bad key or buffer length; what() is the
/// text shown to the caller ("Incorrect key length", "Incorrect buffer length").
class BlowfishError final : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// The Blowfish block cipher (64-bit blocks, keys of 1 to 56 bytes) in ECB
/// mode. Blocks are read and written as two big-endian 32-bit words.
class CBlowfish final
{
public:
    static constexpr qsizetype kMaxKeyLength = 56;
    static constexpr qsizetype kBlockSize = 8;

    /// Runs the key schedule. Throws BlowfishError for an empty key; a key
    /// longer than 56 bytes is cut to 56. The chaining block (up to 8 bytes,
    /// zero-filled) is kept but plays no part in ECB mode.
    explicit CBlowfish(QByteArrayView key, QByteArrayView chainingBlock = {});

    void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;

    /// Enciphers or deciphers every 8-byte block of the input. Throws
    /// BlowfishError when the length is 0 or not a multiple of 8.
    QByteArray EncryptEcb(QByteArrayView input) const;
    QByteArray DecryptEcb(QByteArrayView input) const;

    /// Enciphers the single-byte ("ANSI") form of the text; the caller brings
    /// the text to a multiple of 8 characters first (PadString).
    QByteArray EncryptString(const QString& text) const;

    const std::array<std::uint8_t, 8>& chainingBlock() const { return m_chainingBlock; }

private:
    std::uint32_t feistel(std::uint32_t x) const;
    QByteArray runEcb(QByteArrayView input, bool encrypt) const;

    std::array<std::uint8_t, 8> m_chainingBlock{};
    std::array<std::uint32_t, 18> m_p{};
    std::array<std::array<std::uint32_t, 256>, 4> m_s{};
};
