#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

/// An MD5 digest (RFC 1321) fed in pieces. Misuse (feeding or finalising a
/// finished digest, asking for the digest too early) writes one line to the
/// standard error stream and changes nothing.
class Md5Digest final
{
public:
    Md5Digest();
    ~Md5Digest();
    Md5Digest(const Md5Digest&) = delete;
    Md5Digest& operator=(const Md5Digest&) = delete;

    void update(QByteArrayView bytes);
    void finalize();
    /// The 16 raw bytes; empty before finalize().
    QByteArray rawDigest() const;
    /// The 32 lower-case hexadecimal digits; empty before finalize().
    QByteArray hexDigest() const;

    /// One-shot helpers.
    static QByteArray raw(QByteArrayView bytes);
    static QByteArray hex(QByteArrayView bytes);
    /// HMAC-MD5 (RFC 2104) as 16 raw bytes; a key over 64 bytes is first
    /// replaced by its MD5, as RFC 2104 section 2 says.
    static QByteArray hmac(QByteArrayView key, QByteArrayView text);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
