#pragma once

#include "uikit/propertygrid/PropertyGridEditor.h"

class QSlider;
class QSpinBox;

/// The in-place editor of a number item: a spin box, with a slider when the
/// item has a range. Letting the slider go commits at once.
class PropertyGridNumberEditor final : public PropertyGridEditor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyGridNumberEditor)

public:
    PropertyGridNumberEditor(PropertyGridItem* item, int minimum, int maximum, bool slider,
                             QWidget* parent);
    ~PropertyGridNumberEditor() override;

    int number() const;
    void setNumber(int number);
    QSpinBox* spinBox() const { return m_spin; }
    QSlider* slider() const { return m_slider; }

private:
    QSpinBox* m_spin;
    QSlider* m_slider = nullptr;
};
