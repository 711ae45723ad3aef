/*
 * Computes a centred first window place from the screen size.
 */
#include "uikit/DefaultWindowRect.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QRect GetDefaultWindowRect(QSize screen)
{
    // A 1920 x 1080 screen gives 990 x 800 at (465, 140).
    const int width = std::min(screen.width(), 990);
    const int height = std::min(screen.height() - 40, 800);
    const int left = std::max((screen.width() - width) / 2, 0);
    const int top = std::max((screen.height() - height) / 2, 0);
    return QRect(QPoint(left, top), QSize(width, height));
}

QRect GetDefaultWindowRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 840 less 40 still gives the full height of 800.
    return GetDefaultWindowRect(screen != nullptr ? screen->size() : QSize(990, 840));
}
