#pragma once

#include "domaindata/FoldedDomainNames.h"

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <unordered_map>

class CBINDomainManagerData;
class CGenericDataRow;

/// A hashed form of the exact search of the "Domain" column: each text maps
/// to the first row holding it, so a name is found without a scan and with
/// the same answer as the scan.
///
/// Entries remember the row object and its SID; a row index is found again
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
    struct Entry
    {
        const CGenericDataRow* row;
        qint32 sid;
        /// Where the row stood when last found: checked first, so a
        /// lookup in an unchanged table needs no SID search.
        mutable int at = -1;
    };

    int findHashed(const CBINDomainManagerData& table, const QString& name);
    void build(const CBINDomainManagerData& table);
    int rowOf(const CBINDomainManagerData& table, const Entry& entry) const;
    bool matches(const CBINDomainManagerData& table, int row, const QString& name);
    /// The "Domain" column, found again only once the headings have changed:
    /// a walk over many names asks for it every time.
    int nameColumn(const CBINDomainManagerData& table);

    /// Not noexcept on purpose: the map then keeps each node's hash, so a
    /// lookup neither hashes the other names of its bucket again nor
    /// compares them.
    struct NameHash
    {
        size_t operator()(const QString& name) const
        {
            return qHash(name, QHashSeed::globalSeed());
        }
    };

    std::unordered_map<QString, Entry, NameHash> m_rows;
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
