#pragma once

#include "uikit/propertygrid/PropertyGridEditor.h"
#include "uikit/propertygrid/PropertyGridInplaceButton.h"

#include <QVariant>

class QLabel;

/// The in-place editor of an item whose value is picked in a dialog: the
/// value's text and a "..." button. The pick is held here until committed.
class PropertyGridButtonEditor final : public PropertyGridEditor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyGridButtonEditor)

public:
    PropertyGridButtonEditor(PropertyGridItem* item, QWidget* parent);
    ~PropertyGridButtonEditor() override;

    PropertyGridInplaceButton* button() const { return m_button; }
    const QVariant& pick() const { return m_pick; }
    void setPick(const QVariant& pick, const QString& text);

Q_SIGNALS:
    void buttonPressed(PropertyGridInplaceButton* button);

private:
    QLabel* m_text;
    PropertyGridInplaceButton* m_button;
    QVariant m_pick;
};
