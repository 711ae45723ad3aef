#include "domaindata/FoldedDomainNames.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"

#include <utility>

namespace Col = DomainTableColumns;

namespace {

constexpr size_t kMinSlots = 64;

/// Linear probing stays short while at most 7 slots in 10 are taken.
bool overFull(size_t used, size_t slots)
{
    return used * 10 > slots * 7;
}

/// Room for `names` with half the slots free.
size_t slotsFor(size_t names)
{
    size_t slots = kMinSlots;
    while (slots < names * 2)
        slots *= 2;
    return slots;
}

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
    for (size_t i = hash & mask(); m_slots[i].row != nullptr; i = (i + 1) & mask()) {
        if (m_slots[i].hash == hash && foldedText(*m_slots[i].row, column) == folded)
            return false;
    }
    m_claimed = hash;
    return true;
}

void FoldedDomainNames::rowAppended(const CBINDomainManagerData& table, int row)
{
    const std::optional<size_t> claimed = std::exchange(m_claimed, std::nullopt);
    if (m_rowCount < 0)
        return;
    if (row != m_rowCount || row + 1 != table.GetRowCount()) {
        invalidate();
        return;
    }
    const CGenericDataRow& added = table.row(row);
    insert(claimed ? *claimed : hashOf(foldedText(added, table.FindHeading(Col::Domain))), &added);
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
    for (size_t i = hash & mask(); m_slots[i].row != nullptr; i = (i + 1) & mask()) {
        if (m_slots[i].row == doomed) {
            erase(i);
            --m_rowCount;
            return;
        }
    }
    // The name changed behind our back.
    invalidate();
}

void FoldedDomainNames::invalidate()
{
    m_slots = {};
    m_used = 0;
    m_rowCount = -1;
    m_claimed.reset();
}

void FoldedDomainNames::build(const CBINDomainManagerData& table)
{
    invalidate();
    const int count = table.GetRowCount();
    m_slots.resize(slotsFor(static_cast<size_t>(count)));
    const int column = table.FindHeading(Col::Domain);
    for (int row = 0; row < count; ++row) {
        const CGenericDataRow& cells = table.row(row);
        insert(hashOf(foldedText(cells, column)), &cells);
    }
    m_rowCount = count;
}

void FoldedDomainNames::insert(size_t hash, const CGenericDataRow* row)
{
    if (overFull(m_used + 1, m_slots.size()))
        resize(m_slots.size() * 2);
    size_t i = hash & mask();
    while (m_slots[i].row != nullptr)
        i = (i + 1) & mask();
    m_slots[i] = {hash, row};
    ++m_used;
}

void FoldedDomainNames::erase(size_t slot)
{
    // Moves back each later slot of the run that may fill the hole, so no
    // run is ever broken and no slot needs a deleted mark.
    size_t hole = slot;
    for (size_t i = (slot + 1) & mask(); m_slots[i].row != nullptr; i = (i + 1) & mask()) {
        const size_t home = m_slots[i].hash & mask();
        // The slot may move to the hole unless its home lies cyclically
        // after the hole, up to the slot itself.
        const bool homeAfterHole = ((i - home) & mask()) < ((i - hole) & mask());
        if (!homeAfterHole) {
            m_slots[hole] = m_slots[i];
            hole = i;
        }
    }
    m_slots[hole] = {0, nullptr};
    --m_used;
}

void FoldedDomainNames::resize(size_t slots)
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slots));
    const size_t newMask = mask();
    for (const Slot& slot : old) {
        if (slot.row == nullptr)
            continue;
        size_t i = slot.hash & newMask;
        while (m_slots[i].row != nullptr)
            i = (i + 1) & newMask;
        m_slots[i] = slot;
    }
}
