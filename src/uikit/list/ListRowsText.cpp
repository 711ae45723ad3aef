/*
 * Turns ranges of list rows into comma-separated lines, reading each cell through a callback, and
 * puts together the text of an export file from them.
 */
#include "uikit/list/ListRowsText.h"

#include "foundation/CsvTextFunctions.h"

int AppendRowsText(QString& out, const QList<int>& columns, const std::vector<RowRange>& rows,
                   bool quote, const ListCellReader& cell, const ListRowsProgress& progress)
{
    // Range ends are inclusive, hence the + 1; the sum is needed up front for the progress calls.
    int total = 0;
    for (const RowRange& range : rows)
        total += range.last - range.first + 1;
    int done = 0;
    QString field;
    for (const RowRange& range : rows) {
        for (int row = range.first; row <= range.last; ++row) {
            for (qsizetype i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    out += QLatin1Char(',');
                field = columns[i] >= 0 ? cell(row, columns[i]) : QString();
                if (quote)
                    QuoteCsvField(field);
                out += field;
            }
            out += QLatin1String("\r\n");
            ++done;
            // The row just written is complete, so a stopped run leaves whole lines in out.
            if (progress && !progress(done, total))
                return done;
        }
    }
    return done;
}

QString CsvFileText(const QString& copySpec, const QString& rowsText)
{
    QString text;
    text.reserve(copySpec.size() + 1 + rowsText.size());
    text += copySpec;
    text += QLatin1Char('\n');
    text += rowsText;
    // The replacement covers the whole text, including line ends inside a cell.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}
