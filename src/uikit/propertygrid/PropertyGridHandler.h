#pragma once

class PropertyGridItem;
class PropertyGridInplaceEdit;
class PropertyGridInplaceButton;

/// The events a property grid reports to its owner, by code.
enum PropertyGridNotifyCode
{
    GridSortOrderChanged = 1,
    GridSelectionChanged = 2,
    GridValueChanged = 3,
    GridEditChanged = 4,
    GridInplaceButtonDown = 5,
};

/// What travels with a grid event: the item (selection, value), the
/// in-place edit (edit changed) or the in-place button (button pressed).
struct PropertyGridNotice
{
    PropertyGridItem* item = nullptr;
    PropertyGridInplaceEdit* edit = nullptr;
    PropertyGridInplaceButton* button = nullptr;
};

/// The owner of a property grid: every event of the grid arrives at
/// OnGridNotify, which hands it to one of five hooks. Owners override the
/// hooks they need, usually only OnGridValueChanged.
class PropertyGridHandler
{
public:
    virtual ~PropertyGridHandler();

    /// Turns one grid event into a hook call; the result of the button hook
    /// for code 5 (non-zero: the owner handled the press), else 0.
    int OnGridNotify(int code, const PropertyGridNotice& notice);

protected:
    PropertyGridHandler() = default;
    PropertyGridHandler(const PropertyGridHandler&) = default;
    PropertyGridHandler& operator=(const PropertyGridHandler&) = default;

    virtual int OnGridInplaceButtonDown(PropertyGridInplaceButton* button);
    virtual void OnGridSortOrderChanged();
    /// A user's change of the item's value was committed.
    virtual void OnGridValueChanged(PropertyGridItem* item);
    virtual void OnGridSelectionChanged(PropertyGridItem* item);
    /// The text of an in-place edit changed while the user types.
    virtual void OnGridEditChanged(PropertyGridInplaceEdit* edit);
};
