/*
 * Routes grid events to virtual hooks whose base versions do nothing, so an owner overrides just
 * what it wants to hear about. OnGridNotify checks the pointer an event needs before the call, and
 * a missing one drops the event with result 0.
 */
#include "uikit/propertygrid/PropertyGridHandler.h"

#include "uikit/propertygrid/PropertyGridInplaceEdit.h"

PropertyGridHandler::~PropertyGridHandler() = default;

int PropertyGridHandler::OnGridNotify(int code, const PropertyGridNotice& notice)
{
    switch (code) {
    case GridSortOrderChanged:
        OnGridSortOrderChanged();
        return 0;
    case GridSelectionChanged:
        if (notice.item)
            OnGridSelectionChanged(notice.item);
        return 0;
    case GridValueChanged:
        if (notice.item)
            OnGridValueChanged(notice.item);
        return 0;
    case GridEditChanged:
        if (notice.edit && notice.edit->item())
            OnGridEditChanged(notice.edit);
        return 0;
    case GridInplaceButtonDown:
        return notice.button ? OnGridInplaceButtonDown(notice.button) : 0;
    default:
        return 0;
    }
}

// Zero means not handled, which leaves the press to the item's own default action.
int PropertyGridHandler::OnGridInplaceButtonDown(PropertyGridInplaceButton*)
{
    return 0;
}

void PropertyGridHandler::OnGridSortOrderChanged() {}

void PropertyGridHandler::OnGridValueChanged(PropertyGridItem*) {}

void PropertyGridHandler::OnGridSelectionChanged(PropertyGridItem*) {}

void PropertyGridHandler::OnGridEditChanged(PropertyGridInplaceEdit*) {}
