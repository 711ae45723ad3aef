#pragma once

class CGenericDataRow;

/// Row callbacks of the sort by top-level label: the text after the last
/// dot of each row's cell (the whole text without a dot), compared without
/// regard to case, B's label against A's. A missing cell sorts first; a B
/// cell that is not a text compares equal.
int CompareTld(const CGenericDataRow& a, const CGenericDataRow& b, long long column);
/// The negation of CompareTld.
int CompareTldReversed(const CGenericDataRow& a, const CGenericDataRow& b, long long column);
