/*
 * Paints a flat list header through separate calls for the whole strip, a column's background and
 * a column's caption. Fill colours, text colour and font come from the header on each call, while
 * the rule and the dividers share one fixed line colour. The strip has to be painted before the
 * columns, because an unpressed column draws only its divider and lets the strip show through.
 */
#include "views/CXTPHeaderCtrlThemeContent.h"

#include "uikit/list/CXTHeaderCtrlEx.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace {

constexpr int kTextMargin = 6;
constexpr int kArrowMargin = 4;
constexpr int kArrowWidth = 8;

} // namespace

QColor CXTPHeaderCtrlThemeContent::backgroundColour(const CXTHeaderCtrlEx& header)
{
    return header.palette().color(QPalette::Button);
}

void CXTPHeaderCtrlThemeContent::drawBottomRule(QPainter& painter, const QRect& rect)
{
    painter.setPen(lineColour());
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

void CXTPHeaderCtrlThemeContent::drawBackground(QPainter& painter, const QRect& rect,
                                                const CXTHeaderCtrlEx& header)
{
    painter.fillRect(rect, backgroundColour(header));
    drawBottomRule(painter, rect);
}

void CXTPHeaderCtrlThemeContent::drawItemBackground(QPainter& painter, const QRect& rect,
                                                    bool pressed, const CXTHeaderCtrlEx& header)
{
    const QRect item = rect.adjusted(1, 0, 0, 0);
    if (pressed) {
        painter.fillRect(item, backgroundColour(header));
        drawBottomRule(painter, item);
    }
    painter.setPen(lineColour());
    // QRect::right() is left + width - 1, so a column at x 100 that is 80 wide gets its divider at
    // x 179, inside its own rectangle.
    painter.drawLine(item.right(), item.top() + 2, item.right(), item.bottom() - 3);
}

void CXTPHeaderCtrlThemeContent::drawItemCaption(QPainter& painter, const QRect& rect, int column,
                                                 const CXTHeaderCtrlEx& header)
{
    painter.setFont(header.font());
    QRect textRect = rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
    const bool sorted = header.sortColumn() == column;
    // The arrow's room is taken off before the text is elided: 2 * 4 + 8 = 16 pixels, so a sorted
    // column 100 wide leaves 100 - 12 - 16 = 72 for text.
    if (sorted)
        textRect.setRight(textRect.right() - (2 * kArrowMargin + kArrowWidth));

    const QString text = header.aliasCaption(column);
    const auto alignment = Qt::Alignment(
        header.model()
            ? header.model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt()
            : 0);
    // A missing model, or a model without an alignment for the column, yields 0 and so ends up
    // left-aligned.
    const Qt::Alignment horizontal =
        alignment & Qt::AlignHorizontal_Mask ? alignment & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
    // A column no wider than its margins shows no caption, but still gets its arrow when sorted.
    if (textRect.width() > 0) {
        const QString shown =
            QFontMetrics(header.font()).elidedText(text, Qt::ElideRight, textRect.width());
        painter.setPen(header.palette().color(QPalette::ButtonText));
        painter.setClipRect(rect);
        painter.drawText(textRect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), shown);
        painter.setClipping(false);
    }
    if (sorted) {
        QStyleOptionHeader arrow;
        arrow.initFrom(&header);
        arrow.rect = QRect(rect.right() - kArrowMargin - kArrowWidth,
                           rect.center().y() - kArrowWidth / 2, kArrowWidth, kArrowWidth);
        // Same pairing as QHeaderView, where ascending order is SortDown.
        arrow.sortIndicator =
            header.sortAscending() ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        header.style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, &painter, &header);
    }
}
