#pragma once

#include <QToolButton>

class PropertyGridItem;

/// The "..." button beside the value of a grid item whose value is picked
/// in a dialog (a colour, a font).
class PropertyGridInplaceButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyGridInplaceButton)

public:
    PropertyGridInplaceButton(PropertyGridItem* item, QWidget* parent);
    ~PropertyGridInplaceButton() override;

    PropertyGridItem* item() const { return m_item; }

private:
    PropertyGridItem* m_item;
};
