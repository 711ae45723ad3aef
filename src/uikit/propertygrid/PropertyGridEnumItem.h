#pragma once

#include "uikit/propertygrid/PropertyGridItem.h"

#include <QList>

/// A choice among fixed texts, each with a number; picked from a list.
class PropertyGridEnumItem final : public PropertyGridItem
{
public:
    explicit PropertyGridEnumItem(const QString& caption, const QString& description = QString());
    ~PropertyGridEnumItem() override;

    /// Adds a choice; the first one added is chosen until another is set.
    void addConstraint(const QString& text, int number);
    int constraintCount() const { return int(m_choices.size()); }
    /// The number of the chosen text; -1 when the value is no choice.
    int enumValue() const;
    /// Chooses the text with that number; false when there is none.
    bool setEnum(int number);

    PropertyGridEditor* createEditor(QWidget* parent) override;
    void setEditorData(PropertyGridEditor* editor) const override;
    bool takeEditorData(PropertyGridEditor* editor) override;

private:
    struct Choice
    {
        QString text;
        int number;
    };
    QList<Choice> m_choices;
};
