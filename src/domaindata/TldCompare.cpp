/*
 * Orders rows by the text after the last dot of one column's cell, for use as sort callbacks.
 */
#include "domaindata/TldCompare.h"

#include "foundation/CGenericDataRow.h"

#include <QString>

#include <limits>

namespace {

QStringView labelOf(const QString& text)
{
    // Without a dot lastIndexOf gives -1, so the view starts at 0. It points into the text, which
    // must outlive it.
    return QStringView(text).mid(text.lastIndexOf(QLatin1Char('.')) + 1);
}

} // namespace

int CompareTld(const CGenericDataRow& a, const CGenericDataRow& b, long long column)
{
    const bool inRange = column >= 0 && column <= std::numeric_limits<int>::max();
    const CGenericData* cellA = inRange ? a.cellAt(static_cast<int>(column)) : nullptr;
    const CGenericData* cellB = inRange ? b.cellAt(static_cast<int>(column)) : nullptr;
    // Only A missing gives 1, only B missing -1, both missing 0.
    if (!cellA || !cellB)
        return cellB ? 1 : (cellA ? -1 : 0);
    if (cellB->value().vt() != VT_BSTR)
        return 0;
    const QString textA = cellA->value().toText();
    const QString textB = cellB->value().toText();
    // For A "x.com" and B "y.org" this compares "org" with "com" and is positive.
    return labelOf(textB).compare(labelOf(textA), Qt::CaseInsensitive);
}

int CompareTldReversed(const CGenericDataRow& a, const CGenericDataRow& b, long long column)
{
    return -CompareTld(a, b, column);
}
