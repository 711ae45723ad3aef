#pragma once

#include "platform/OleDateTime.h"

#include <QStringList>

#include <vector>

class CXTPPropertyGridEx;

/// The values of one domain for the details grid, one list per field type
/// in the order of the domain field table.
struct DomainFieldValues
{
    QStringList texts;
    std::vector<OleDateTime> dates;
    std::vector<qint32> numbers;
    std::vector<quint8> flags;
    int textCount = 0;
    int flagCount = 0;
};

/// Sizes the value lists for the fields of the domain field table (dates
/// 0, numbers 0); false when they cannot be made.
bool PrepareDomainFieldArrays(DomainFieldValues& values);

/// Rebuilds the grid from the domain field table: a group per category
/// (read-only unless the category is editable) with an empty item per
/// field. The number of field items added.
int BuildDomainPropertyGrid(CXTPPropertyGridEx& grid);

/// Puts the values into the grid's field items; dates that are not usable
/// show as "-".
void FillDomainPropertyGrid(CXTPPropertyGridEx& grid, const DomainFieldValues& values);
