#pragma once

#include "foundation/FontSettings.h"

#include <QFont>

/// The font a list window draws with, made from the font values a profile
/// section keeps (LoadFontSettings): a negative height is the character
/// height in pixels, a positive one the cell height, 0 leaves the size
/// alone; a weight of 0 leaves the weight alone.
QFont FontFromLogFont(const LogFont& font);

/// The font values to save for a font: face, pixel height, weight, italic,
/// underline and strike-out come from the font, the values a QFont does not
/// carry (width, character set, pitch ...) from `base`, so a font that was
/// loaded, changed and saved keeps them.
LogFont LogFontFromFont(const QFont& font, const LogFont& base = LogFont());
