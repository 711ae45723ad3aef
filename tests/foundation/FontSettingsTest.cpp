/*
 * Checks that a font and its colour survive a trip through a profile section, and what loading
 * does when values are absent or out of range. Tests build a TempProfile first, so the plain calls
 * and the GetProfile and WriteProfile helpers work on a throwaway profile. A second form of the
 * calls takes a ProfileStore.
 */
#include "foundation/FontSettings.h"

#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("Domain List");

TEST(FontSettings, MissingValuesGiveTheDefaults)
{
    TempProfile profile;
    LogFont font;
    // Stale values go in first, to show that loading overwrites them with defaults instead of
    // leaving absent fields alone.
    font.lfItalic = 1;
    font.lfFaceName = QStringLiteral("stale");
    std::uint32_t color = 7;
    LoadFontSettings(font, kSection, color);

    LogFont expected;
    expected.lfHeight = -12;
    expected.lfWeight = 800;
    expected.lfFaceName = QStringLiteral("Arial");
    EXPECT_EQ(font, expected);
    EXPECT_EQ(color, 0U);
}

TEST(FontSettings, SavedFontLoadsBackUnchanged)
{
    TempProfile profile;
    LogFont font;
    font.lfHeight = -15;
    font.lfWidth = 3;
    font.lfEscapement = 900;
    font.lfOrientation = -900;
    font.lfWeight = 400;
    font.lfItalic = 1;
    font.lfUnderline = 1;
    font.lfStrikeOut = 1;
    // 204 does not fit a signed byte, so a signed conversion on the way would bring back -52.
    font.lfCharSet = 204;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 0x31;
    font.lfFaceName = QStringLiteral("DejaVu Sans Mono");
    const std::uint32_t color = 0x00FF8040;
    SaveFontSettings(font, kSection, color);

    LogFont loaded;
    std::uint32_t loadedColor = 0;
    LoadFontSettings(loaded, kSection, loadedColor);
    EXPECT_EQ(loaded, font);
    EXPECT_EQ(loadedColor, color);
    // The key names are part of the stored format: "Font " plus the field name. Renaming one would
    // orphan saved settings.
    EXPECT_EQ(GetProfileInt(kSection, QStringLiteral("Font lfCharSet"), 0), 204);
    EXPECT_EQ(GetProfileString(kSection, QStringLiteral("Font lfFaceName")),
              QStringLiteral("DejaVu Sans Mono"));
}

TEST(FontSettings, AnotherProfileKeepsItsOwnFont)
{
    TempProfile profile;
    ProfileStore other(profile.filePath(QStringLiteral("other.ini")));
    LogFont font;
    font.lfHeight = -20;
    font.lfCharSet = 204;
    font.lfFaceName = QStringLiteral("DejaVu Serif");
    SaveFontSettings(other, font, kSection, 0x00123456);

    LogFont loaded;
    std::uint32_t color = 0;
    LoadFontSettings(other, loaded, kSection, color);
    EXPECT_EQ(loaded, font);
    EXPECT_EQ(color, 0x00123456U);
    EXPECT_EQ(other.readInt(kSection, QStringLiteral("Font lfHeight"), 0), -20);
    // The application profile is left alone.
    LoadFontSettings(loaded, kSection, color);
    // The variable still held "DejaVu Serif" from the other store, so Arial proves a fresh
    // default.
    EXPECT_EQ(loaded.lfFaceName, QStringLiteral("Arial"));
    EXPECT_EQ(color, 0U);
}

TEST(FontSettings, KeepsLowBytesAndShortFaceNames)
{
    TempProfile profile;
    // Only the low byte is kept: 0x1FF becomes 0xFF, and so does -1.
    WriteProfileInt(kSection, QStringLiteral("Font lfItalic"), 0x1FF);
    WriteProfileInt(kSection, QStringLiteral("Font lfCharSet"), -1);
    // Forty characters are cut to 31, which leaves room for the terminator in a 32-character face
    // name.
    WriteProfileString(kSection, QStringLiteral("Font lfFaceName"), QString(40, QLatin1Char('F')));
    LogFont font;
    std::uint32_t color = 0;
    LoadFontSettings(font, kSection, color);
    EXPECT_EQ(font.lfItalic, 0xFF);
    EXPECT_EQ(font.lfCharSet, 0xFF);
    EXPECT_EQ(font.lfFaceName, QString(31, QLatin1Char('F')));
}

} // namespace
