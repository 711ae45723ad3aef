/*
 * Translates between stored font values and QFont in both directions. A size always leaves here as
 * a negative height, so a positive cell height that is loaded and saved comes back as a character
 * height.
 */
#include "uikit/list/ListFontSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell height includes the internal leading; about four fifths of it is
// the character height.
constexpr int kCellToCharacterNumerator = 4;
constexpr int kCellToCharacterDenominator = 5;

// The pixel heights a profile keeps assume 96 dots per inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

} // namespace

QFont FontFromLogFont(const LogFont& font)
{
    QFont result(font.lfFaceName);
    if (font.lfHeight < 0) {
        result.setPixelSize(-font.lfHeight);
    } else if (font.lfHeight > 0) {
        // A cell height of 16 gives 16 * 4 / 5 = 12 pixels in integer division. A height of 1
        // would give 0, which is not a valid pixel size, hence the minimum of 1.
        result.setPixelSize(
            std::max(1, font.lfHeight * kCellToCharacterNumerator / kCellToCharacterDenominator));
    }
    if (font.lfWeight > 0)
        result.setWeight(QFont::Weight(std::clamp(font.lfWeight, 1, 1000)));
    result.setItalic(font.lfItalic != 0);
    result.setUnderline(font.lfUnderline != 0);
    result.setStrikeOut(font.lfStrikeOut != 0);
    return result;
}

LogFont LogFontFromFont(const QFont& font, const LogFont& base)
{
    LogFont result = base;
    // A font sized in points reports a pixel size of -1 and is converted instead: 9 points become
    // 12 pixels, stored as -12.
    if (font.pixelSize() > 0)
        result.lfHeight = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        result.lfHeight = -int(std::lround(font.pointSizeF() * kPixelsPerPoint));
    result.lfWeight = font.weight();
    result.lfItalic = font.italic() ? 1 : 0;
    result.lfUnderline = font.underline() ? 1 : 0;
    result.lfStrikeOut = font.strikeOut() ? 1 : 0;
    result.lfFaceName = font.family().left(kMaxFaceNameLength);
    return result;
}
