/*
 * Fills a list widget with one unchecked, checkable item for each text of ItemTexts and gives
 * access to the check marks by row, so a row number is an index into that list.
 */
#include "views/lookups/LookupKindCheckList.h"

LookupKindCheckList::LookupKindCheckList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("kindList"));
    for (const QString& text : ItemTexts()) {
        auto* item = new QListWidgetItem(text, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList LookupKindCheckList::ItemTexts()
{
    return {QStringLiteral("Domain Whois"), QStringLiteral("DNS")};
}

bool LookupKindCheckList::isItemChecked(int row) const
{
    // A row out of range gives a null item, which counts as unchecked here and is ignored by
    // setItemChecked.
    const QListWidgetItem* it = item(row);
    return it && it->checkState() == Qt::Checked;
}

void LookupKindCheckList::setItemChecked(int row, bool checked)
{
    if (QListWidgetItem* it = item(row))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void LookupKindCheckList::setAllChecked(bool checked)
{
    for (int row = 0; row < count(); ++row)
        setItemChecked(row, checked);
}
