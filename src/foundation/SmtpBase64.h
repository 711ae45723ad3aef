#pragma once

#include <QByteArray>
#include <QByteArrayView>

/// Base64 with the standard alphabet (RFC 4648 section 4), as the SMTP
/// authentication exchanges use it.
class SmtpBase64 final
{
public:
    /// Encodes with "=" filling the last group.
    static QByteArray encode(QByteArrayView bytes);
    /// Decodes up to the first "=" or the first character outside the
    /// alphabet; a trailing part of fewer than 8 bits is dropped.
    static QByteArray decode(QByteArrayView text);
};
