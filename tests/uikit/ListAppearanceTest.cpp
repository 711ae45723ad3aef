/*
 * Checks that list colours and list fonts survive the way through the profile and get fixed
 * defaults when nothing is stored. Both are loaded from and saved to a named section, so different
 * lists can keep different settings. Colours are held as COLORREF integers and fonts in LOGFONT
 * terms; they become QColor and QFont values just for drawing. Some checks read the raw profile
 * keys, because a save followed by a load would not notice a change in the stored form.
 */
#include "uikit/ListColourRecord.h"
#include "uikit/ListFontSettings.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

TEST(ListColours, MissingEntriesGiveTheListDefaults)
{
    TempProfile profile;
    ListColours colours;
    colours.load(*ProfileRegistry::application(), QStringLiteral("List View"));
    // Blue is in the high byte: 0xFFEBEB is a light blue, and 0xEBEBFF for the special rows is a
    // light red.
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
    // The background comes first, then the text. The three bytes of each value differ, so swapped
    // channels would be noticed.
    saved.odd.set(0x00112233, 0x00445566);
    saved.even.set(0x00FFFFFF, 0x00000080);
    saved.special.set(0x000000FF, 0x00FF0000);
    // Saved as "List Ctrls" and first read back as "list ctrls": the store finds a section without
    // regard to case.
    saved.save(store, QStringLiteral("List Ctrls"));

    // The profile holds COLORREF integers, red in the low byte.
    EXPECT_EQ(store.readInt(QStringLiteral("list ctrls"), QStringLiteral("Row Back Odd"), 0),
              0x00112233);
    EXPECT_EQ(store.readInt(QStringLiteral("List Ctrls"), QStringLiteral("Row Text Special"), 0),
              0x00FF0000);

    ListColours loaded;
    loaded.load(store, QStringLiteral("List Ctrls"));
    EXPECT_EQ(loaded.odd.back(), 0x00112233u);
    EXPECT_EQ(loaded.odd.text(), 0x00445566u);
    EXPECT_EQ(loaded.even.text(), 0x00000080u);
    EXPECT_EQ(loaded.special.back(), 0x000000FFu);
    // 0x000000FF has just the low byte set and is pure red, while 0x00FF0000 is pure blue.
    // 0x00112233 splits into red 33, green 22 and blue 11.
    EXPECT_EQ(loaded.special.backBrush().color(), QColor(255, 0, 0));
    EXPECT_EQ(loaded.special.textBrush().color(), QColor(0, 0, 255));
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
    const ListFontSettings settings =
        ListFontSettings::load(*ProfileRegistry::application(), QStringLiteral("List View"));
    // The height is negative, as in a LOGFONT that gives the character height, and toFont drops
    // the sign: -12 becomes a pixel size of 12.
    EXPECT_EQ(settings.height, -12);
    EXPECT_EQ(settings.weight, 800);
    EXPECT_EQ(settings.faceName, QStringLiteral("Arial"));
    EXPECT_EQ(settings.color, 0u);
    const QFont font = settings.toFont();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::ExtraBold);
}

TEST(ListFontSettings, RoundTripsEveryField)
{
    TempProfile profile;
    ProfileStore& store = *ProfileRegistry::application();
    ListFontSettings saved;
    // Height, weight, face and colour differ from the defaults, so a field that save or load
    // forgot would come back as its default and fail below.
    saved.height = -17;
    saved.weight = 400;
    saved.italic = 1;
    saved.underline = 1;
    saved.charSet = 204;
    saved.pitchAndFamily = 34;
    saved.faceName = QStringLiteral("DejaVu Sans");
    saved.color = 0x00FFEBEB;
    saved.save(store, QStringLiteral("Domain View 1"));

    EXPECT_EQ(store.readInt(QStringLiteral("Domain View 1"), QStringLiteral("Font lfHeight"), 0),
              -17);
    EXPECT_EQ(store.readString(QStringLiteral("Domain View 1"), QStringLiteral("Font lfFaceName")),
              QStringLiteral("DejaVu Sans"));

    const ListFontSettings loaded = ListFontSettings::load(store, QStringLiteral("Domain View 1"));
    EXPECT_EQ(loaded.height, -17);
    EXPECT_EQ(loaded.weight, 400);
    EXPECT_EQ(loaded.italic, 1);
    EXPECT_EQ(loaded.underline, 1);
    EXPECT_EQ(loaded.charSet, 204);
    EXPECT_EQ(loaded.pitchAndFamily, 34);
    EXPECT_EQ(loaded.faceName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(loaded.color, 0x00FFEBEBu);
    const QFont font = loaded.toFont();
    EXPECT_EQ(font.pixelSize(), 17);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(font.weight(), QFont::Normal);
}

TEST(ListFontSettings, FaceNameIsCutToWhatALogfontHolds)
{
    TempProfile profile;
    ProfileStore& store = *ProfileRegistry::application();
    store.writeString(QStringLiteral("List View"), QStringLiteral("Font lfFaceName"),
                      QString(40, QLatin1Char('x')));
    // A LOGFONT face name has room for 32 characters including the closing null, so 31 of the 40
    // stored ones remain.
    EXPECT_EQ(ListFontSettings::load(store, QStringLiteral("List View")).faceName.size(), 31);
}
