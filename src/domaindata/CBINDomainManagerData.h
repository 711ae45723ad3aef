#pragma once

#include "foundation/CPivotedTableData.h"

#include <QString>
#include <QStringList>

#include <vector>

/// The domain table of a project: one row per domain, each with a unique
/// serial number (SID) in the "SID" column, plus the category list, the
/// SIDs the views show and the current group filter. Its file is the
/// project's domain data file: the category list, the pivot (the selected
/// domain) with the table, and the next SID.
///
/// Rows lie in ascending SID order outside a running sort; the lookup by SID
/// is a binary search that depends on it.
class CBINDomainManagerData : public CPivotedTableData
{
public:
    /// The category list of a table whose list is empty.
    static const QStringList& DefaultCategories();
    /// The filter after a load: every row shown.
    static QString AllDomainsFilter() { return QStringLiteral("all domains"); }

    /// Loads the data file, repairs missing or repeated SIDs, sorts the rows
    /// by SID and shows them all.
    void Serialize(ArchiveReader& ar) override;
    void Serialize(ArchiveWriter& ar) override;

    /// Removes all rows (and the headings with the flag), restores the
    /// default categories, clears the pivot and the view. The next SID and
    /// the filter stay.
    void Reset(bool withHeadings);
    /// Sorts the rows by SID, shows them all, filter "all domains".
    void RebuildSidIndex();
    /// The row of a SID; -1 when none.
    int FindRowBySid(quint32 sid) const;
    /// The view position of a row; -1 when the view does not show it.
    int FindViewIndexOfRow(int row) const;
    /// The "Zone Data" text of a domain's row; "" when the domain is absent.
    QString GetZoneData(const QString& domain) const;
    /// Changes the letter case of a stored domain name; false when the names
    /// differ otherwise or the old one is absent.
    bool ModifyDomainName(const QString& oldName, const QString& newName);

    QStringList& categories() { return m_arrCategories; }
    const QStringList& categories() const { return m_arrCategories; }
    quint32 nextSid() const { return m_dwNextSid; }
    void setNextSid(quint32 sid) { m_dwNextSid = sid; }
    const QString& filter() const { return m_strFilter; }
    std::vector<quint32>& viewSids() { return m_arrViewSids; }
    const std::vector<quint32>& viewSids() const { return m_arrViewSids; }
    QStringList& batchNames() { return m_arrBatchNames; }
    /// Rows whose missing or repeated SID the last load replaced.
    int lastLoadSidRepairs() const { return m_sidRepairs; }

protected:
    QStringList m_arrCategories;
    quint32 m_dwNextSid = 0;
    QString m_strFilter;
    std::vector<quint32> m_arrViewSids;
    QStringList m_arrBatchNames;

private:
    void finishLoad();
    int repairSids();

    int m_sidRepairs = 0;
};
