/*
 * Finds the row of a domain name through hashed slots that hold the row's address, its SID and the
 * row number it was last seen at. A lookup builds the slots when the known row count differs from
 * the table's, tries the last hit and the row after it, and then searches by hash. Appended and
 * removed rows are followed one at a time; where that cannot work the index is reset and the next
 * lookup builds it again. A table whose SIDs do not ascend is searched through the table itself
 * instead.
 */
#include "domaindata/DomainNameIndex.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"

#include <algorithm>
#include <array>

namespace Col = DomainTableColumns;

namespace {

/// Longer than any domain name.
constexpr qsizetype kWidenedUnits = 256;

} // namespace

int DomainNameIndex::find(const CBINDomainManagerData& table, const QString& name)
{
    // After a reset the known count is -1, which no table has, so this also covers an index not
    // yet built.
    if (!m_scanOnly && m_rowCount != table.GetRowCount())
        build(table);
    if (m_scanOnly)
        return table.FindRowByString(Col::Domain, name);
    // Skipped when names repeat, because the next row could match although an earlier row has the
    // same name.
    if (!m_repeats && m_lastRow >= 0) {
        // The same name again, or the next row's.
        for (const int row : {m_lastRow, m_lastRow + 1}) {
            if (row < m_rowCount && matches(table, row, name))
                return m_lastRow = row;
        }
    }
    bool stale = false;
    int row = findHashed(table, name, stale);
    if (row < 0 && stale) {
        // Something changed the rows without telling: start again once.
        m_folded.invalidate();
        build(table);
        if (m_scanOnly)
            return table.FindRowByString(Col::Domain, name);
        row = findHashed(table, name, stale);
    }
    m_lastRow = row;
    return row;
}

// A slot that fails the test sets stale: its row is gone, its text has changed, or it is another
// name with the same hash. The caller heeds this only when nothing was found.
int DomainNameIndex::findHashed(const CBINDomainManagerData& table, const QString& name,
                                bool& stale)
{
    int found = -1;
    m_slots.find(hashOf(QStringView(name)), [&](Slot& slot) {
        const int row = rowOf(table, slot);
        if (row >= 0 && matches(table, row, name)) {
            found = row;
            return true;
        }
        stale = true;
        return false;
    });
    return found;
}

void DomainNameIndex::rowAppended(const CBINDomainManagerData& table, int row)
{
    m_folded.rowAppended(table, row);
    if (m_rowCount < 0 || m_scanOnly)
        return;
    const OleVariant& sid = table.GetValueAt(row, table.FindHeading(Col::SID));
    // Only a row at the end with a higher SID than all before it keeps the order that the SID
    // search needs.
    if (row != m_rowCount || sid.vt() != VT_I4 || (row > 0 && sid.intValue() <= m_lastSid)) {
        reset();
        return;
    }
    const OleVariant& name = table.GetValueAt(row, nameColumn(table));
    if (name.vt() == VT_BSTR)
        add(table, row, sid.intValue(), name, hashOf(name));
    m_lastSid = sid.intValue();
    ++m_rowCount;
}

// Must run while the row is still in the table, since its name and address are read here.
void DomainNameIndex::rowRemoving(const CBINDomainManagerData& table, int row)
{
    m_folded.rowRemoving(table, row);
    if (m_rowCount < 0 || m_scanOnly)
        return;
    const OleVariant& name = table.GetValueAt(row, nameColumn(table));
    const CGenericDataRow* doomed = &table.row(row);
    if (name.vt() == VT_BSTR) {
        // Sought by address and not by text, because a repeated name has its slot under the first
        // row. A later repeat has none, and its removal only lowers the count.
        if (Slot* slot =
                m_slots.find(hashOf(name), [doomed](const Slot& s) { return s.row == doomed; })) {
            // A later row with the same text would become the first one.
            if (m_repeats) {
                reset();
                return;
            }
            m_slots.erase(slot);
        }
    }
    // Row numbers kept in the slots may now be too high; rowOf checks them before use. The last
    // SID remains a valid lower bound for appended rows.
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
    m_slots.clear();
    m_rowCount = -1;
    m_repeats = false;
    m_scanOnly = false;
}

