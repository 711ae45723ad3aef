/*
 * Covers texts kept as Blowfish-encrypted blocks and the web addresses put together from them. A
 * text is padded with "~" to a full length, encrypted with the built-in key, and decoded by
 * decrypting and dropping the fill. The tests first check padding and decoding on their own, then
 * the built-in blocks, then the accessors and links that rest on them. A changed block or key
 * therefore shows up at several levels.
 */
#include "foundation/CBlowfish.h"
#include "foundation/HiddenText.h"
#include "foundation/HiddenTextBlocks.h"
#include "foundation/SiteLinks.h"

#include <gtest/gtest.h>

namespace {

// Encrypts with the key of the built-in blocks, so that DecodeHiddenString can undo it.
QByteArray hide(const QString& plain)
{
    return CBlowfish(HiddenTextBlocks::key()).EncryptString(plain);
}

TEST(HiddenText, PadsToTheLengthAndSaysWhetherItAdded)
{
    QString shortText = QStringLiteral("abcde");
    // The text is padded in place; 1 reports that fill was added, 0 that it was long enough.
    // Longer text is not cut.
    EXPECT_EQ(PadString(8, shortText, QLatin1Char('~')), 1);
    EXPECT_EQ(shortText, QStringLiteral("abcde~~~"));

    QString full = QStringLiteral("abcdefgh");
    EXPECT_EQ(PadString(8, full, QLatin1Char('~')), 0);
    EXPECT_EQ(full, QStringLiteral("abcdefgh"));

    QString longer = QStringLiteral("abcdefghij");
    EXPECT_EQ(PadString(8, longer, QLatin1Char('~')), 0);
    EXPECT_EQ(longer, QStringLiteral("abcdefghij"));
}

TEST(HiddenText, DecodingDropsEveryFillCharacter)
{
    struct Case
    {
        QString plain;
        QString decoded;
    };
    // Fill is dropped inside the text as well as at its end, so a hidden text cannot contain "~"
    // itself: "a~b" comes back as "ab".
    const Case cases[] = {
        {QStringLiteral("Title~~~"), QStringLiteral("Title")},
        {QStringLiteral("a~b~~~~~c~~~~~~~"), QStringLiteral("abc")},
        {QStringLiteral("caf\u00E9~~~~"), QStringLiteral("caf\u00E9")},
        {QStringLiteral("~~~~~~~~"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(DecodeHiddenString(hide(c.plain)), c.decoded);
    }
}

TEST(HiddenText, DecodingStopsAtAZeroByte)
{
    // The explicit length 8 keeps the zero byte and what follows it; without it the array would
    // end after "ab".
    const QByteArray plain("ab\0cdefg", 8);
    const QByteArray block = CBlowfish(HiddenTextBlocks::key()).EncryptEcb(plain);
    EXPECT_EQ(DecodeHiddenString(block), QStringLiteral("ab"));
}

TEST(HiddenText, BuiltInBlocksHaveTheirSizesAndDecode)
{
    struct Case
    {
        const char* name;
        QByteArrayView block;
        qsizetype size;
    };
    // Sizes are multiples of 8 because Blowfish works on 8-byte blocks; a block of another length
    // could not be decrypted whole.
    const Case cases[] = {
        {"product title", HiddenTextBlocks::productTitle(), 32},
        {"site address", HiddenTextBlocks::siteAddressText(), 32},
        {"site middle", HiddenTextBlocks::siteAddressMiddle(), 16},
        {"site suffix", HiddenTextBlocks::siteAddressSuffix(), 16},
        {"version code", HiddenTextBlocks::versionCode(), 8},
        {"registry key", HiddenTextBlocks::registryKeyText(), 24},
        {"about format", HiddenTextBlocks::aboutFormat(), 64},
        {"about argument", HiddenTextBlocks::aboutArgument(), 16},
        {"about text", HiddenTextBlocks::aboutText(), 152},
        {"data folder", HiddenTextBlocks::dataFolderName(), 24},
        {"credential key", HiddenTextBlocks::apiProfileKey(), 40},
    };
    EXPECT_EQ(HiddenTextBlocks::key().size(), 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.block.size(), c.size);
        EXPECT_FALSE(DecodeHiddenString(c.block).isEmpty());
    }
}

TEST(HiddenText, AccessorsGiveTheProductTexts)
{
    EXPECT_EQ(GetProductTitle(), QStringLiteral("Kestrava"));
    EXPECT_EQ(GetRegistryKeyText(), QStringLiteral("Brevalo Technologies"));
    EXPECT_EQ(DecodeRegistryKeyText(), GetRegistryKeyText());
    EXPECT_EQ(GetVersionCode(), QStringLiteral("KV1"));
    EXPECT_EQ(GetVersionStamp(), QStringLiteral("03.15.2025"));
    EXPECT_EQ(FormatHiddenText(), QStringLiteral("Built for Linux desktops with C++ and Qt."));
    EXPECT_TRUE(GetAboutText().startsWith(GetProductTitle()));
    EXPECT_EQ(GetDefaultDataFolderName(), QStringLiteral("Projects"));
    // Only the length is checked here, up to the 40 bytes of its block, so the text can change
    // without touching the test.
    const QString key = GetApiProfileKeyText();
    EXPECT_GE(key.size(), 8);
    EXPECT_LE(key.size(), 40);
}

TEST(SiteLinks, ComposeBasePageAndVersion)
{
    const QString base = QStringLiteral("https://kestrava.example/site.php?&page=");
    EXPECT_EQ(GetSiteBaseUrl(), base);

    QString url = base;
    // The page name and the version are appended to the address passed in, so it must hold the
    // base already. The version is the code KV1 followed by the stamp without its dots.
    BuildSitePageUrl(QStringLiteral("news"), url);
    EXPECT_EQ(url, base + QStringLiteral("news&version=KV103152025"));

    struct Case
    {
        QString (*link)();
        const char* page;
    };
    const Case cases[] = {
        {GetUpdatePageUrl, "update"}, {GetHomePageUrl, "home"},   {GetDocsPageUrl, "docs"},
        {GetExtrasPageUrl, "more"},   {GetCHomePageUrl, "chome"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(c.link(), base + QLatin1String(c.page) + QStringLiteral("&version=KV103152025"));
    }
}

} // namespace
