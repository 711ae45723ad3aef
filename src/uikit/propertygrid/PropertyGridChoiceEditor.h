#pragma once

#include "uikit/propertygrid/PropertyGridEditor.h"

class QComboBox;

/// The in-place list of a choice item; picking an entry commits it.
class PropertyGridChoiceEditor final : public PropertyGridEditor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyGridChoiceEditor)

public:
    PropertyGridChoiceEditor(PropertyGridItem* item, const QStringList& choices, QWidget* parent);
    ~PropertyGridChoiceEditor() override;

    QComboBox* comboBox() const { return m_combo; }

private:
    QComboBox* m_combo;
};
