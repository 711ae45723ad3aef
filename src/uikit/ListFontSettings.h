#pragma once

#include "uikit/ListColourRecord.h"

#include <QFont>
#include <QString>

class ProfileStore;

/// The list font as a section of the profile keeps it: the fields of a
/// Windows LOGFONT under "Font lfHeight" ... "Font lfFaceName", and "Font
/// Color". Missing values give Arial, height -12, weight 800.
struct ListFontSettings
{
    int height = -12;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 800;
    int italic = 0;
    int underline = 0;
    int strikeOut = 0;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;
    QString faceName = QStringLiteral("Arial");
    Colorref color = 0;

    static ListFontSettings load(const ProfileStore& store, const QString& section);
    void save(ProfileStore& store, const QString& section) const;

    /// The font to set on a list window: a negative height is the character
    /// height in pixels, a positive one the cell height.
    QFont toFont() const;
};
