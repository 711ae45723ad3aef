/*
 * Checks how list row colours and the list font pass between the profile and their in-memory
 * forms. Tests that touch storage create a TempProfile first and then reach the store through
 * ProfileRegistry::application(). They either load a section nobody has written, to see the
 * defaults, or save and load the same section, to see what survives. Colours appear as COLORREF
 * integers beside QColor, fonts as LogFont beside QFont, and the remaining tests check those
 * conversions without the store.
 */
#include "uikit/list/ListColourRecord.h"
#include "uikit/list/ListFontSettings.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

TEST(ListColours, MissingEntriesGiveTheListDefaults)
{
    TempProfile profile;
    ListColours colours;
    colours.load(*ProfileRegistry::application(), QStringLiteral("List View"));
    // As a COLORREF this is red 0xEB, green 0xEB, blue 0xFF: a light blue, not the pink that the
    // same digits would mean as RGB.
    EXPECT_EQ(colours.odd.back(), 0xFFEBEBu);
    EXPECT_EQ(colours.even.back(), 0xFFFFFFu);
    EXPECT_EQ(colours.special.back(), 0xEBEBFFu);
    EXPECT_EQ(colours.odd.text(), 0u);
    EXPECT_EQ(colours.even.text(), 0u);
    EXPECT_EQ(colours.special.text(), 0u);
}

TEST(ListColours, RoundTripThroughTheProfileAsColorrefs)
{
    TempProfile profile;
    ProfileStore& store = *ProfileRegistry::application();
    ListColours saved;
    saved.odd.set(0x00112233, 0x00445566);
    saved.even.set(0x00FFFFFF, 0x00000080);
    saved.special.set(0x000000FF, 0x00FF0000);
    saved.save(store, QStringLiteral("List Ctrls"));

    // The profile holds COLORREF integers, red in the low byte.
    EXPECT_EQ(store.readInt(QStringLiteral("list ctrls"), QStringLiteral("Row Back Odd"), 0),
              0x00112233);
    // Saving used "List Ctrls" while the check above reads "list ctrls", so section lookup has to
    // ignore case.
    EXPECT_EQ(store.readInt(QStringLiteral("List Ctrls"), QStringLiteral("Row Text Special"), 0),
              0x00FF0000);

    ListColours loaded;
    loaded.load(store, QStringLiteral("List Ctrls"));
    EXPECT_EQ(loaded.odd.back(), 0x00112233u);
    EXPECT_EQ(loaded.odd.text(), 0x00445566u);
    EXPECT_EQ(loaded.even.text(), 0x00000080u);
    EXPECT_EQ(loaded.special.back(), 0x000000FFu);
    EXPECT_EQ(loaded.special.backBrush().color(), QColor(255, 0, 0));
    EXPECT_EQ(loaded.special.textBrush().color(), QColor(0, 0, 255));
    // Low byte first, 0x00112233 gives red 0x33, green 0x22 and blue 0x11. Three different bytes
    // would expose a swap that a grey cannot.
    EXPECT_EQ(loaded.odd.backBrush().color(), QColor(0x33, 0x22, 0x11));
}

TEST(ListColours, ConvertsBetweenColorrefAndQColor)
{
    EXPECT_EQ(ColorFromColorref(0x00EBEBFF), QColor(0xFF, 0xEB, 0xEB));
    EXPECT_EQ(ColorrefFromColor(QColor(0xFF, 0xEB, 0xEB)), 0x00EBEBFFu);
}

TEST(ListFontSettings, MissingEntriesGiveBoldArialTwelve)
{
    TempProfile profile;
    LogFont logFont;
    // Starts at a value other than the default, so the check for 0 at the end proves that the load
    // wrote it.
    std::uint32_t color = 1;
    LoadFontSettings(*ProfileRegistry::application(), logFont, QStringLiteral("List View"), color);
    const QFont font = FontFromLogFont(logFont);
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::ExtraBold);
    EXPECT_EQ(color, 0u);
}

TEST(ListFontSettings, TurnsStoredValuesIntoTheListFont)
{
    struct Case
    {
        int height;
        int weight;
        std::uint8_t italic;
        int pixelSize; // -1: the size is left alone
        QFont::Weight expectedWeight;
    };
    const QFont plain;
    // A negative height is the pixel size with its sign dropped, so -17 gives 17. Height 1 still
    // gives 1 rather than 0, height 0 and weight 0 leave the QFont defaults, and weight 5000 is
    // held to 1000, the largest QFont accepts.
    const Case cases[] = {
        {-17, 400, 1, 17, QFont::Normal},
        // A positive height is the cell height, leading included.
        {20, 700, 0, 16, QFont::Bold},
        {1, 800, 0, 1, QFont::ExtraBold},
        {0, 0, 0, -1, QFont::Weight(plain.weight())},
        {-12, 5000, 0, 12, QFont::Weight(1000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        LogFont logFont;
        logFont.lfHeight = c.height;
        logFont.lfWeight = c.weight;
        logFont.lfItalic = c.italic;
        // Underline is set and strike-out is left alone, so mixing up the two flags would fail the
        // checks below.
        logFont.lfUnderline = 1;
        logFont.lfFaceName = QStringLiteral("DejaVu Sans");
        const QFont font = FontFromLogFont(logFont);
        EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        EXPECT_EQ(font.weight(), c.expectedWeight);
        EXPECT_EQ(font.italic(), c.italic != 0);
        EXPECT_TRUE(font.underline());
        EXPECT_FALSE(font.strikeOut());
    }
}

TEST(ListFontSettings, FontRoundTripsThroughTheProfileKeepingWhatQFontLacks)
{
    TempProfile profile;
    ProfileStore& store = *ProfileRegistry::application();
    LogFont stored;
    stored.lfHeight = -17;
    stored.lfWeight = 400;
    // QFont has no place for this character set or for the pitch and family below, so they are the
    // fields a plain conversion would lose.
    stored.lfCharSet = 204;
    stored.lfPitchAndFamily = 34;
    stored.lfFaceName = QStringLiteral("DejaVu Sans");
    SaveFontSettings(store, stored, QStringLiteral("Domain View 1"), 0x00FFEBEB);

    LogFont loaded;
    std::uint32_t color = 0;
    LoadFontSettings(store, loaded, QStringLiteral("Domain View 1"), color);
    QFont font = FontFromLogFont(loaded);
    font.setItalic(true);
    font.setStrikeOut(true);

    LogFont expected = stored;
    expected.lfItalic = 1;
    expected.lfStrikeOut = 1;
    // Passing the loaded LogFont as the second argument is what carries the character set and
    // pitch through. The changes made on the QFont, italic and strike-out, still win.
    EXPECT_EQ(LogFontFromFont(font, loaded), expected);
    EXPECT_EQ(color, 0x00FFEBEBu);
}

TEST(ListFontSettings, FontInPointsAndLongFamiliesFitALogfont)
{
    QFont font(QString(40, QLatin1Char('x')));
    font.setPointSize(9);
    const LogFont logFont = LogFontFromFont(font);
    EXPECT_EQ(logFont.lfFaceName.size(), kMaxFaceNameLength);
    // 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels, stored negative because that sign marks a
    // character height.
    EXPECT_EQ(logFont.lfHeight, -12);
}
