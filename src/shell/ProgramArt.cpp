/*
 * Paints the program's pictures with QPainter at run time. One logo routine serves both the icon
 * pixmaps and the splash card, with its measures taken as fractions of the box it is given.
 * Pixmaps start out transparent, while the splash has no alpha channel and marks its outside with
 * a key colour instead.
 */
#include "shell/ProgramArt.h"

#include "foundation/HiddenText.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kDeep(0x0b, 0x4f, 0x6c);
const QColor kBright(0x1f, 0x8a, 0x9c);
const QColor kAccent(0xf2, 0xa5, 0x41);
const QColor kTransparentKey(0xff, 0x00, 0xff);

/// A globe of meridians and parallels with a name tag at its lower right,
/// inside a rounded square of the product colours.
void drawLogo(QPainter& p, const QRectF& box)
{
    // The matching restore gives the caller back its pen, brush and render hints; the splash
    // relies on this because it goes on painting with the same painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Only the width sets the scale, so the box is expected to be square.
    const qreal s = box.width();
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, kBright);
    fill.setColorAt(1, kDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, s * 0.2, s * 0.2);

    const QRectF globe(box.x() + s * 0.16, box.y() + s * 0.14, s * 0.58, s * 0.58);
    // The pen never gets thinner than one pixel: at 16 pixels 0.045 of the width would be 0.72, so
    // 1.0 is used, while 256 gives 11.52.
    QPen line(Qt::white, std::max<qreal>(1.0, s * 0.045));
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(globe);
    // Cutting 27% from each side leaves an ellipse 46% as wide as the globe, which reads as a pair
    // of curved meridians.
    p.drawEllipse(globe.adjusted(globe.width() * 0.27, 0, -globe.width() * 0.27, 0));
    const QPointF c = globe.center();
    p.drawLine(QPointF(globe.left(), c.y()), QPointF(globe.right(), c.y()));
    p.drawLine(QPointF(c.x(), globe.top()), QPointF(c.x(), globe.bottom()));

    // The tag: a label with a punched hole, standing for a domain name.
    QPainterPath tag;
    const QRectF t(box.x() + s * 0.52, box.y() + s * 0.56, s * 0.36, s * 0.26);
    tag.moveTo(t.left() + t.height() * 0.5, t.top());
    tag.lineTo(t.right(), t.top());
    tag.lineTo(t.right(), t.bottom());
    tag.lineTo(t.left() + t.height() * 0.5, t.bottom());
    tag.lineTo(t.left(), t.center().y());
    tag.closeSubpath();
    p.setPen(QPen(kDeep, std::max<qreal>(1.0, s * 0.03)));
    p.setBrush(kAccent);
    p.drawPath(tag);
    // Below 24 pixels the hole is left out, as its radius would be under one pixel: at 22 it would
    // be about 0.8.
    if (s >= 24) {
        p.setBrush(kDeep);
        p.setPen(Qt::NoPen);
        const qreal r = t.height() * 0.14;
        p.drawEllipse(QPointF(t.left() + t.height() * 0.55, t.center().y()), r, r);
    }
    p.restore();
}

} // namespace

QPixmap ProgramLogo(int size)
{
    // A new QPixmap has undefined contents, so it is filled before painting.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    drawLogo(p, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn afresh and not scaled, so the minimum pen width and the hole rule apply
    // to it separately.
    for (const int size : {16, 22, 32, 48, 64, 128, 256})
        icon.addPixmap(ProgramLogo(size));
    return icon;
}

QImage BuiltInSplashImage()
{
    const QSize size(480, 260);
    QImage image(size, QImage::Format_RGB32);
    image.fill(kTransparentKey);
    QPainter p(&image);
    // Anti-aliasing would blend the card's edge into the key colour and leave
    // a pink seam once the key is cut out: the card's outline stays hard.
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, kBright);
    fill.setColorAt(1, kDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0, 0, size.width() - 1, size.height() - 1), 18, 18);

    // Smooth edges do no harm here: the logo lies wholly inside the card and blends with the
    // card's colours, not with the key.
    drawLogo(p, QRectF(32, 60, 120, 120));
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRectF(176, 70, 290, 56), Qt::AlignLeft | Qt::AlignVCenter, GetProductTitle());
    QFont small = p.font();
    small.setPixelSize(15);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRectF(178, 126, 290, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Domain portfolio manager"));
    p.setPen(kAccent);
    p.drawText(QRectF(178, 150, 290, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Build %1").arg(GetVersionStamp()));
    p.setPen(QColor(255, 255, 255, 200));
    small.setPixelSize(12);
    p.setFont(small);
    p.drawText(QRectF(0, size.height() - 34, size.width(), 20), Qt::AlignCenter,
               QStringLiteral("Starting..."));
    return image;
}
