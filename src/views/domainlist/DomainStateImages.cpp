/*
 * Paints the state pictures in code, so no image files are needed. Each index is split into a row
 * state and a selected flag, the state is looked up as a mark, a colour and a padlock, and these
 * are painted in layers on a transparent pixmap. The position in the returned list is the index
 * itself, so blank pictures fill the gaps to keep later ones in place.
 */
#include "views/domainlist/DomainStateImages.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 16;
// Selected pictures start here: index 24 is state 4 with the bar, and 33 is state 13, the last
// one.
constexpr int kSelectedOffset = 20;

enum class Mark
{
    None,
    Exclamation,
    Magnifier,
    Tick,
    Pencil,
    Cross
};

struct StatePicture
{
    Mark mark;
    QColor colour;
    bool padlock;
};

// The padlock cannot be worked out from odd or even: states 1, 3, 5 and 7 have it, but so do 8, 10
// and 12. State 8 is a padlock with no mark.
StatePicture pictureOf(int state)
{
    const QColor yellow(230, 180, 0);
    const QColor orange(240, 120, 0);
    const QColor blue(40, 90, 220);
    const QColor green(20, 160, 40);
    const QColor grey(90, 90, 90);
    switch (state) {
    case 0:
        return {Mark::Exclamation, yellow, false};
    case 1:
        return {Mark::Exclamation, yellow, true};
    case 2:
        return {Mark::Magnifier, grey, false};
    case 3:
        return {Mark::Magnifier, grey, true};
    case 4:
        return {Mark::Tick, green, false};
    case 5:
        return {Mark::Tick, green, true};
    case 6:
        return {Mark::Pencil, grey, false};
    case 7:
        return {Mark::Pencil, grey, true};
    case 8:
        return {Mark::None, grey, true};
    case 9:
        return {Mark::Exclamation, orange, false};
    case 10:
        return {Mark::Exclamation, orange, true};
    case 11:
        return {Mark::Exclamation, blue, false};
    case 12:
        return {Mark::Exclamation, blue, true};
    case 13:
        return {Mark::Cross, QColor(200, 30, 30), false};
    default:
        return {Mark::None, grey, false};
    }
}

void drawMark(QPainter& p, const StatePicture& picture)
{
    // Pen and brush are set afresh on entry, because the painter is shared with the other drawing
    // steps; the cases below change them only where they differ.
    p.setPen(QPen(picture.colour, 2));
    p.setBrush(Qt::NoBrush);
    switch (picture.mark) {
    case Mark::Exclamation:
        // The disc is filled without an outline, then the stroke and dot are drawn over it in
        // white.
        p.setBrush(picture.colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(1, 1, 12, 12));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(7, 3.5), QPointF(7, 8));
        p.drawPoint(QPointF(7, 10.5));
        break;
    case Mark::Magnifier:
        p.drawEllipse(QRectF(2, 2, 7, 7));
        p.drawLine(QPointF(8, 8), QPointF(12, 12));
        break;
    case Mark::Tick:
        p.drawPolyline(QList<QPointF>{{2, 7}, {5, 11}, {12, 2}});
        break;
    case Mark::Pencil:
        p.drawLine(QPointF(3, 12), QPointF(12, 3));
        break;
    case Mark::Cross:
        p.setPen(QPen(picture.colour, 2.5));
        p.drawLine(QPointF(3, 3), QPointF(12, 12));
        p.drawLine(QPointF(12, 3), QPointF(3, 12));
        break;
    case Mark::None:
        break;
    }
}

void drawPadlock(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(200, 160, 60));
    // Half-pixel coordinates let a pen one pixel wide cover whole pixels, which keeps the edges
    // sharp under antialiasing.
    p.drawRect(QRectF(9.5, 10.5, 6, 5));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so this is a half circle. Its box is 6 high
    // from 7.5, so the upper half ends at 10.5, on the top edge of the body.
    p.drawArc(QRectF(10.5, 7.5, 4, 6), 0, 180 * 16);
}

void drawChevrons(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawPolyline(QList<QPointF>{{3, 3}, {7, 7}, {3, 11}});
    p.drawPolyline(QList<QPointF>{{8, 3}, {12, 7}, {8, 11}});
}

QIcon makeImage(int index)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = index >= kSelectedOffset;
    const int state = selected ? index - kSelectedOffset : index;
    // Index 19 lies below the selected offset and outside the states, so it needs its own branch;
    // 14 to 18 match neither branch and stay transparent.
    if (index == 19) {
        drawChevrons(p);
    } else if (state >= 0 && state <= 13) {
        const StatePicture picture = pictureOf(state);
        drawMark(p, picture);
        // The padlock is painted after the mark so that it stays visible where the two overlap in
        // the lower right corner.
        if (picture.padlock)
            drawPadlock(p);
        // Painted last, the bar covers the bottom two pixel rows, including the foot of a padlock.
        if (selected)
            p.fillRect(QRect(0, kSize - 2, kSize, 2), QColor(40, 40, 120));
    }
    return QIcon(pixmap);
}

} // namespace

QList<QIcon> MakeDomainStateImages()
{
    QList<QIcon> images;
    // 34 is the selected offset of 20 plus the 14 states.
    for (int i = 0; i < 34; ++i)
        images.append(makeImage(i));
    return images;
}
