/*
 * Turns table columns into flat vectors, kept by column number in three maps that share one pair
 * of table stamps. Each accessor first compares those stamps, which empties all three maps after a
 * change, and then fills the requested column if its length does not match the row count. The
 * returned references point into the maps, so a clear ends them.
 */
#include "foundation/ColumnCopies.h"

#include "foundation/CGenericTableData.h"

namespace {

/// The copy of the column kept in `copies`, made anew from `valueOf` (a
/// row's value) when it no longer has a value for every row.
template <typename T, typename ValueOf>
const std::vector<T>& keptCopy(std::unordered_map<int, std::vector<T>>& copies,
                               const CGenericTableData& table, int column, ValueOf valueOf)
{
    const auto rows = static_cast<size_t>(table.GetRowCount());
    std::vector<T>& copy = copies[column];
    if (copy.size() != rows) {
        copy.resize(rows);
        for (size_t row = 0; row < rows; ++row)
            copy[row] = valueOf(static_cast<int>(row));
    }
    return copy;
}

} // namespace

const std::vector<quint8>& ColumnCopies::flags(const CGenericTableData& table, int column)
{
    dropStale(table);
    return keptCopy(m_flags, table, column, [&](int row) {
        return quint8(table.GetValueAt(row, column).byteValue() != 0);
    });
}

const ColumnCopies::Numbers& ColumnCopies::numbers(const CGenericTableData& table, int column)
{
    dropStale(table);
    const auto rows = static_cast<size_t>(table.GetRowCount());
    Numbers& copy = m_numbers[column];
    if (!copy.values || copy.values->size() != rows || rows == 0) {
        auto values = std::make_shared<std::vector<quint32>>(rows);
        copy.strictlyAscending = true;
        qint32 last = 0;
        for (size_t row = 0; row < rows; ++row) {
            const OleVariant& value = table.GetValueAt(static_cast<int>(row), column);
            const qint32 number = value.intValue();
            (*values)[row] = static_cast<quint32>(number);
            // Row 0 has no predecessor, so only its type counts; the numbers 3, 5, 5 clear the
            // flag at the third row.
            if (value.vt() != VT_I4 || (row > 0 && number <= last))
                copy.strictlyAscending = false;
            last = number;
        }
        // A new vector replaces the pointer instead of the old one being refilled, so an earlier
        // holder keeps its data unchanged.
        copy.values = std::move(values);
    }
    return copy;
}

const std::vector<char16_t>& ColumnCopies::firstChars(const CGenericTableData& table, int column)
{
    dropStale(table);
    return keptCopy(m_firstChars, table, column, [&](int row) {
        const QString text = table.GetStringAt(row, column);
        return text.isEmpty() ? u'\0' : text.front().unicode();
    });
}

void ColumnCopies::clear()
{
    m_flags.clear();
    m_numbers.clear();
    m_firstChars.clear();
}

void ColumnCopies::dropStale(const CGenericTableData& table)
{
    if (table.itemsStamp() == m_itemsStamp && table.headings().stamp() == m_headingsStamp)
        return;
    // This empties the maps but leaves the stamps alone, so the new ones must be recorded
    // afterwards.
    clear();
    m_itemsStamp = table.itemsStamp();
    m_headingsStamp = table.headings().stamp();
}
