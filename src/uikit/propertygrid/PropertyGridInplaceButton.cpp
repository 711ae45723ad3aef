/*
 * Sets up a flat "..." tool button that remembers, without owning, the item it was made for.
 */
#include "uikit/propertygrid/PropertyGridInplaceButton.h"

PropertyGridInplaceButton::PropertyGridInplaceButton(PropertyGridItem* item, QWidget* parent)
    : QToolButton(parent), m_item(item)
{
    setText(QStringLiteral("..."));
    setAutoRaise(true);
}

PropertyGridInplaceButton::~PropertyGridInplaceButton() = default;
