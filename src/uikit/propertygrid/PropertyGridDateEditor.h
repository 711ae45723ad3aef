#pragma once

#include "uikit/propertygrid/PropertyGridEditor.h"

class QDateEdit;

/// The in-place editor of a date item, with a calendar to pick from.
class PropertyGridDateEditor final : public PropertyGridEditor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PropertyGridDateEditor)

public:
    PropertyGridDateEditor(PropertyGridItem* item, const QString& qtFormat, QWidget* parent);
    ~PropertyGridDateEditor() override;

    QDateEdit* dateEdit() const { return m_edit; }

private:
    QDateEdit* m_edit;
};
