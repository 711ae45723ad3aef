#pragma once

#include "uikit/list/RowRange.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

/// Reads one cell as the list shows it.
using ListCellReader = std::function<QString(int row, int column)>;
/// Told after each row with the rows done so far and the rows in all;
/// returning false stops the run after that row.
using ListRowsProgress = std::function<bool(int done, int total)>;

/// Appends one line per row of `rows` (in the order given) to `out`: the
/// cells of `columns`, in that order, separated by ","; a column of -1 gives
/// an empty field. Every line ends with CR LF. With `quote` each field goes
/// through QuoteCsvField. Returns the number of rows written.
int AppendRowsText(QString& out, const QList<int>& columns, const std::vector<RowRange>& rows,
                   bool quote, const ListCellReader& cell, const ListRowsProgress& progress = {});

/// The text of an exported CSV file: the copy spec, a line feed, then the
/// rows' text with every CR LF turned into a single line feed.
QString CsvFileText(const QString& copySpec, const QString& rowsText);
