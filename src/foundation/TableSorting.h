#pragma once

class CGenericDataRow;

/// Row callbacks of the table's shell sort, the user value being a column
/// index. Compares B's cell against A's value (texts without regard to
/// case); a missing cell of A gives 1, of B -1, of both 0.
int CompareCells(const CGenericDataRow& a, const CGenericDataRow& b, long long column);
/// The negation of CompareCells.
int CompareCellsReversed(const CGenericDataRow& a, const CGenericDataRow& b, long long column);
