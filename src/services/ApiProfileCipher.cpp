#include "services/ApiProfileCipher.h"

#include "foundation/CBlowfish.h"
#include "foundation/HiddenText.h"
#include "platform/RegistryProfile.h"
#include "platform/Windows1252Codec.h"

#include <memory>
#include <optional>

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

/// A length rounded up to whole cipher blocks.
constexpr qsizetype wholeBlocks(qsizetype length)
{
    return (length + kBlock - 1) / kBlock * kBlock;
}

/// The bytes padded with line feeds to whole blocks.
QByteArray padded(QByteArray bytes)
{
    bytes.append(QByteArray(wholeBlocks(bytes.size()) - bytes.size(), '\n'));
    return bytes;
}

/// The deciphered bytes up to the first zero byte, as a C string would end;
/// nothing for a length the cipher never writes.
std::optional<QByteArray> decipher(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() % kBlock != 0 || bytes.size() > ApiProfileCipher::kMaxBytes)
        return std::nullopt;
    const std::unique_ptr<CBlowfish> cipher = makeCipher();
    if (!cipher)
        return std::nullopt;
    QByteArray plain = cipher->DecryptEcb(bytes);
    const qsizetype zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    return plain;
}

/// The enciphered length of a text in the form it is written in.
qsizetype storedBytes(const QString& text)
{
    if (Windows1252Codec::canEncode(text))
        return wholeBlocks(text.size());
    return wholeBlocks(text.toUtf8().size());
}

QString hexText(const char16_t* prefix, const QByteArray& bytes)
{
    return QString::fromUtf16(prefix) + QString::fromLatin1(bytes.toHex());
}

/// The bytes of a profile text with the prefix; nothing for another text.
std::optional<QByteArray> hexBytes(const QString& text, const char16_t* prefix)
{
    const QString head = QString::fromUtf16(prefix);
    if (!text.startsWith(head))
        return std::nullopt;
    return QByteArray::fromHex(text.mid(head.size()).toLatin1());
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
    const qsizetype length = wholeBlocks(text.size());
    if (length > ApiProfileCipher::kMaxBytes)
        return {};
    QString plain = text;
    plain.append(QString(length - text.size(), u'\n'));
    const std::unique_ptr<CBlowfish> cipher = makeCipher();
    return cipher ? cipher->EncryptString(plain) : QByteArray();
}

QString DecryptApiProfileValue(const QByteArray& bytes)
{
    const std::optional<QByteArray> plain = decipher(bytes);
    return plain ? Windows1252Codec::decode(*plain).trimmed() : QString();
}

QString ApiProfileValueProblem(const QString& text)
{
    // UTF-8 cannot hold a lone half of a surrogate pair, and the reader ends
    // the text at a zero character: either would read back as another text.
    if (!text.isValidUtf16() || text.contains(QChar(u'\0')))
        return QStringLiteral("It holds a character that cannot be stored (a zero character or "
                              "half of a character pair).");
    if (storedBytes(text) > ApiProfileCipher::kMaxBytes)
        return QStringLiteral("It is too long: at most %1 bytes can be stored. A text of "
                              "Western European letters only takes a byte a letter; one with "
                              "any other letter is stored as UTF-8, where letters outside "
                              "English take two to four bytes.")
            .arg(ApiProfileCipher::kMaxBytes);
    return {};
}

QString EncodeApiProfileText(const QString& text)
{
    if (text.isEmpty() || !ApiProfileValueProblem(text).isEmpty())
        return {};
    // The code page's form keeps the file readable by versions that know no
    // other form.
    if (Windows1252Codec::canEncode(text))
        return ApiProfileBytesToText(EncryptApiProfileValue(text));
    const std::unique_ptr<CBlowfish> cipher = makeCipher();
    if (!cipher)
        return {};
    return hexText(ApiProfileCipher::kUtf8StoredPrefix, cipher->EncryptEcb(padded(text.toUtf8())));
}

QString DecodeApiProfileText(const QString& stored)
{
    if (const std::optional<QByteArray> utf8 =
            hexBytes(stored, ApiProfileCipher::kUtf8StoredPrefix)) {
        const std::optional<QByteArray> plain = decipher(*utf8);
        return plain ? QString::fromUtf8(*plain).trimmed() : QString();
    }
    return DecryptApiProfileValue(ApiProfileTextToBytes(stored));
}

QString ApiProfileBytesToText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    return hexText(ApiProfileCipher::kStoredPrefix, bytes);
}

QByteArray ApiProfileTextToBytes(const QString& text)
{
    return hexBytes(text, ApiProfileCipher::kStoredPrefix).value_or(QByteArray());
}
