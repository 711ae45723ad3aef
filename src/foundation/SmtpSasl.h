#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// The answers of the SMTP authentication mechanisms (RFC 4954), computed
/// apart from the dialogue so they can be checked against published examples.
class SmtpSasl final
{
public:
    /// AUTH PLAIN initial response (RFC 4616): base64 of login NUL login NUL
    /// password.
    static QByteArray plainResponse(QByteArrayView login, QByteArrayView password);
    /// CRAM-MD5 (RFC 2195): login, a blank and the hexadecimal HMAC-MD5 of the
    /// decoded challenge keyed with the password; not yet base64-encoded.
    static QByteArray cramMd5Answer(QByteArrayView login, QByteArrayView password,
                                    QByteArrayView challenge);
    /// DIGEST-MD5 (RFC 2831 section 2.1.2, qop "auth", no authorisation
    /// identity) for the decoded challenge; not yet base64-encoded. Throws
    /// `ECSmtp` 207 when the challenge has no quoted nonce or an unclosed value.
    static QByteArray digestMd5Answer(QByteArrayView login, QByteArrayView password,
                                      QByteArrayView challenge, QByteArrayView cnonce,
                                      QByteArrayView digestUri);
    /// A fresh client nonce: 64 random bits as lower-case hexadecimal.
    static QByteArray randomCnonce();
};
