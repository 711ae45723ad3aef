#pragma once

#include <QHashFunctions>
#include <QString>

#include <unordered_map>

class CBINDomainManagerData;

/// The "Domain" texts of the table folded to one letter case, each with the
/// number of rows holding it: whether a name is in the table in any letter
/// case, without a pass over the table for every batch of added names.
///
/// Built on first use, kept up to date as rows are appended and removed,
/// and built again when the row count changed behind its back.
class FoldedDomainNames final
{
public:
    /// Takes `folded` for the row appended next: false when a row holds it
    /// already. One lookup serves both the test and the append.
    bool claim(const CBINDomainManagerData& table, const QString& folded);
    /// A row was appended at the end of the table.
    void rowAppended(const CBINDomainManagerData& table, int row);
    /// A row is about to be removed.
    void rowRemoving(const CBINDomainManagerData& table, int row);
    void invalidate();

private:
    void build(const CBINDomainManagerData& table);

    std::unordered_map<QString, int> m_rows;
    int m_rowCount = -1; // -1: not built
    bool m_claimed = false; // the next appended row is counted already
};
