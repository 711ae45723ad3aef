#pragma once

#include "uikit/propertygrid/PropertyGridItem.h"

#include <QColor>

/// A colour item, kept as a colour value with red in the low byte; shown as
/// a swatch and "red; green; blue", picked in the colour dialog.
class PropertyGridColorItem final : public PropertyGridItem
{
public:
    PropertyGridColorItem(const QString& caption, quint32 color = 0,
                          const QString& description = QString());
    ~PropertyGridColorItem() override;

    quint32 color() const { return m_color; }
    void setColor(quint32 color);
    QColor qColor() const;

    /// Reads "red; green; blue" (or with ","); anything else is black.
    void setValue(const QString& value) override;
    PropertyGridEditor* createEditor(QWidget* parent) override;
    void setEditorData(PropertyGridEditor* editor) const override;
    bool takeEditorData(PropertyGridEditor* editor) override;
    /// Opens the colour dialog.
    bool onInplaceButton(PropertyGridEditor* editor) override;

protected:
    void decorate() override;

private:
    quint32 m_color;
};
