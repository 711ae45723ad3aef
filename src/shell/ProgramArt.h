#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's own pictures, drawn rather than stored: the logo (window
// and tray icon, about box) and the built-in splash picture.

/// The logo, `size` pixels square.
QPixmap ProgramLogo(int size);
/// The logo at the sizes a window manager and a tray ask for.
QIcon ProgramIcon();
/// The built-in splash picture. Its corners outside the rounded card are
/// the transparent colour (magenta, 0xFF00FF).
QImage BuiltInSplashImage();
