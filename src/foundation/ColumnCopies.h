#pragma once

#include <QtGlobal>

#include <memory>
#include <unordered_map>
#include <vector>

class CGenericTableData;

/// Compact copies of single columns of a table, each made by one pass over
/// the rows and kept until the rows or the headings change. A walk over a
/// large table that needs one or two values of each row reads them here:
/// following every row through memory to its cells is most of such a walk's
/// time once the table no longer fits the processor's cache.
class ColumnCopies final
{
public:
    /// Whether each row's cell in the column is a non-zero byte value, one
    /// byte a row; a missing cell or column is zero.
    const std::vector<quint8>& flags(const CGenericTableData& table, int column);

    /// The 32-bit number of each row's cell in the column.
    struct Numbers
    {
        /// Never changed once made: a holder may keep it past the copy.
        std::shared_ptr<const std::vector<quint32>> values;
        /// Every cell is a 32-bit integer above the one of the row before.
        bool strictlyAscending = false;
    };
    const Numbers& numbers(const CGenericTableData& table, int column);

    /// The first character (UTF-16 unit) of each row's cell as text; 0 for
    /// an empty text.
    const std::vector<char16_t>& firstChars(const CGenericTableData& table, int column);

    /// Drops every copy.
    void clear();

private:
    /// Drops the copies once the table has changed since they were made.
    void dropStale(const CGenericTableData& table);

    quint64 m_itemsStamp = 0;
    quint64 m_headingsStamp = 0;
    std::unordered_map<int, std::vector<quint8>> m_flags;
    std::unordered_map<int, Numbers> m_numbers;
    std::unordered_map<int, std::vector<char16_t>> m_firstChars;
};
