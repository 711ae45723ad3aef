#include "services/ApiProfileCipher.h"

#include "foundation/CBlowfish.h"
#include "foundation/HiddenText.h"
#include "platform/RegistryProfile.h"
#include "platform/Windows1252Codec.h"

namespace {

constexpr qsizetype kBlock = CBlowfish::kBlockSize;

/// The cipher under the current key; null when the key text is empty.
std::unique_ptr<CBlowfish> makeCipher()
{
    const QByteArray key = Windows1252Codec::encode(ApiProfileCipher::keyText());
    if (key.isEmpty())
        return nullptr;
    return std::make_unique<CBlowfish>(key);
}

} // namespace

QString ApiProfileCipher::keyText()
{
    const QString builtIn = GetApiProfileKeyText();
    const QString stored =
        GetProfileString(QString::fromUtf16(kKeySection), QString::fromUtf16(kKeyName), builtIn);
    return stored.isEmpty() ? builtIn : stored;
}

QByteArray EncryptApiProfileValue(const QString& text)
{
    if (text.isEmpty())
        return {};
    const qsizetype padded = (text.size() + kBlock - 1) / kBlock * kBlock;
    if (padded > ApiProfileCipher::kMaxBytes)
        return {};
    QString plain = text;
    plain.append(QString(padded - text.size(), u'\n'));
    const std::unique_ptr<CBlowfish> cipher = makeCipher();
    return cipher ? cipher->EncryptString(plain) : QByteArray();
}

QString DecryptApiProfileValue(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() % kBlock != 0 || bytes.size() > ApiProfileCipher::kMaxBytes)
        return {};
    const std::unique_ptr<CBlowfish> cipher = makeCipher();
    if (!cipher)
        return {};
    QByteArray plain = cipher->DecryptEcb(bytes);
    // The text ends at its first zero byte, as a C string would.
    const qsizetype zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    return Windows1252Codec::decode(plain).trimmed();
}

QString ApiProfileBytesToText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    return QString::fromUtf16(ApiProfileCipher::kStoredPrefix) + QString::fromLatin1(bytes.toHex());
}

QByteArray ApiProfileTextToBytes(const QString& text)
{
    const QString prefix = QString::fromUtf16(ApiProfileCipher::kStoredPrefix);
    if (!text.startsWith(prefix))
        return {};
    const QByteArray hex = text.mid(prefix.size()).toLatin1();
    return QByteArray::fromHex(hex);
}
