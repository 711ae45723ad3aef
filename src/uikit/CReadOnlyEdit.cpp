/*
 * Shows text that can't be edited, in two colours kept only in the widget's palette, from which
 * the getters read them back.
 */
#include "uikit/CReadOnlyEdit.h"

namespace {

QColor fromColourValue(quint32 value)
{
    // 0x0000FF gives red and 0xFF0000 gives blue; bits above the low 24 are ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

CReadOnlyEdit::CReadOnlyEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    SetColors(0, 0xFFFFFF);
}

CReadOnlyEdit::~CReadOnlyEdit() = default;

void CReadOnlyEdit::SetColors(quint32 text, quint32 background)
{
    QPalette colours = palette();
    // Inactive is set as well, so the colours stay when the window loses focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Text, fromColourValue(text));
        colours.setColor(group, QPalette::Base, fromColourValue(background));
    }
    setPalette(colours);
    viewport()->update();
}

QColor CReadOnlyEdit::textColour() const
{
    return palette().color(QPalette::Active, QPalette::Text);
}

QColor CReadOnlyEdit::backgroundColour() const
{
    return palette().color(QPalette::Active, QPalette::Base);
}
