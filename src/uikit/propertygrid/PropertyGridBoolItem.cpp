/*
 * Keeps a two-state value in m_checked and mirrors it in the check box of column 1: decorate
 * writes the box, and takeCheckState reads it back after the user's click.
 */
#include "uikit/propertygrid/PropertyGridBoolItem.h"

PropertyGridBoolItem::PropertyGridBoolItem(const QString& caption, bool checked,
                                           const QString& description)
    : PropertyGridItem(BoolKind, caption, description), m_checked(checked)
{
    refresh();
}

PropertyGridBoolItem::~PropertyGridBoolItem() = default;

void PropertyGridBoolItem::setBool(bool checked)
{
    m_checked = checked;
    refresh();
}

QString PropertyGridBoolItem::value() const
{
    return m_checked ? QStringLiteral("True") : QStringLiteral("False");
}

void PropertyGridBoolItem::setValue(const QString& value)
{
    const QString text = value.trimmed();
    setBool(text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            text == QLatin1String("1") ||
            text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0);
}

bool PropertyGridBoolItem::takeCheckState()
{
    const bool checked = checkState(1) == Qt::Checked;
    // A read-only row or a box that agrees with m_checked takes nothing, so the caller sees true
    // only for a real change of value.
    if (isReadOnly() || checked == m_checked) {
        refresh();
        return false;
    }
    m_checked = checked;
    return true;
}

void PropertyGridBoolItem::decorate()
{
    setCheckState(1, m_checked ? Qt::Checked : Qt::Unchecked);
    Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without this flag Qt still draws the box but ignores clicks on it.
    if (!isReadOnly())
        itemFlags |= Qt::ItemIsUserCheckable;
    setFlags(itemFlags);
}
