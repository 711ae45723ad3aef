#include "foundation/TableSorting.h"

#include "foundation/CGenericDataRow.h"

#include <limits>

namespace {

const CGenericData* cellOf(const CGenericDataRow& row, long long column)
{
    if (column < 0 || column > std::numeric_limits<int>::max())
        return nullptr;
    return row.cellAt(static_cast<int>(column));
}

} // namespace

int CompareCells(const CGenericDataRow& a, const CGenericDataRow& b, long long column)
{
    const CGenericData* cellA = cellOf(a, column);
    const CGenericData* cellB = cellOf(b, column);
    if (cellA && cellB)
        return cellB->Compare(cellA->value(), false);
    if (cellB)
        return 1;
    if (cellA)
        return -1;
    return 0;
}

int CompareCellsReversed(const CGenericDataRow& a, const CGenericDataRow& b, long long column)
{
    return -CompareCells(a, b, column);
}
