#pragma once

#include "uikit/propertygrid/PropertyGridItem.h"

#include <QFont>

/// A font item: shown as "face, size pt", picked in the font dialog.
class PropertyGridFontItem final : public PropertyGridItem
{
public:
    /// The tree item type of font rows.
    static constexpr int FontKind = PropertyGridItem::UserType + 100;

    PropertyGridFontItem(const QString& caption, const QFont& font,
                         const QString& description = QString());
    ~PropertyGridFontItem() override;

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font);
    /// Reads "face, size" (size in points); anything else leaves the font.
    void setValue(const QString& value) override;

    PropertyGridEditor* createEditor(QWidget* parent) override;
    void setEditorData(PropertyGridEditor* editor) const override;
    bool takeEditorData(PropertyGridEditor* editor) override;
    /// Opens the font dialog.
    bool onInplaceButton(PropertyGridEditor* editor) override;

private:
    QFont m_font;
};
