/*
 * Carries a list font between a profile section and a QFont. Loading and saving walk the same
 * table of keys and members, so the integer fields cannot drift apart; face name and colour are
 * handled beside it. The QFont takes over face, height, weight and the three style flags, while
 * the other fields just survive the round trip.
 */
#include "uikit/ListFontSettings.h"

#include "platform/ProfileStore.h"

#include <algorithm>
#include <array>

namespace {

// A LOGFONT face name holds at most 31 characters and its terminator.
constexpr qsizetype kFaceNameLimit = 31;

struct IntField
{
    const char16_t* key;
    int ListFontSettings::*member;
};

// The count must match the rows: spare entries would hold null pointers, which load and save would
// then use.
constexpr std::array<IntField, 13> kIntFields{{
    {u"Font lfHeight", &ListFontSettings::height},
    {u"Font lfWidth", &ListFontSettings::width},
    {u"Font lfEscapement", &ListFontSettings::escapement},
    {u"Font lfOrientation", &ListFontSettings::orientation},
    {u"Font lfWeight", &ListFontSettings::weight},
    {u"Font lfItalic", &ListFontSettings::italic},
    {u"Font lfUnderline", &ListFontSettings::underline},
    {u"Font lfStrikeOut", &ListFontSettings::strikeOut},
    {u"Font lfCharSet", &ListFontSettings::charSet},
    {u"Font lfOutPrecision", &ListFontSettings::outPrecision},
    {u"Font lfClipPrecision", &ListFontSettings::clipPrecision},
    {u"Font lfQuality", &ListFontSettings::quality},
    {u"Font lfPitchAndFamily", &ListFontSettings::pitchAndFamily},
}};

const QString& faceNameKey()
{
    static const QString key = QStringLiteral("Font lfFaceName");
    return key;
}

const QString& colorKey()
{
    static const QString key = QStringLiteral("Font Color");
    return key;
}

} // namespace

ListFontSettings ListFontSettings::load(const ProfileStore& store, const QString& section)
{
    ListFontSettings settings;
    // The freshly built settings supply each fallback, so a missing key keeps the member's
    // default, such as 800 for the weight.
    for (const IntField& field : kIntFields)
        settings.*field.member =
            store.readInt(section, QString::fromUtf16(field.key), settings.*field.member);
    settings.faceName =
        store.readString(section, faceNameKey(), settings.faceName).left(kFaceNameLimit);
    settings.color = Colorref(store.readInt(section, colorKey(), 0));
    return settings;
}

void ListFontSettings::save(ProfileStore& store, const QString& section) const
{
    for (const IntField& field : kIntFields)
        store.writeInt(section, QString::fromUtf16(field.key), this->*field.member);
    store.writeString(section, faceNameKey(), faceName.left(kFaceNameLimit));
    store.writeInt(section, colorKey(), int(color));
}

QFont ListFontSettings::toFont() const
{
    QFont font(faceName);
    // Height -12 gives 12 pixels and height 15 gives 15 * 4 / 5 = 12. Height 1 would round down to
    // 0, which Qt refuses as a pixel size, hence the minimum of 1. Height 0 leaves the font's
    // default size.
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height includes the internal leading; take the character
        // height that gives about that line height.
        font.setPixelSize(std::max(1, height * 4 / 5));
    }
    // Qt 6 accepts weights from 1 to 1000, so 1200 becomes 1000; zero or less keeps the default
    // weight.
    if (weight > 0)
        font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    font.setStrikeOut(strikeOut != 0);
    return font;
}
