#include "domaindata/FoldedDomainNames.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"

#include <utility>

namespace Col = DomainTableColumns;

namespace {

QString foldedName(const CBINDomainManagerData& table, int row)
{
    return table.GetStringAt(row, table.FindHeading(Col::Domain)).toCaseFolded();
}

} // namespace

bool FoldedDomainNames::claim(const CBINDomainManagerData& table, const QString& folded)
{
    if (m_rowCount != table.GetRowCount())
        build(table);
    if (!m_rows.try_emplace(folded, 1).second)
        return false;
    m_claimed = true;
    return true;
}

void FoldedDomainNames::rowAppended(const CBINDomainManagerData& table, int row)
{
    const bool claimed = std::exchange(m_claimed, false);
    if (m_rowCount < 0)
        return;
    if (row != m_rowCount) {
        invalidate();
        return;
    }
    if (!claimed)
        ++m_rows[foldedName(table, row)];
    ++m_rowCount;
}

void FoldedDomainNames::rowRemoving(const CBINDomainManagerData& table, int row)
{
    if (m_rowCount < 0)
        return;
    const auto it = m_rows.find(foldedName(table, row));
    if (it == m_rows.end()) {
        invalidate();
        return;
    }
    if (--it->second == 0)
        m_rows.erase(it);
    --m_rowCount;
}

void FoldedDomainNames::invalidate()
{
    m_rows.clear();
    m_rowCount = -1;
    m_claimed = false;
}

void FoldedDomainNames::build(const CBINDomainManagerData& table)
{
    invalidate();
    const int count = table.GetRowCount();
    // Room for half as many again, so the next imports grow the table
    // without rehashing every name.
    m_rows.reserve(static_cast<size_t>(count) + static_cast<size_t>(count) / 2);
    const int column = table.FindHeading(Col::Domain);
    for (int row = 0; row < count; ++row)
        ++m_rows[table.GetStringAt(row, column).toCaseFolded()];
    m_rowCount = count;
}
