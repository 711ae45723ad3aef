#pragma once

#include <QRect>
#include <QSize>

/// The main window's first place on a screen of the given size: at most
/// 990 x 800 (and 40 pixels less than the screen's height), centred, never
/// above or left of the screen's origin.
QRect GetDefaultWindowRect(QSize screen);
/// The same for the primary screen.
QRect GetDefaultWindowRect();
