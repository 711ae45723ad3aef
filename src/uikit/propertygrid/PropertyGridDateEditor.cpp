/*
 * Wraps a date field with a drop-down calendar and reports both a finished entry and a clicked day
 * as committed, the signal that leaves the editor open.
 */
#include "uikit/propertygrid/PropertyGridDateEditor.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>

PropertyGridDateEditor::PropertyGridDateEditor(PropertyGridItem* item, const QString& qtFormat,
                                               QWidget* parent)
    : PropertyGridEditor(item, parent), m_edit(new QDateEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit->setDisplayFormat(qtFormat);
    m_edit->setCalendarPopup(true);
    m_edit->setFrame(false);
    layout->addWidget(m_edit);
    connect(m_edit, &QDateEdit::editingFinished, this, &PropertyGridEditor::committed);
    // Qt gives a calendar widget only when the popup is on and the display format has a date
    // field, so both are set before this.
    connect(m_edit->calendarWidget(), &QCalendarWidget::clicked, this,
            &PropertyGridEditor::committed);
    watch(m_edit);
}

PropertyGridDateEditor::~PropertyGridDateEditor() = default;
