/*
 * Keeps a list of texts with numbers, while the chosen entry is held only as the item's text.
 * enumValue finds the number by looking that text up, and setEnum goes the other way and stores
 * the text of a number. The editor is filled with the same texts, so what it returns can be stored
 * directly.
 */
#include "uikit/propertygrid/PropertyGridEnumItem.h"

#include "uikit/propertygrid/PropertyGridChoiceEditor.h"

#include <QComboBox>

PropertyGridEnumItem::PropertyGridEnumItem(const QString& caption, const QString& description)
    : PropertyGridItem(EnumKind, caption, description)
{
}

PropertyGridEnumItem::~PropertyGridEnumItem() = default;

void PropertyGridEnumItem::addConstraint(const QString& text, int number)
{
    m_choices.append({text, number});
    // An item that already has a value keeps it when its first choice is added.
    if (m_choices.size() == 1 && value().isEmpty())
        storeValue(text);
}

int PropertyGridEnumItem::enumValue() const
{
    // The first match wins, so of two choices with the same text only the number of the earlier
    // one is returned.
    for (const Choice& choice : m_choices)
        if (choice.text == value())
            return choice.number;
    return -1;
}

bool PropertyGridEnumItem::setEnum(int number)
{
    for (const Choice& choice : m_choices) {
        if (choice.number == number) {
            storeValue(choice.text);
            return true;
        }
    }
    // An unknown number leaves the current choice untouched.
    return false;
}

PropertyGridEditor* PropertyGridEnumItem::createEditor(QWidget* parent)
{
    QStringList texts;
    for (const Choice& choice : m_choices)
        texts << choice.text;
    return new PropertyGridChoiceEditor(this, texts, parent);
}

void PropertyGridEnumItem::setEditorData(PropertyGridEditor* editor) const
{
    // findText gives -1 for a value that is not in the list, and the box then shows no entry.
    if (auto* choices = qobject_cast<PropertyGridChoiceEditor*>(editor))
        choices->comboBox()->setCurrentIndex(choices->comboBox()->findText(value()));
}

bool PropertyGridEnumItem::takeEditorData(PropertyGridEditor* editor)
{
    auto* choices = qobject_cast<PropertyGridChoiceEditor*>(editor);
    // With no entry selected there is nothing to take, so a value outside the list survives
    // opening and leaving the editor.
    if (!choices || choices->comboBox()->currentIndex() < 0)
        return false;
    const QString text = choices->comboBox()->currentText();
    if (text == value())
        return false;
    storeValue(text);
    return true;
}
