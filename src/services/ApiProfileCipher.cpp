#include "services/ApiProfileCipher.h"

#include "foundation/CBlowfish.h"
#include "foundation/HiddenText.h"
#include "platform/RegistryProfile.h"
#include "platform/Windows1252Codec.h"

#include <QStringDecoder>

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

/// The deciphered bytes; nothing for a length the cipher never writes and
/// for bytes holding a zero byte, which no stored text has (a C string
/// would end there, so what follows could never have been written).
std::optional<QByteArray> decipher(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() % kBlock != 0 || bytes.size() > ApiProfileCipher::kMaxBytes)
        return std::nullopt;
    const std::unique_ptr<CBlowfish> cipher = makeCipher();
    if (!cipher)
        return std::nullopt;
    QByteArray plain = cipher->DecryptEcb(bytes);
    if (plain.contains('\0'))
        return std::nullopt;
    return plain;
}

/// The text of UTF-8 bytes; nothing for bytes that are not UTF-8.
std::optional<QString> strictUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

/// The credential of deciphered text: nothing when only padding and blanks
/// are left, as no credential is ever stored so.
std::optional<QString> credentialOf(const QString& plain)
{
    QString text = plain.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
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

bool isHexDigit(QChar ch)
{
    const char16_t c = ch.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

/// The bytes of hex digits; nothing unless it is an even number of digits
/// and nothing else (QByteArray::fromHex would skip other characters and
/// take an odd digit as a byte of its own).
std::optional<QByteArray> strictHex(QStringView digits)
{
    if (digits.isEmpty() || digits.size() % 2 != 0)
        return std::nullopt;
    for (const QChar ch : digits)
        if (!isHexDigit(ch))
            return std::nullopt;
    return QByteArray::fromHex(digits.toLatin1());
}

bool hasPrefix(const QString& text, const char16_t* prefix)
{
    return text.startsWith(QString::fromUtf16(prefix));
}

/// The bytes of a profile text with the prefix; nothing for another text
/// and for one whose digits are not well formed.
std::optional<QByteArray> hexBytes(const QString& text, const char16_t* prefix)
{
    if (!hasPrefix(text, prefix))
        return std::nullopt;
    return strictHex(QStringView(text).mid(QString::fromUtf16(prefix).size()));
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

bool IsEncipheredApiProfileText(const QString& stored)
{
    return hasPrefix(stored, ApiProfileCipher::kStoredPrefix) ||
           hasPrefix(stored, ApiProfileCipher::kUtf8StoredPrefix);
}

std::optional<QString> ReadApiProfileText(const QString& stored)
{
    const bool utf8Form = hasPrefix(stored, ApiProfileCipher::kUtf8StoredPrefix);
    const std::optional<QByteArray> bytes =
        hexBytes(stored, utf8Form ? ApiProfileCipher::kUtf8StoredPrefix
                                  : ApiProfileCipher::kStoredPrefix);
    const std::optional<QByteArray> plain = bytes ? decipher(*bytes) : std::nullopt;
    if (!plain)
        return std::nullopt;
    if (!utf8Form)
        return credentialOf(Windows1252Codec::decode(*plain));
    const std::optional<QString> text = strictUtf8(*plain);
    return text ? credentialOf(*text) : std::nullopt;
}

QString DecodeApiProfileText(const QString& stored)
{
    return ReadApiProfileText(stored).value_or(QString());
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
