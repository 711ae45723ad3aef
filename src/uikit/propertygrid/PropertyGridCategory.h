#pragma once

#include "uikit/propertygrid/PropertyGridItem.h"

/// A group row of a property grid: a caption over the items added to it.
class PropertyGridCategory final : public PropertyGridItem
{
public:
    explicit PropertyGridCategory(const QString& caption, const QString& description = QString());
    ~PropertyGridCategory() override;

    bool hasInplaceEditor() const override { return false; }
};
