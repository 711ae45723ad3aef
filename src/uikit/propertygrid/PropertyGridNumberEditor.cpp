/*
 * Pairs a spin box, which holds the number, with an optional slider that mirrors it. Dragging the
 * slider updates the spin box at once, but the commit waits for the release; the spin box commits
 * when its editing finishes.
 */
#include "uikit/propertygrid/PropertyGridNumberEditor.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QSpinBox>

PropertyGridNumberEditor::PropertyGridNumberEditor(PropertyGridItem* item, int minimum, int maximum,
                                                   bool slider, QWidget* parent)
    : PropertyGridEditor(item, parent), m_spin(new QSpinBox(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spin->setRange(minimum, maximum);
    m_spin->setFrame(false);
    // Typing 150 then does not move the slider through 1 and 15 on the way.
    m_spin->setKeyboardTracking(false);
    if (slider) {
        m_slider = new QSlider(Qt::Horizontal, this);
        m_slider->setRange(minimum, maximum);
        // Keeps the keyboard focus in the spin box while the slider is dragged.
        m_slider->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_slider, 1);
        connect(m_slider, &QSlider::valueChanged, m_spin, &QSpinBox::setValue);
        connect(m_spin, &QSpinBox::valueChanged, m_slider, [this](int value) {
            // Stops the slider from sending the same value back to the spin box.
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(value);
        });
        connect(m_slider, &QSlider::sliderReleased, this, &PropertyGridEditor::committed);
    }
    layout->addWidget(m_spin, slider ? 0 : 1);
    connect(m_spin, &QSpinBox::editingFinished, this, &PropertyGridEditor::committed);
    watch(m_spin);
}

PropertyGridNumberEditor::~PropertyGridNumberEditor() = default;

int PropertyGridNumberEditor::number() const
{
    return m_spin->value();
}

void PropertyGridNumberEditor::setNumber(int number)
{
    m_spin->setValue(number);
    m_spin->selectAll();
}
