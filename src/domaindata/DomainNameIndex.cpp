#include "domaindata/DomainNameIndex.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"

namespace Col = DomainTableColumns;

int DomainNameIndex::find(const CBINDomainManagerData& table, const QString& name)
{
    if (!m_scanOnly && m_rowCount != table.GetRowCount())
        build(table);
    if (m_scanOnly)
        return table.FindRowByString(Col::Domain, name);
    if (!m_repeats && m_lastRow >= 0) {
        // The same name again, or the next row's.
        for (const int row : {m_lastRow, m_lastRow + 1}) {
            if (row < m_rowCount && matches(table, row, name))
                return m_lastRow = row;
        }
    }
    const int row = findHashed(table, name);
    m_lastRow = row;
    return row;
}

int DomainNameIndex::findHashed(const CBINDomainManagerData& table, const QString& name)
{
    const auto it = m_rows.find(name);
    if (it == m_rows.end())
        return -1;
    const int row = rowOf(table, it->second);
    if (row >= 0 && matches(table, row, name))
        return row;
    // Something changed the rows without telling: start again once.
    m_folded.invalidate();
    build(table);
    if (m_scanOnly)
        return table.FindRowByString(Col::Domain, name);
    const auto again = m_rows.find(name);
    return again == m_rows.end() ? -1 : rowOf(table, again->second);
}

void DomainNameIndex::rowAppended(const CBINDomainManagerData& table, int row)
{
    m_folded.rowAppended(table, row);
    if (m_rowCount < 0 || m_scanOnly)
        return;
    const OleVariant& sid = table.GetValueAt(row, table.FindHeading(Col::SID));
    if (row != m_rowCount || sid.vt() != VT_I4 || (row > 0 && sid.intValue() <= m_lastSid)) {
        reset();
        return;
    }
    const OleVariant& name = table.GetValueAt(row, table.FindHeading(Col::Domain));
    if (name.vt() == VT_BSTR &&
        !m_rows.try_emplace(name.textValue(), Entry{&table.row(row), sid.intValue(), row}).second)
        m_repeats = true;
    m_lastSid = sid.intValue();
    ++m_rowCount;
}

void DomainNameIndex::rowRemoving(const CBINDomainManagerData& table, int row)
{
    m_folded.rowRemoving(table, row);
    if (m_rowCount < 0 || m_scanOnly)
        return;
    const OleVariant& name = table.GetValueAt(row, table.FindHeading(Col::Domain));
    if (name.vt() == VT_BSTR) {
        const auto it = m_rows.find(name.textValue());
        if (it != m_rows.end() && it->second.row == &table.row(row)) {
            // A later row with the same text would become the first one.
            if (m_repeats) {
                reset();
                return;
            }
            m_rows.erase(it);
        }
    }
    --m_rowCount;
}

void DomainNameIndex::rowsReordered()
{
    // The folded names do not depend on the order.
    if (m_repeats || m_scanOnly)
        reset();
}

void DomainNameIndex::invalidate()
{
    reset();
    m_folded.invalidate();
}

void DomainNameIndex::reset()
{
    m_lastRow = -1;
    m_rows.clear();
    m_rowCount = -1;
    m_repeats = false;
    m_scanOnly = false;
}

void DomainNameIndex::build(const CBINDomainManagerData& table)
{
    reset();
    const int sidColumn = table.FindHeading(Col::SID);
    const int nameColumn = table.FindHeading(Col::Domain);
    const int count = table.GetRowCount();
    m_rows.reserve(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        const OleVariant& sid = table.GetValueAt(row, sidColumn);
        // Rows are found again by the SID search, which needs them in
        // ascending SID order.
        if (sid.vt() != VT_I4 || (row > 0 && sid.intValue() <= m_lastSid)) {
            reset();
            m_scanOnly = true;
            return;
        }
        m_lastSid = sid.intValue();
        const OleVariant& name = table.GetValueAt(row, nameColumn);
        if (name.vt() == VT_BSTR &&
            !m_rows.try_emplace(name.textValue(), Entry{&table.row(row), m_lastSid, row}).second)
            m_repeats = true;
    }
    m_rowCount = count;
}

int DomainNameIndex::rowOf(const CBINDomainManagerData& table, const Entry& entry) const
{
    if (entry.at >= 0 && entry.at < table.GetRowCount() && &table.row(entry.at) == entry.row)
        return entry.at;
    const int row = table.FindRowBySid(static_cast<quint32>(entry.sid));
    if (row < 0 || &table.row(row) != entry.row)
        return -1;
    entry.at = row;
    return row;
}

int DomainNameIndex::nameColumn(const CBINDomainManagerData& table)
{
    const quint64 stamp = table.headings().stamp();
    if (stamp != m_nameColumnStamp) {
        m_nameColumn = table.FindHeading(Col::Domain);
        m_nameColumnStamp = stamp;
    }
    return m_nameColumn;
}

bool DomainNameIndex::matches(const CBINDomainManagerData& table, int row, const QString& name)
{
    const OleVariant& cell = table.GetValueAt(row, nameColumn(table));
    if (cell.vt() != VT_BSTR)
        return false;
    // A name kept at one byte a character is compared where it lies.
    const QLatin1StringView latin1 = cell.latin1View();
    return latin1.isNull() ? cell.textValue() == name : name == latin1;
}
