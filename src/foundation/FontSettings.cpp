/*
 * Moves a LogFont and its colour between memory and one profile section. Two tables pair each
 * numeric member with its key, and loading and saving both walk them, so a member added to a table
 * is handled in both directions; the face name and colour are handled apart. The overloads without
 * a store pass the application profile to the ones that do the work.
 */
#include "foundation/FontSettings.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <array>

namespace {

using namespace FontProfileKeys;

struct IntField
{
    const char16_t* key;
    std::int32_t LogFont::*member;
    int defaultValue;
};

struct ByteField
{
    const char16_t* key;
    std::uint8_t LogFont::*member;
};

// The rows of the two tables set the order of writing, which FontProfileKeys promises to match, so
// a new row belongs where its key stands in that list.
const std::array<IntField, 5> kIntFields = {{
    {kHeight, &LogFont::lfHeight, kDefaultHeight},
    {kWidth, &LogFont::lfWidth, 0},
    {kEscapement, &LogFont::lfEscapement, 0},
    {kOrientation, &LogFont::lfOrientation, 0},
    {kWeight, &LogFont::lfWeight, kDefaultWeight},
}};

const std::array<ByteField, 8> kByteFields = {{
    {kItalic, &LogFont::lfItalic},
    {kUnderline, &LogFont::lfUnderline},
    {kStrikeOut, &LogFont::lfStrikeOut},
    {kCharSet, &LogFont::lfCharSet},
    {kOutPrecision, &LogFont::lfOutPrecision},
    {kClipPrecision, &LogFont::lfClipPrecision},
    {kQuality, &LogFont::lfQuality},
    {kPitchAndFamily, &LogFont::lfPitchAndFamily},
}};

QString name(const char16_t* key)
{
    return QString::fromUtf16(key);
}

} // namespace

void LoadFontSettings(LogFont& font, const QString& section, std::uint32_t& color)
{
    LoadFontSettings(*ProfileRegistry::application(), font, section, color);
}

void SaveFontSettings(const LogFont& font, const QString& section, std::uint32_t color)
{
    SaveFontSettings(*ProfileRegistry::application(), font, section, color);
}

void LoadFontSettings(const ProfileStore& store, LogFont& font, const QString& section,
                      std::uint32_t& color)
{
    font = LogFont();
    for (const IntField& f : kIntFields)
        font.*f.member = store.readInt(section, name(f.key), f.defaultValue);
    // A stored number that does not fit one byte keeps its low eight bits: 257 becomes 1 and -1
    // becomes 255.
    for (const ByteField& f : kByteFields)
        font.*f.member = static_cast<std::uint8_t>(store.readInt(section, name(f.key), 0) & 0xFF);
    font.lfFaceName =
        store.readString(section, name(kFaceName), name(kDefaultFaceName)).left(kMaxFaceNameLength);
    color = static_cast<std::uint32_t>(store.readInt(section, name(kColor), 0));
}

void SaveFontSettings(ProfileStore& store, const LogFont& font, const QString& section,
                      std::uint32_t color)
{
    for (const IntField& f : kIntFields)
        store.writeInt(section, name(f.key), font.*f.member);
    for (const ByteField& f : kByteFields)
        store.writeInt(section, name(f.key), font.*f.member);
    store.writeString(section, name(kFaceName), font.lfFaceName);
    // The colour is stored as a signed int, and the cast on loading restores the same 32 bits:
    // 0xFFFFFFFF is kept as -1.
    store.writeInt(section, name(kColor), static_cast<int>(color));
}
