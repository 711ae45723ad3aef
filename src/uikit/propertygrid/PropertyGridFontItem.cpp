/*
 * Keeps a QFont as the value of a grid row and derives the row's text from it, so the two change
 * together through setFont. The in-place editor carries a font in a QVariant: setEditorData puts
 * the current one in, the button's dialog replaces it there, and takeEditorData moves it into the
 * item. Until that last step the item's own font stays as it was.
 */
#include "uikit/propertygrid/PropertyGridFontItem.h"

#include "uikit/propertygrid/PropertyGridButtonEditor.h"

#include <QFontDialog>
#include <QFontInfo>

namespace {

// QFont reports a point size of -1 when its size was set in pixels, so a 16 pixel Arial reads
// "Arial, 16 px" and a 10 point one "Arial, 10 pt".
QString fontText(const QFont& font)
{
    const int size = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
    const QString unit = font.pointSize() > 0 ? QStringLiteral("pt") : QStringLiteral("px");
    return QStringLiteral("%1, %2 %3").arg(font.family()).arg(size).arg(unit);
}

/// The font as it is drawn, in the terms the font dialog lists: a family
/// the system has, a size in points and the style found. A face the system
/// lacks ("Arial" on many desktops) would open the dialog on its default.
QFont drawnFont(const QFont& font)
{
    const QFontInfo drawn(font);
    QFont shown(font);
    shown.setFamily(drawn.family());
    shown.setStyleName(drawn.styleName());
    shown.setPointSize(drawn.pointSize());
    return shown;
}

} // namespace

PropertyGridFontItem::PropertyGridFontItem(const QString& caption, const QFont& font,
                                           const QString& description)
    : PropertyGridItem(FontKind, caption, description), m_font(font)
{
    storeValue(fontText(m_font));
}

PropertyGridFontItem::~PropertyGridFontItem() = default;

void PropertyGridFontItem::setFont(const QFont& font)
{
    m_font = font;
    storeValue(fontText(m_font));
}

// Splits at the last comma, so a family name may hold commas itself. "Arial, 12 pt" gives the
// family "Arial" and, from the first word after the comma, the size 12. The font's other
// attributes are carried over from the current one.
void PropertyGridFontItem::setValue(const QString& value)
{
    const qsizetype comma = value.lastIndexOf(u',');
    if (comma <= 0)
        return;
    bool ok = false;
    const int size = value.mid(comma + 1).trimmed().split(u' ').value(0).toInt(&ok);
    if (!ok || size <= 0)
        return;
    QFont font(m_font);
    font.setFamily(value.left(comma).trimmed());
    font.setPointSize(size);
    setFont(font);
}

PropertyGridEditor* PropertyGridFontItem::createEditor(QWidget* parent)
{
    return new PropertyGridButtonEditor(this, parent);
}

void PropertyGridFontItem::setEditorData(PropertyGridEditor* editor) const
{
    if (auto* picker = qobject_cast<PropertyGridButtonEditor*>(editor))
        picker->setPick(QVariant::fromValue(m_font), fontText(m_font));
}

bool PropertyGridFontItem::takeEditorData(PropertyGridEditor* editor)
{
    auto* picker = qobject_cast<PropertyGridButtonEditor*>(editor);
    if (!picker || !picker->pick().isValid())
        return false;
    const QFont picked = picker->pick().value<QFont>();
    // An equal font counts as no change, so confirming the dialog without a new choice reports
    // false.
    if (picked == m_font)
        return false;
    setFont(picked);
    return true;
}

bool PropertyGridFontItem::onInplaceButton(PropertyGridEditor* editor)
{
    auto* picker = qobject_cast<PropertyGridButtonEditor*>(editor);
    if (!picker)
        return false;
    bool ok = false;
    // Only the dialog's starting font comes from drawnFont; m_font keeps the family it was given.
    const QFont chosen = QFontDialog::getFont(&ok, drawnFont(m_font), picker->window());
    if (!ok)
        return false;
    picker->setPick(QVariant::fromValue(chosen), fontText(chosen));
    return true;
}
