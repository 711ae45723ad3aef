/*
 * Makes the caption bold, starting from the row's own font so that its other attributes stay.
 */
#include "uikit/propertygrid/PropertyGridCategory.h"

PropertyGridCategory::PropertyGridCategory(const QString& caption, const QString& description)
    : PropertyGridItem(CategoryKind, caption, description)
{
    QFont bold = font(0);
    bold.setBold(true);
    setFont(0, bold);
    refresh();
}

PropertyGridCategory::~PropertyGridCategory() = default;
