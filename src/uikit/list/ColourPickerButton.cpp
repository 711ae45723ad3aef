/*
 * Keeps a colour value and its painted icon in step. The constructor and outside callers go
 * through setColour, which stays silent, while a choice in the dialog goes through chooseColour,
 * which updates the swatch first and then emits the signal.
 */
#include "uikit/list/ColourPickerButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kSwatchSize = 14;
} // namespace

ColourPickerButton::ColourPickerButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    // Keeps Enter in a dialog from pressing this button in place of the default one.
    setAutoDefault(false);
    setIconSize(QSize(kSwatchSize, kSwatchSize));
    setColour(0);
    connect(this, &QPushButton::clicked, this, &ColourPickerButton::askForColour);
}

void ColourPickerButton::setColour(Colorref colour)
{
    m_colour = colour;
    QPixmap swatch(kSwatchSize, kSwatchSize);
    swatch.fill(ColorFromColorref(colour));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    // The outline reaches one pixel beyond the given width and height, so 13 keeps it inside the
    // 14-pixel swatch.
    painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
    painter.end();
    setIcon(QIcon(swatch));
}

void ColourPickerButton::chooseColour(Colorref colour)
{
    setColour(colour);
    Q_EMIT colourChosen(colour);
}

void ColourPickerButton::askForColour()
{
    // A cancelled dialog returns an invalid colour, which leaves the swatch unchanged and emits
    // nothing.
    const QColor chosen = QColorDialog::getColor(ColorFromColorref(m_colour), this, text().trimmed());
    if (chosen.isValid())
        chooseColour(ColorrefFromColor(chosen));
}
