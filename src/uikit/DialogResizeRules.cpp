/*
 * Repositions controls from the places recorded by add, which must run while the controls still
 * lie as laid out for the base size.
 */
#include "uikit/DialogResizeRules.h"

#include <algorithm>
#include <cmath>

void DialogResizeRules::add(QWidget* control, Shares shares)
{
    m_rules.push_back({control, control->geometry(), shares});
}

void DialogResizeRules::apply(QSize size) const
{
    const int dw = size.width() - m_base.width();
    const int dh = size.height() - m_base.height();
    const auto moved = [](int edge, double share, int change) {
        return edge + int(std::lround(share * change));
    };
    for (const Rule& rule : m_rules) {
        // The guarded pointer turns null when its control is deleted.
        if (!rule.control)
            continue;
        const QRect& r = rule.placed;
        // Starting from the recorded place keeps rounding errors from adding up: left 10, share
        // 0.5 and 25 pixels wider gives 10 + 13 = 23.
        const int left = moved(r.left(), rule.shares.left, dw);
        const int top = moved(r.top(), rule.shares.top, dh);
        // Edges as exclusive coordinates, so that a share of 1 on both keeps the size.
        const int right = moved(r.left() + r.width(), rule.shares.right, dw);
        const int bottom = moved(r.top() + r.height(), rule.shares.bottom, dh);
        rule.control->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
}
