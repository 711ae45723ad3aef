/*
 * Wraps a frameless combo box that fills the cell and ends the editing as soon as the user picks
 * an entry.
 */
#include "uikit/propertygrid/PropertyGridChoiceEditor.h"

#include <QComboBox>
#include <QHBoxLayout>

PropertyGridChoiceEditor::PropertyGridChoiceEditor(PropertyGridItem* item,
                                                   const QStringList& choices, QWidget* parent)
    : PropertyGridEditor(item, parent), m_combo(new QComboBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_combo->addItems(choices);
    m_combo->setFrame(false);
    layout->addWidget(m_combo);
    // Qt sends activated only for a choice by the user, so setting the index in code does not end
    // the editing.
    connect(m_combo, &QComboBox::activated, this, [this] { finish(); });
    watch(m_combo);
}

PropertyGridChoiceEditor::~PropertyGridChoiceEditor() = default;
