/*
 * Supplies built-in texts by passing enciphered blocks through DecodeHiddenString. Nothing is kept
 * between calls, so each decoding sets up the cipher again. FormatHiddenText and GetBannerText
 * also fill a placeholder, and the version stamp is a plain literal.
 */
#include "foundation/HiddenText.h"

#include "foundation/CBlowfish.h"
#include "foundation/HiddenTextBlocks.h"
#include "platform/Windows1252Codec.h"

QString DecodeHiddenString(QByteArrayView block)
{
    const CBlowfish cipher(HiddenTextBlocks::key());
    QByteArray plain = cipher.DecryptEcb(block);
    // The cut is made on the bytes, before decoding, so nothing after the first zero can become
    // characters; a block without a zero is used whole.
    const qsizetype end = plain.indexOf('\0');
    if (end >= 0)
        plain.truncate(end);
    QString text = Windows1252Codec::decode(plain);
    text.remove(QChar(kHiddenTextFill));
    return text;
}

int PadString(qsizetype length, QString& text, QChar fill)
{
    if (text.size() >= length)
        return 0;
    // Text of 3 characters and a length of 8 gains 5 fill characters; longer text is never cut.
    text.append(QString(length - text.size(), fill));
    return 1;
}

QString GetProductTitle()
{
    return DecodeHiddenString(HiddenTextBlocks::productTitle());
}

QString GetSiteAddressText()
{
    return DecodeHiddenString(HiddenTextBlocks::siteAddressText());
}

QString GetSiteAddressSuffix()
{
    return DecodeHiddenString(HiddenTextBlocks::siteAddressSuffix());
}

QString GetVersionCode()
{
    return DecodeHiddenString(HiddenTextBlocks::versionCode());
}

QString GetVersionStamp()
{
    return QStringLiteral("03.15.2025");
}

QString DecodeRegistryKeyText()
{
    return DecodeHiddenString(HiddenTextBlocks::registryKeyText());
}

QString GetRegistryKeyText()
{
    return DecodeRegistryKeyText();
}

QString FormatHiddenText()
{
    QString format = DecodeHiddenString(HiddenTextBlocks::aboutFormat());
    const QString argument = DecodeHiddenString(HiddenTextBlocks::aboutArgument());
    const qsizetype at = format.indexOf(QLatin1String("%s"));
    // Only the first "%s" is replaced, as plain text and not through printf, so other percent
    // signs stay as they are.
    if (at >= 0)
        format.replace(at, 2, argument);
    return format;
}

QString GetAboutText()
{
    return DecodeHiddenString(HiddenTextBlocks::aboutText());
}

QString GetDefaultDataFolderName()
{
    return DecodeHiddenString(HiddenTextBlocks::dataFolderName());
}

QString GetApiProfileKeyText()
{
    return DecodeHiddenString(HiddenTextBlocks::apiProfileKey());
}

QString DecodeBannerText()
{
    return DecodeHiddenString(HiddenTextBlocks::bannerText());
}

QString GetBannerText()
{
    return DecodeBannerText().replace(QStringLiteral("{BUILDDATE}"), GetVersionStamp());
}
