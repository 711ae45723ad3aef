#pragma once

#include "uikit/propertygrid/PropertyGridItem.h"

/// A whole-number item; with a range its editor is a slider beside a spin
/// box that cannot leave the range.
class PropertyGridNumberItem final : public PropertyGridItem
{
public:
    PropertyGridNumberItem(const QString& caption, int number = 0,
                           const QString& description = QString());
    ~PropertyGridNumberItem() override;

    int number() const { return m_number; }
    void setNumber(int number);
    /// Limits the value to min..max and edits it with a slider and spin box.
    void setRange(int minimum, int maximum);
    bool hasRange() const { return m_minimum != 0 || m_maximum != 0; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    /// Any text reads as its leading number (0 when there is none).
    void setValue(const QString& value) override;
    PropertyGridEditor* createEditor(QWidget* parent) override;
    void setEditorData(PropertyGridEditor* editor) const override;
    bool takeEditorData(PropertyGridEditor* editor) override;

private:
    int m_number;
    int m_minimum = 0;
    int m_maximum = 0;
};
