/*
 * Stores a colour as one number with red in bits 0-7, green in 8-15 and blue in 16-23, and turns
 * it into text, a QColor and a swatch. A colour chosen in the dialog first goes into the editor as
 * its pick; takeEditorData moves it into the item on commit. Both setValue and takeEditorData end
 * in setColor, so the number and the stored text change together.
 */
#include "uikit/propertygrid/PropertyGridColorItem.h"

#include "uikit/propertygrid/PropertyGridButtonEditor.h"

#include <QColorDialog>
#include <QPixmap>
#include <QRegularExpression>

namespace {

// For example 0x0080FF gives "255; 128; 0": the low byte 0xFF is red, 0x80 is green and 0x00 is
// blue.
QString colourText(quint32 color)
{
    return QStringLiteral("%1; %2; %3")
        .arg(color & 0xFF)
        .arg((color >> 8) & 0xFF)
        .arg((color >> 16) & 0xFF);
}

quint32 colourValue(const QColor& colour)
{
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

} // namespace

PropertyGridColorItem::PropertyGridColorItem(const QString& caption, quint32 color,
                                             const QString& description)
    : PropertyGridItem(ColorKind, caption, description), m_color(color & 0xFFFFFF)
{
    storeValue(colourText(m_color));
}

PropertyGridColorItem::~PropertyGridColorItem() = default;

void PropertyGridColorItem::setColor(quint32 color)
{
    // Bits above the 24 colour bits are dropped here and in the constructor, so they cannot make
    // equal colours differ when takeEditorData compares them.
    m_color = color & 0xFFFFFF;
    storeValue(colourText(m_color));
}

QColor PropertyGridColorItem::qColor() const
{
    return QColor(int(m_color & 0xFF), int((m_color >> 8) & 0xFF), int((m_color >> 16) & 0xFF));
}

void PropertyGridColorItem::setValue(const QString& value)
{
    static const QRegularExpression parts(QStringLiteral("^\\s*(\\d{1,3})\\s*[;,]\\s*(\\d{1,3})"
                                                         "\\s*[;,]\\s*(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch match = parts.match(value);
    if (!match.hasMatch()) {
        setColor(0);
        return;
    }
    // Three digits cannot overflow toUInt but can exceed a byte: in "300, 128, 0" the 300 is cut
    // to 255, and the result is 0x0080FF.
    const auto part = [&](int i) { return std::min(match.captured(i).toUInt(), 255u); };
    setColor(part(1) | (part(2) << 8) | (part(3) << 16));
}

void PropertyGridColorItem::decorate()
{
    QPixmap swatch(12, 12);
    swatch.fill(qColor());
    setIcon(1, QIcon(swatch));
}

PropertyGridEditor* PropertyGridColorItem::createEditor(QWidget* parent)
{
    return new PropertyGridButtonEditor(this, parent);
}

void PropertyGridColorItem::setEditorData(PropertyGridEditor* editor) const
{
    if (auto* picker = qobject_cast<PropertyGridButtonEditor*>(editor))
        picker->setPick(QVariant::fromValue(m_color), colourText(m_color));
}

bool PropertyGridColorItem::takeEditorData(PropertyGridEditor* editor)
{
    auto* picker = qobject_cast<PropertyGridButtonEditor*>(editor);
    // The pick is an invalid QVariant until setPick has been called with a value, and then there
    // is nothing to take.
    if (!picker || !picker->pick().isValid())
        return false;
    const quint32 picked = picker->pick().value<quint32>();
    if (picked == m_color)
        return false;
    setColor(picked);
    return true;
}

bool PropertyGridColorItem::onInplaceButton(PropertyGridEditor* editor)
{
    auto* picker = qobject_cast<PropertyGridButtonEditor*>(editor);
    if (!picker)
        return false;
    const QColor chosen = QColorDialog::getColor(qColor(), picker->window());
    // A cancelled dialog returns an invalid colour; the pick the editor already holds then stays.
    if (!chosen.isValid())
        return false;
    picker->setPick(QVariant::fromValue(colourValue(chosen)), colourText(colourValue(chosen)));
    return true;
}
