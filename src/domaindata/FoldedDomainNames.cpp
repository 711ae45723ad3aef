/*
 * Tells whether a folded name already stands in the table, from hashes kept beside the rows. A
 * caller claims a name, appends its row and then reports it, and the claim passes its hash on to
 * that report. The stored row count ties the slots to the table: when the two disagree, the slots
 * are dropped or built anew.
 */
#include "domaindata/FoldedDomainNames.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"

#include <utility>

namespace Col = DomainTableColumns;

namespace {

QString foldedText(const CGenericDataRow& row, int column)
{
    return row.cellValue(column).toText().toCaseFolded();
}

} // namespace

bool FoldedDomainNames::claim(const CBINDomainManagerData& table, const QString& folded)
{
    if (m_rowCount != table.GetRowCount())
        build(table);
    const size_t hash = hashOf(folded);
    const int column = table.FindHeading(Col::Domain);
    if (m_slots.find(hash,
                     [&](const Slot& slot) { return foldedText(*slot.row, column) == folded; }))
        return false;
    // Set after any build, because building clears the claim.
    m_claimed = hash;
    return true;
}

void FoldedDomainNames::rowAppended(const CBINDomainManagerData& table, int row)
{
    // Taken even when nothing is built, so that a claim cannot pass to a later row.
    const std::optional<size_t> claimed = std::exchange(m_claimed, std::nullopt);
    if (m_rowCount < 0)
        return;
    // With 5 rows counted, only row 5 of a table now holding 6 fits.
    if (row != m_rowCount || row + 1 != table.GetRowCount()) {
        invalidate();
        return;
    }
    const CGenericDataRow& added = table.row(row);
    m_slots.insert(
        {claimed ? *claimed : hashOf(foldedText(added, table.FindHeading(Col::Domain))), &added});
    ++m_rowCount;
}

void FoldedDomainNames::rowRemoving(const CBINDomainManagerData& table, int row)
{
    if (m_rowCount < 0)
        return;
    if (m_rowCount != table.GetRowCount()) {
        invalidate();
        return;
    }
    const CGenericDataRow* doomed = &table.row(row);
    const size_t hash = hashOf(foldedText(*doomed, table.FindHeading(Col::Domain)));
    // Matched by row object, since several rows may hold the same name.
    if (Slot* slot = m_slots.find(hash, [doomed](const Slot& s) { return s.row == doomed; })) {
        m_slots.erase(slot);
        --m_rowCount;
        return;
    }
    // The name changed behind our back.
    invalidate();
}

void FoldedDomainNames::invalidate()
{
    m_slots.clear();
    m_rowCount = -1;
    m_claimed.reset();
}

void FoldedDomainNames::build(const CBINDomainManagerData& table)
{
    invalidate();
    const int count = table.GetRowCount();
    m_slots.prepare(static_cast<size_t>(count));
    const int column = table.FindHeading(Col::Domain);
    for (int row = 0; row < count; ++row) {
        const CGenericDataRow& cells = table.row(row);
        m_slots.insert({hashOf(foldedText(cells, column)), &cells});
    }
    m_rowCount = count;
}