void DomainNameIndex::build(const CBINDomainManagerData& table)
{
    reset();
    const int sidColumn = table.FindHeading(Col::SID);
    const int column = nameColumn(table);
    const int count = table.GetRowCount();
    m_slots.prepare(static_cast<size_t>(count));
    // The hashes of a batch of rows are worked out first and their slots
    // fetched, so that the inserts after them seldom wait on memory.
    constexpr int kBatch = 16;
    struct Named
    {
        qint32 sid;
        const OleVariant* name; // nullptr: no text to index
        size_t hash;
    };
    std::array<Named, kBatch> batch;
    for (int first = 0; first < count; first += kBatch) {
        const int end = std::min(count, first + kBatch);
        for (int row = first; row < end; ++row) {
            const OleVariant& sid = table.GetValueAt(row, sidColumn);
            // Rows are found again by the SID search, which needs them in
            // ascending SID order.
            if (sid.vt() != VT_I4 || (row > 0 && sid.intValue() <= m_lastSid)) {
                reset();
                // Set after the reset, which clears it along with the slots filled so far.
                m_scanOnly = true;
                return;
            }
            m_lastSid = sid.intValue();
            const OleVariant& name = table.GetValueAt(row, column);
            const bool text = name.vt() == VT_BSTR;
            Named& named = batch[size_t(row - first)];
            named = {m_lastSid, text ? &name : nullptr, text ? hashOf(name) : 0};
            if (text)
                m_slots.prefetch(named.hash);
        }
        for (int row = first; row < end; ++row) {
            const Named& named = batch[size_t(row - first)];
            if (named.name)
                add(table, row, named.sid, *named.name, named.hash);
        }
    }
    m_rowCount = count;
}

// The first row added keeps the slot of a name, so lookups give the first of several equal names.
void DomainNameIndex::add(const CBINDomainManagerData& table, int row, qint32 sid,
                          const OleVariant& name, size_t hash)
{
    const int column = nameColumn(table);
    const auto sameText = [&](const Slot& slot) { return slot.row->cellValue(column) == name; };
    if (m_slots.find(hash, sameText))
        m_repeats = true;
    else
        m_slots.insert({hash, &table.row(row), sid, row});
}

int DomainNameIndex::rowOf(const CBINDomainManagerData& table, Slot& slot) const
{
    // The remembered number is only a hint, confirmed by the row's address. If it fails, the SID
    // leads to the row and the hint is renewed.
    if (slot.at >= 0 && slot.at < table.GetRowCount() && &table.row(slot.at) == slot.row)
        return slot.at;
    const int row = table.FindRowBySid(static_cast<quint32>(slot.sid));
    if (row < 0 || &table.row(row) != slot.row)
        return -1;
    slot.at = row;
    return row;
}

// Both ways hash UTF-16 units, so a name gives the same hash however its cell stores it and also
// when it comes as a QString.
size_t DomainNameIndex::hashOf(const OleVariant& cell) const
{
    const QLatin1StringView latin1 = cell.latin1View();
    if (latin1.isNull() || latin1.size() > kWidenedUnits)
        return hashOf(QStringView(cell.textValue()));
    // A name kept at one byte a character is widened on the stack, not in a
    // new string.
    char16_t units[kWidenedUnits];
    for (qsizetype i = 0; i < latin1.size(); ++i)
        units[i] = latin1[i].unicode();
    return hashOf(QStringView(units, latin1.size()));
}

int DomainNameIndex::nameColumn(const CBINDomainManagerData& table)
{
    const quint64 stamp = table.headings().stamp();
    // The heading is searched for again only when the stamp of the headings has changed.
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
