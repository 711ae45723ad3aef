#pragma once

#include <QRect>

class CXTHeaderCtrlEx;
class QPainter;

/// A look a list hands to its header: the header then draws its background,
/// each item's background and each item's caption through it. The header
/// owns the theme it is given.
class HeaderTheme
{
public:
    virtual ~HeaderTheme() = default;

    /// The whole header area, before the items.
    virtual void drawBackground(QPainter& painter, const QRect& rect,
                                const CXTHeaderCtrlEx& header) = 0;
    /// One item's background; `pressed` while the mouse holds it down.
    virtual void drawItemBackground(QPainter& painter, const QRect& rect, bool pressed,
                                    const CXTHeaderCtrlEx& header) = 0;
    /// One item's caption (and sort arrow).
    virtual void drawItemCaption(QPainter& painter, const QRect& rect, int column,
                                 const CXTHeaderCtrlEx& header) = 0;
};
