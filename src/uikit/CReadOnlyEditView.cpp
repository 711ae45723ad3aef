#include "uikit/CReadOnlyEditView.h"

CReadOnlyEditView::CReadOnlyEditView(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPixelSize(14);
    verdana.setStyleHint(QFont::SansSerif);
    setFont(verdana);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    setBackgroundColour(m_background);
}

CReadOnlyEditView::~CReadOnlyEditView() = default;

void CReadOnlyEditView::OnInitialUpdate() {}

void CReadOnlyEditView::setBackgroundColour(const QColor& colour)
{
    m_background = colour;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colour);
    // A fixed background keeps its text readable whatever the colour
    // scheme: a dark scheme's light text would vanish on white.
    colours.setColor(QPalette::Text, colour.lightness() >= 128 ? Qt::black : Qt::white);
    setPalette(colours);
}
