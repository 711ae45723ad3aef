/*
 * Computes what the client sends to prove its login under three SMTP authentication mechanisms.
 * The PLAIN response is already base64, while the CRAM-MD5 and DIGEST-MD5 answers are plain text
 * that the caller still has to encode. For DIGEST-MD5, quotedDirective picks the nonce and realm
 * out of the decoded challenge, and the client nonce, which randomCnonce can supply, is passed in,
 * so the same input gives the same answer.
 */
#include "foundation/SmtpSasl.h"

#include "foundation/ECSmtp.h"
#include "foundation/Md5Digest.h"
#include "foundation/SmtpBase64.h"

#include <openssl/rand.h>

#include <optional>

namespace {

/// The quoted value of a directive of a DIGEST-MD5 challenge (RFC 2831
/// section 2.1.1); nullopt when absent. An opening quote without its closing
/// quote is a malformed challenge.
std::optional<QByteArray> quotedDirective(QByteArrayView challenge, QByteArrayView name)
{
    const QByteArray key = name.toByteArray() + "=\"";
    qsizetype from = 0;
    while (true) {
        const qsizetype at = challenge.indexOf(key, from);
        if (at < 0) {
            return std::nullopt;
        }
        // The name must start a directive: a search for nonce also hits the tail of cnonce, where
        // the character before is a "c", and then goes on one character later. A match at the very
        // start counts as if a comma stood before it.
        const char before = at == 0 ? ',' : challenge[at - 1];
        if (before == ',' || before == ' ' || before == '\t') {
            const qsizetype start = at + key.size();
            const qsizetype end = challenge.indexOf('"', start);
            if (end < 0) {
                throw ECSmtp(SmtpError::BadDigestChallenge);
            }
            return challenge.sliced(start, end - start).toByteArray();
        }
        from = at + 1;
    }
}

} // namespace

QByteArray SmtpSasl::plainResponse(QByteArrayView login, QByteArrayView password)
{
    QByteArray text;
    text += login;
    // Added as a single character, because a NUL within a string literal would end the text.
    text += '\0';
    text += login;
    text += '\0';
    text += password;
    return SmtpBase64::encode(text);
}

QByteArray SmtpSasl::cramMd5Answer(QByteArrayView login, QByteArrayView password,
                                   QByteArrayView challenge)
{
    return login.toByteArray() + ' ' + Md5Digest::hmac(password, challenge).toHex();
}

QByteArray SmtpSasl::digestMd5Answer(QByteArrayView loginView, QByteArrayView password,
                                     QByteArrayView challenge, QByteArrayView cnonceView,
                                     QByteArrayView digestUriView)
{
    const QByteArray login = loginView.toByteArray();
    const QByteArray cnonce = cnonceView.toByteArray();
    const QByteArray digestUri = digestUriView.toByteArray();
    const std::optional<QByteArray> nonce = quotedDirective(challenge, "nonce");
    if (!nonce) {
        throw ECSmtp(SmtpError::BadDigestChallenge);
    }
    // Without a realm the hash below still keeps both colons around the empty text, while the
    // answer leaves the directive out.
    const QByteArray realm = quotedDirective(challenge, "realm").value_or(QByteArray());
    // The count of uses of this nonce: an answer is computed as the first one, and the same text
    // must go into both the hash and the answer.
    const QByteArray nc = QByteArrayLiteral("00000001");
    const QByteArray qop = QByteArrayLiteral("auth");

    // The digest's sixteen raw bytes go into the next hash; only the later steps work on
    // hexadecimal text.
    const QByteArray userHash = Md5Digest::raw(login + ':' + realm + ':' + password.toByteArray());
    const QByteArray ha1 = Md5Digest::hex(userHash + ':' + *nonce + ':' + cnonce);
    const QByteArray ha2 = Md5Digest::hex("AUTHENTICATE:" + digestUri);
    const QByteArray response =
        Md5Digest::hex(ha1 + ':' + *nonce + ':' + nc + ':' + cnonce + ':' + qop + ':' + ha2);

    QByteArray answer = "charset=utf-8,username=\"" + login + '"';
    if (!realm.isEmpty()) {
        answer += ",realm=\"" + realm + '"';
    }
    answer += ",nonce=\"" + *nonce + '"';
    answer += ",nc=" + nc;
    answer += ",cnonce=\"" + cnonce + '"';
    answer += ",digest-uri=\"" + digestUri + '"';
    answer += ",response=" + response;
    answer += ",qop=" + qop;
    return answer;
}

QByteArray SmtpSasl::randomCnonce()
{
    unsigned char bytes[8];
    // RAND_bytes returns 1 only on success; with any other result the buffer must not be used as a
    // nonce.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw ECSmtp(SmtpError::TlsProblem);
    }
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
}
