/*
 * Builds the details grid from the domain field table and later fills it from typed value lists.
 * PrepareDomainFieldArrays sizes the lists, the caller has them filled from a domain's row, and
 * FillDomainPropertyGrid spreads them over the items. All three walk the same table, and a value
 * finds its field only by counting fields of its type, so the order of the table ties them
 * together. The grid has to be built before it is filled.
 */
#include "views/detail/DomainPropertyGrid.h"

#include "foundation/DateHelpers.h"
#include "platform/RegistryProfile.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridBoolItem.h"
#include "uikit/propertygrid/PropertyGridCategory.h"
#include "uikit/propertygrid/PropertyGridDateItem.h"
#include "uikit/propertygrid/PropertyGridNumberItem.h"
#include "views/DomainFieldTable.h"

#include <QHash>

namespace {

bool isType(const QString& type, const char* name)
{
    return type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Read while the grid is built, so a changed setting shows only after the next build.
QString detailsDateFormat()
{
    return GetProfileInt(QStringLiteral("Settings"),
                         QStringLiteral("Use DD-MM Format For Details Tab"), 0) != 0
               ? QStringLiteral("%d/%m/%Y")
               : QStringLiteral("%m/%d/%Y");
}

// Returns a new item that the caller owns until it joins a group, or null for a type that has no
// item.
PropertyGridItem* makeFieldItem(const DomainField& field, const QString& dateFormat)
{
    if (isType(field.type, "text"))
        return new PropertyGridItem(field.name);
    if (isType(field.type, "date")) {
        // The first date shown is 1 January 1970, which is no usable date.
        auto* item = new PropertyGridDateItem(field.name);
        item->setDateFormat(dateFormat);
        item->setNullText(QStringLiteral("-"));
        return item;
    }
    if (isType(field.type, "bool"))
        return new PropertyGridBoolItem(field.name, false);
    if (isType(field.type, "number"))
        return new PropertyGridNumberItem(field.name, -1);
    return nullptr;
}

} // namespace

bool PrepareDomainFieldArrays(DomainFieldValues& values)
{
    int texts = 0;
    int dates = 0;
    int flags = 0;
    int numbers = 0;
    for (const DomainField& field : DomainFieldTable()) {
        // Each comparison adds 1 or 0, so one pass counts all four types; category entries match
        // none of them.
        texts += isType(field.type, "text");
        dates += isType(field.type, "date");
        flags += isType(field.type, "bool");
        numbers += isType(field.type, "number");
    }
    values.texts.clear();
    values.flags.clear();
    values.textCount = texts;
    values.flagCount = flags;
    // Dates and numbers get one slot per field, so they can be filled by index. Texts and flags
    // start empty and pass their expected number in the separate counts.
    values.dates.assign(size_t(dates), OleDateTime(0.0));
    values.numbers.assign(size_t(numbers), 0);
    return true;
}

int BuildDomainPropertyGrid(CXTPPropertyGridEx& grid)
{
    grid.ResetContent();
    const QString dateFormat = detailsDateFormat();
    // Until the first category there is no group, and the fields met so far are left out.
    PropertyGridItem* group = nullptr;
    bool readOnly = true;
    int added = 0;
    for (const DomainField& field : DomainFieldTable()) {
        if (isType(field.type, "CATEGORY")) {
            // A group is expanded once its fields are in, that is, when the next category entry
            // begins.
            if (group)
                group->expand();
            // Applies to internal categories as well. After an "EDIT" category, an "INTERNAL" one
            // keeps adding to the same visible group, but its fields are read-only.
            readOnly = field.size.compare(QLatin1String("EDIT"), Qt::CaseInsensitive) != 0;
            // An internal category adds its fields to the group before it.
            if (field.size.compare(QLatin1String("INTERNAL"), Qt::CaseInsensitive) != 0)
                group = grid.AddCategory(field.name);
            continue;
        }
        PropertyGridItem* item = makeFieldItem(field, dateFormat);
        // An item without a group has no owner yet and is deleted here; deleting null, for an
        // unknown type, does nothing.
        if (!item || !group) {
            delete item;
            continue;
        }
        item->setReadOnly(readOnly);
        group->AddChildItem(item);
        ++added;
    }
    // No further category follows the last group, so it is expanded here.
    if (group)
        group->expand();
    return added;
}

void FillDomainPropertyGrid(CXTPPropertyGridEx& grid, const DomainFieldValues& values)
{
    // Indexes the items by caption, so that a field finds its item without a search through the
    // grid for each one. Categories are left out because a category may bear the name of a field;
    // of equal captions the first item counts.
    QHash<QString, PropertyGridItem*> items;
    for (PropertyGridItem* item : grid.allItems())
        if (!item->isCategory() && !items.contains(item->caption()))
            items.insert(item->caption(), item);
    // One counter per type, moved on for every field of that type even if the grid has no item for
    // it. With texts A, B and C and no item for B, A takes value 0 and C value 2; skipping the
    // count for B would give C the value of B.
    size_t text = 0;
    size_t date = 0;
    size_t flag = 0;
    size_t number = 0;
    for (const DomainField& field : DomainFieldTable()) {
        PropertyGridItem* item = items.value(field.name);
        if (isType(field.type, "text")) {
            // The size is checked because the text list starts empty and is only as long as what
            // was put into it.
            if (item && text < size_t(values.texts.size()))
                item->setValue(values.texts.at(qsizetype(text)));
            ++text;
        } else if (isType(field.type, "date")) {
            // A missing item stays null through the cast, and an item of another class becomes
            // null, so one test covers both.
            auto* dateItem = dynamic_cast<PropertyGridDateItem*>(item);
            if (dateItem && date < values.dates.size()) {
                const OleDateTime& value = values.dates[date];
                if (IsUsableDate(value))
                    dateItem->setDate(value.toQDateTime());
                else
                    dateItem->setNullDate();
            }
            ++date;
        } else if (isType(field.type, "bool")) {
            auto* boolItem = dynamic_cast<PropertyGridBoolItem*>(item);
            if (boolItem && flag < values.flags.size())
                boolItem->setBool(values.flags[flag] != 0);
            ++flag;
        } else if (isType(field.type, "number")) {
            auto* numberItem = dynamic_cast<PropertyGridNumberItem*>(item);
            if (numberItem && number < values.numbers.size())
                numberItem->setNumber(values.numbers[number]);
            ++number;
        }
    }
}
