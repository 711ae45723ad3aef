/*
 * Holds an integer row whose changes after construction go through setNumber, which applies the
 * range and then rewrites the text. Text from setValue and numbers from the editor take that same
 * path, so the number and the shown text agree. A minimum and maximum that are both 0 stand for no
 * range, and this also decides which form of editor is built.
 */
#include "uikit/propertygrid/PropertyGridNumberItem.h"

#include "uikit/propertygrid/PropertyGridNumberEditor.h"

#include <limits>

PropertyGridNumberItem::PropertyGridNumberItem(const QString& caption, int number,
                                               const QString& description)
    : PropertyGridItem(NumberKind, caption, description), m_number(number)
{
    storeValue(QString::number(number));
}

PropertyGridNumberItem::~PropertyGridNumberItem() = default;

void PropertyGridNumberItem::setNumber(int number)
{
    if (hasRange())
        number = std::clamp(number, m_minimum, m_maximum);
    m_number = number;
    storeValue(QString::number(number));
}

// Swapped bounds are put in order: setRange(10, 1) limits to 1..10, and a current 50 becomes 10.
// Both bounds must be stored before setNumber clamps against them.
void PropertyGridNumberItem::setRange(int minimum, int maximum)
{
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
    setNumber(m_number);
}

void PropertyGridNumberItem::setValue(const QString& value)
{
    const QString text = value.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')))
        ++end;
    // Twelve characters are more than an int needs and still fit a qint64, so "99999999999" is
    // read whole and clamped to 2147483647, while "12 px" stops at 12.
    while (end < text.size() && text[end].isDigit() && end < 12)
        ++end;
    bool ok = false;
    const qint64 number = text.left(end).toLongLong(&ok);
    setNumber(ok ? int(std::clamp<qint64>(number, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()))
                 : 0);
}

PropertyGridEditor* PropertyGridNumberItem::createEditor(QWidget* parent)
{
    if (hasRange())
        return new PropertyGridNumberEditor(this, m_minimum, m_maximum, true, parent);
    return new PropertyGridNumberEditor(this, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max(), false, parent);
}

void PropertyGridNumberItem::setEditorData(PropertyGridEditor* editor) const
{
    if (auto* numberEditor = qobject_cast<PropertyGridNumberEditor*>(editor))
        numberEditor->setNumber(m_number);
}

bool PropertyGridNumberItem::takeEditorData(PropertyGridEditor* editor)
{
    auto* numberEditor = qobject_cast<PropertyGridNumberEditor*>(editor);
    if (!numberEditor || numberEditor->number() == m_number)
        return false;
    setNumber(numberEditor->number());
    return true;
}
