#pragma once

#include <QString>

#include <span>

/// One column heading that the CSV data import accepts, with the field type
/// written for it ("text", "date", or empty for a column that has no field
/// in the domain table).
struct CsvImportHeading
{
    QString name;
    QString type;
};

/// The accepted headings in their order. The first eight are the ones taken
/// while manual edits are disabled; any of the others marks every row of
/// the file as manually edited.
std::span<const CsvImportHeading> CsvImportHeadings();
inline constexpr int kCsvHeadingsWithoutManualEdit = 8;
