#pragma once

#include <QString>

#include <cstdint>

class ProfileStore;

/// The fields of a font as the profile keeps them (the classic LOGFONT).
/// The user-interface layer turns it into a QFont.
struct LogFont
{
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;

    bool operator==(const LogFont&) const = default;
};

/// The longest face name a LogFont keeps.
inline constexpr qsizetype kMaxFaceNameLength = 31;

/// The value names of one font in a section of a profile,
/// in the order they are written.
namespace FontProfileKeys {
inline constexpr char16_t kHeight[] = u"Font lfHeight";
inline constexpr char16_t kWidth[] = u"Font lfWidth";
inline constexpr char16_t kEscapement[] = u"Font lfEscapement";
inline constexpr char16_t kOrientation[] = u"Font lfOrientation";
inline constexpr char16_t kWeight[] = u"Font lfWeight";
inline constexpr char16_t kItalic[] = u"Font lfItalic";
inline constexpr char16_t kUnderline[] = u"Font lfUnderline";
inline constexpr char16_t kStrikeOut[] = u"Font lfStrikeOut";
inline constexpr char16_t kCharSet[] = u"Font lfCharSet";
inline constexpr char16_t kOutPrecision[] = u"Font lfOutPrecision";
inline constexpr char16_t kClipPrecision[] = u"Font lfClipPrecision";
inline constexpr char16_t kQuality[] = u"Font lfQuality";
inline constexpr char16_t kPitchAndFamily[] = u"Font lfPitchAndFamily";
inline constexpr char16_t kFaceName[] = u"Font lfFaceName";
inline constexpr char16_t kColor[] = u"Font Color";

inline constexpr int kDefaultHeight = -12;
inline constexpr int kDefaultWeight = 800;
inline constexpr char16_t kDefaultFaceName[] = u"Arial";
} // namespace FontProfileKeys

/// Reads the font and its text colour (a 0x00BBGGRR value) from the section;
/// a missing value gives its default (height -12, weight 800, "Arial", 0
/// for the rest). A longer face name is cut to 31 characters.
void LoadFontSettings(LogFont& font, const QString& section, std::uint32_t& color);
/// Writes every font value of the section, the colour last.
void SaveFontSettings(const LogFont& font, const QString& section, std::uint32_t color);

/// The same for a section of the given profile (the two above use the
/// application profile).
void LoadFontSettings(const ProfileStore& store, LogFont& font, const QString& section,
                      std::uint32_t& color);
void SaveFontSettings(ProfileStore& store, const LogFont& font, const QString& section,
                      std::uint32_t color);
