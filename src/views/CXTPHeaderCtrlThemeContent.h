#pragma once

#include "uikit/list/HeaderTheme.h"

#include <QColor>

/// The flat header of the domain list and the pane lists: the window's face
/// colour with a thin rule along the bottom, thin dividers between columns
/// and each caption drawn through the user's column alias.
class CXTPHeaderCtrlThemeContent final : public HeaderTheme
{
public:
    /// The line colour of the rule and the dividers.
    static QColor lineColour() { return QColor(200, 200, 210); }

    void drawBackground(QPainter& painter, const QRect& rect,
                        const CXTHeaderCtrlEx& header) override;
    void drawItemBackground(QPainter& painter, const QRect& rect, bool pressed,
                            const CXTHeaderCtrlEx& header) override;
    void drawItemCaption(QPainter& painter, const QRect& rect, int column,
                         const CXTHeaderCtrlEx& header) override;

    /// The colour the background is filled with.
    static QColor backgroundColour(const CXTHeaderCtrlEx& header);

private:
    static void drawBottomRule(QPainter& painter, const QRect& rect);
};
