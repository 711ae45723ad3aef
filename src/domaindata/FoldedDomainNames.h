#pragma once

#include "domaindata/RowHashSlots.h"

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <optional>

class CBINDomainManagerData;
class CGenericDataRow;

/// Whether a name is in the table in any letter case ("Domain" texts folded
/// to one case), without a pass over the table for every batch of added
/// names.
///
/// One slot per row holds the hash of the row's folded name and the row
/// object; the name itself is read from the row only when the hashes match.
///
/// Built on first use, kept up to date as rows are appended and removed,
/// and built again when the row count changed behind its back. Whatever
/// frees rows without `rowRemoving` must call `invalidate`.
class FoldedDomainNames final
{
public:
    /// Takes `folded` for the row appended next: false when a row holds it
    /// already.
    bool claim(const CBINDomainManagerData& table, const QString& folded);
    /// A row was appended at the end of the table.
    void rowAppended(const CBINDomainManagerData& table, int row);
    /// A row is about to be removed.
    void rowRemoving(const CBINDomainManagerData& table, int row);
    void invalidate();

private:
    struct Slot
    {
        size_t hash = 0;
        const CGenericDataRow* row = nullptr; // nullptr: free
    };

    void build(const CBINDomainManagerData& table);
    size_t hashOf(QStringView folded) const { return qHash(folded, m_seed); }

    RowHashSlots<Slot> m_slots;
    size_t m_seed = QHashSeed::globalSeed();
    int m_rowCount = -1;             // -1: not built
    std::optional<size_t> m_claimed; // the hash of the row appended next
};
