/*
 * Sets up a text box that can't be edited, with the same fixed colours whether or not its window
 * is active.
 */
#include "uikit/CTextDataWnd.h"

CTextDataWnd::CTextDataWnd(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    QPalette colours = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(colours);
}

CTextDataWnd::~CTextDataWnd() = default;
