#pragma once

#include "domaindata/FoldedDomainNames.h"
#include "domaindata/RowHashSlots.h"

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

class CBINDomainManagerData;
class CGenericDataRow;
class OleVariant;

/// A hashed form of the exact search of the "Domain" column: each text has
/// one slot, for the first row holding it, so a name is found without a scan
/// and with the same answer as the scan. The slots keep the texts' hashes,
/// not the texts, which stay in the rows.
///
/// Slots remember the row object and its SID; a row index is found again
/// by the SID search, so the index survives removals and sorts that end in
/// SID order. It is rebuilt when the row count changed behind its back and
/// falls back to the scan when the rows are not in ascending SID order.
class DomainNameIndex final
{
public:
    /// The first row whose "Domain" cell is exactly the text; -1 when none.
    int find(const CBINDomainManagerData& table, const QString& name);
    /// A row was appended at the end of the table.
    void rowAppended(const CBINDomainManagerData& table, int row);
    /// A row is about to be removed.
    void rowRemoving(const CBINDomainManagerData& table, int row);
    /// The rows were reordered (and are back in SID order): entries stay
    /// good unless the first of two equal names may have changed.
    void rowsReordered();
    /// Takes a folded name for the row appended next (see FoldedDomainNames).
    bool claimFolded(const CBINDomainManagerData& table, const QString& folded)
    {
        return m_folded.claim(table, folded);
    }
    /// The names may have changed: both indexes start again.
    void invalidate();

private:
    /// Drops the exact index only.
    void reset();
    struct Slot
    {
        size_t hash = 0;
        const CGenericDataRow* row = nullptr; // nullptr: free
        qint32 sid = 0;
        /// Where the row stood when last found: checked first, so a
        /// lookup in an unchanged table needs no SID search.
        int at = -1;
    };

    /// The row of the slot for `name`; -1 when there is none. `stale` is
    /// set when a slot of the same hash names no row holding the text.
    int findHashed(const CBINDomainManagerData& table, const QString& name, bool& stale);
    void build(const CBINDomainManagerData& table);
    /// Gives the row at `row`, whose name cell is `name` with the hash, a
    /// slot unless an earlier row holds its text.
    void add(const CBINDomainManagerData& table, int row, qint32 sid, const OleVariant& name,
             size_t hash);
    int rowOf(const CBINDomainManagerData& table, Slot& slot) const;
    bool matches(const CBINDomainManagerData& table, int row, const QString& name);
    size_t hashOf(QStringView name) const { return qHash(name, m_seed); }
    /// The hash of a cell's text, the same as that of the text as a QString.
    size_t hashOf(const OleVariant& cell) const;
    /// The "Domain" column, found again only once the headings have changed:
    /// a walk over many names asks for it every time.
    int nameColumn(const CBINDomainManagerData& table);

    RowHashSlots<Slot> m_slots;
    size_t m_seed = QHashSeed::globalSeed();
    /// The row found last. Walks over the list mostly ask for the names in
    /// table order, so that row and the next are tried before the hash;
    /// while no name repeats, a row holding the name is the one sought.
    int m_lastRow = -1;
    int m_rowCount = -1; // -1: not built
    qint32 m_lastSid = 0;
    bool m_repeats = false;
    bool m_scanOnly = false;
    int m_nameColumn = -1;
    quint64 m_nameColumnStamp = 0; ///< 0: not found yet
    FoldedDomainNames m_folded;
};
