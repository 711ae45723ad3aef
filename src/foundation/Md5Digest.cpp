/*
 * Computes MD5 digests and MD5-based HMACs with OpenSSL. An object takes bytes through any number
 * of update() calls, is closed once by finalize() and only then gives out its digest; calls out of
 * that order write a message to stderr and change nothing. The static functions do the whole job
 * in one call.
 */
#include "foundation/Md5Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <iostream>

// Owns the OpenSSL context from construction to destruction. The finalized flag marks when digest
// holds the result.
struct Md5Digest::Impl
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    QByteArray digest;
    bool finalized = false;

    Impl()
    {
        if (ctx != nullptr) {
            EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
        }
    }
    ~Impl() { EVP_MD_CTX_free(ctx); }
};

Md5Digest::Md5Digest() : d(std::make_unique<Impl>()) {}

// Defaulted below the definition of Impl because destroying one needs its complete type.
Md5Digest::~Md5Digest() = default;

void Md5Digest::update(QByteArrayView bytes)
{
    if (d->finalized) {
        std::cerr << "MD5::update:  Can't update a finalized digest!" << std::endl;
        return;
    }
    EVP_DigestUpdate(d->ctx, bytes.data(), static_cast<size_t>(bytes.size()));
}

void Md5Digest::finalize()
{
    if (d->finalized) {
        std::cerr << "MD5::finalize:  Already finalized this digest!" << std::endl;
        return;
    }
    // The buffer fits the largest digest OpenSSL has; len tells how much was filled, 16 bytes for
    // MD5.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(d->ctx, out, &len);
    d->digest = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(len));
    d->finalized = true;
}

QByteArray Md5Digest::rawDigest() const
{
    if (!d->finalized) {
        std::cerr << "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!"
                  << std::endl;
        return {};
    }
    return d->digest;
}

// Gives 32 lower-case hex digits, or an empty array before finalize().
QByteArray Md5Digest::hexDigest() const
{
    if (!d->finalized) {
        std::cerr << "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!"
                  << std::endl;
        return {};
    }
    return d->digest.toHex();
}

QByteArray Md5Digest::raw(QByteArrayView bytes)
{
    Md5Digest md5;
    md5.update(bytes);
    md5.finalize();
    return md5.rawDigest();
}

QByteArray Md5Digest::hex(QByteArrayView bytes)
{
    return raw(bytes).toHex();
}

// Works apart from the object's context and returns the raw bytes, not hex; an empty array means
// that OpenSSL reported failure.
QByteArray Md5Digest::hmac(QByteArrayView key, QByteArrayView text)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    const unsigned char* done = HMAC(EVP_md5(), key.data(), static_cast<int>(key.size()),
                                     reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<size_t>(text.size()), out, &len);
    if (done == nullptr) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(len));
}
