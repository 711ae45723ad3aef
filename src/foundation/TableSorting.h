#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

class CGenericDataRow;

/// Row callbacks of the table's shell sort, the user value being a column
/// index. Compares B's cell against A's value (texts without regard to
/// case); a missing cell of A gives 1, of B -1, of both 0.
int CompareCells(const CGenericDataRow& a, const CGenericDataRow& b, long long column);
/// The negation of CompareCells.
int CompareCellsReversed(const CGenericDataRow& a, const CGenericDataRow& b, long long column);

/// Sorts rows by one column exactly as the shell sort with CompareCells (flag
/// set) or CompareCellsReversed (flag clear) would, equal rows included, but
/// on a compact array of keys so that a large table does not chase every
/// row through memory at each comparison. False, with nothing moved, when
/// the column mixes kinds of values (numbers, dates, texts, others); the
/// caller then sorts the rows themselves.
bool SortRowsByColumnKeys(std::vector<std::unique_ptr<CGenericDataRow>>& rows, int column,
                          bool flag);
/// The order that sort leaves the rows in, the column mixing kinds or not,
/// as row indexes from first to last; no row moves.
std::vector<quint32> RowOrderByColumn(const std::vector<std::unique_ptr<CGenericDataRow>>& rows,
                                      int column, bool flag);
