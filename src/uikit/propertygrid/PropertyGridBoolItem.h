#pragma once

#include "uikit/propertygrid/PropertyGridItem.h"

/// A switch shown as a check box in the value column; a click on the box
/// is the user's commit.
class PropertyGridBoolItem final : public PropertyGridItem
{
public:
    PropertyGridBoolItem(const QString& caption, bool checked = false,
                         const QString& description = QString());
    ~PropertyGridBoolItem() override;

    bool boolValue() const { return m_checked; }
    void setBool(bool checked);

    /// "True" or "False".
    QString value() const override;
    /// "true", "1" and "yes" (any case) read as ticked.
    void setValue(const QString& value) override;
    QString displayText() const override { return QString(); }
    bool hasInplaceEditor() const override { return false; }
    /// Takes the row's check box as the user left it; true when it changed.
    bool takeCheckState();

protected:
    void decorate() override;

private:
    bool m_checked;
};
