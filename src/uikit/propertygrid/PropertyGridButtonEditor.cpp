/*
 * Shows a value's text beside a button and holds the picked value in m_pick, so that a pick can
 * wait in the editor until the item reads it.
 */
#include "uikit/propertygrid/PropertyGridButtonEditor.h"

#include "uikit/propertygrid/PropertyGridInplaceButton.h"

#include <QHBoxLayout>
#include <QLabel>

PropertyGridButtonEditor::PropertyGridButtonEditor(PropertyGridItem* item, QWidget* parent)
    : PropertyGridEditor(item, parent), m_text(new QLabel(this)),
      m_button(new PropertyGridInplaceButton(item, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 0, 0);
    // A value that happens to contain tags is shown as it stands; by default QLabel guesses the
    // format from the text.
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, [this] { Q_EMIT buttonPressed(m_button); });
    // The dialog the button opens takes the focus; that is no commit.
    watch(m_button, false);
}

PropertyGridButtonEditor::~PropertyGridButtonEditor() = default;

void PropertyGridButtonEditor::setPick(const QVariant& pick, const QString& text)
{
    m_pick = pick;
    m_text->setText(text);
}
