#pragma once

#include "domaindata/CEventAlertArray.h"
#include "domaindata/DomainNameIndex.h"
#include "domaindata/LookupDueTest.h"
#include "domaindata/ViewSids.h"
#include "foundation/CPivotedTableData.h"
#include "foundation/ColumnCopies.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

class CGenericDataRow;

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

    // Adding and deleting domains.

    /// The phase argument of AddDomainBatched.
    enum AddDomainPhase
    {
        AddOne = 0,
        BeginBatch = 1,
        EndBatch = 2,
    };
    /// Adds names in a batch: BeginBatch starts it, AddOne adds a trimmed
    /// name unless the table (with the names the batch added) holds it in
    /// any letter case (then sets the category flag on an exact match),
    /// EndBatch ends it. The table's folded names are kept between batches,
    /// so a batch costs no pass over the table. True when a row was added.
    bool AddDomainBatched(int phase, const QString& name, const QString& categoryColumn);
    /// Adds one name unless a row holds it exactly; a present name gets the
    /// category flag. True when a row was added.
    bool AddDomainWithCategory(const QString& name, const QString& categoryColumn);
    /// Appends the new domains of a legacy record file and shows them; the
    /// rows added.
    int ImportLegacyFile(const QString& path, bool withCategories);
    /// Deletes the rows of the names; the rows deleted. Above 999 names they
    /// match in any letter case, else trimmed and exactly. From 101 names or
    /// rows the progress is shown and can cancel.
    int DeleteDomains(const QStringList& names);
    /// Removes, for every name held by more than one row (any letter case),
    /// the row with the highest SID; the rows deleted.
    int RemoveDuplicates();

    // Categories and group filters.

    /// Selects a group filter or a category; true when the view was rebuilt.
    bool SetFilter(const QString& filter);
    /// Rebuilds the view for the current filter; false when the filter is
    /// neither a group nor a category (the view is then left as it was).
    bool RebuildView();
    /// Renames a category and its flag column; false for an index outside
    /// the list or a name (or flag column) another category has.
    bool RenameCategory(int index, const QString& newName);
    /// Splits the domain names by a category's flag; false for an empty
    /// name. The progress can cancel, leaving partial lists.
    bool SplitDomainsByCategory(const QString& category, QStringList& in, QStringList& out);

    // Sorting the view, the lookup due test and field exchange.

    /// Sorts what the view shows by a column ("#" by the setting, "TLD" by
    /// the top-level label) and puts the rows back in SID order.
    void Sort(const QString& column, bool flag);
    /// Sorts the rows by the text after the last dot of their domain,
    /// descending with the flag clear.
    void SortByTld(bool flag);
    /// True when a domain is due for a lookup: it exists, is not write
    /// protected, and the date in the column is unusable or at least the
    /// interval old, or the column is "Lookedup" and the last whois lookup
    /// failed at least the retry delay ago.
    bool IsLookupDue(const QString& domain, const QString& dateColumn, int minutes) const;
    /// The same test against `now` (local time), which a pass over many
    /// domains reads once, with a failed whois lookup due as `failed` says.
    bool IsLookupDue(const QString& domain, const QString& dateColumn, int minutes,
                     const OleDateTime& now, LookupDueTest::FailedLookup failed) const;
    /// When a domain whose last whois lookup failed is asked again, while
    /// the retry delay of the whois due test at `minutes` holds it back.
    std::optional<OleDateTime> FailedLookupRetryAt(const QString& domain, int minutes,
                                                   const OleDateTime& now) const;
    /// The due test of a column, interval and time over this table, with
    /// the columns found at most once while the headings stay as they are.
    LookupDueTest dueTest(const QString& dateColumn, int minutes, const OleDateTime& now,
                          LookupDueTest::FailedLookup failed) const;
    /// True when the domain exists and its row is write-protected.
    bool IsWriteProtected(const QString& domain) const;
    /// Moves a row's values into (read) or out of the value arrays of an
    /// edit form whose fields are triples of column, type and label. The
    /// number of fields handled. A write whose texts or flags run short
    /// throws std::invalid_argument before anything is written.
    int ExchangeFields(int row, const QStringList& fieldDefs, int defCount, QStringList& texts,
                       int textCount, std::span<OleDateTime> dates, std::span<qint32> numbers,
                       std::vector<quint8>& flags, int flagCount, bool read);

    /// The first row whose "Domain" is exactly the name; -1 when none. Hashed.
    int FindDomainRow(const QString& domain) const;
    /// Drops the name index; code that writes "Domain" cells or reorders rows
    /// other than through this class calls it.
    void InvalidateNameIndex() const { m_nameIndex.invalidate(); }

    bool RemoveRow(int row) override;
    void OnTableChanged(int hint) override;

    QStringList& categories() { return m_arrCategories; }
    const QStringList& categories() const { return m_arrCategories; }
    quint32 nextSid() const { return m_dwNextSid; }
    void setNextSid(quint32 sid) { m_dwNextSid = sid; }
    const QString& filter() const { return m_strFilter; }
    const std::vector<quint32>& viewSids() const { return m_viewSids.get(); }
    /// The view's SIDs to change in place (a view of every row is copied
    /// first); reading goes through viewSids().
    std::vector<quint32>& editViewSids() { return m_viewSids.edit(); }
    /// The pending alerts made by lookup results; never saved, and kept
    /// across a reset.
    CEventAlertArray& alerts() { return m_arrAlerts; }
    const CEventAlertArray& alerts() const { return m_arrAlerts; }
    /// Rows whose missing or repeated SID the last load replaced.
    int lastLoadSidRepairs() const { return m_sidRepairs; }

protected:
    QStringList m_arrCategories;
    quint32 m_dwNextSid = 0;
    QString m_strFilter;
    ViewSids m_viewSids;
    /// The case-folded names of the table and of a running add batch.
    CEventAlertArray m_arrAlerts;

private:
    bool isRowWriteProtected(int row) const;
    void finishLoad();
    int repairSids();
    /// Whether every row has a SID of its own (and the next SID is above
    /// them); then there is nothing to repair.
    bool sidsAreSound(int column);
    /// A SID no row holds: the next one, or past the top the lowest free.
    quint32 takeSid();
    quint32 lowestFreeSid() const;
    /// Moves the rows from the index on to their places in SID order.
    void restoreSidOrder(int firstNew);
    void applySidFloor();
    void appendDomainRow(const QString& name, const QString& categoryColumn);
    /// The removal step of the delete operations: row, its view entry, the
    /// selection when it named the row's domain. False when out of range.
    bool removeDomainRow(int row);
    int deleteByFoldedNames(const QStringList& names);
    int deleteByExactNames(const QStringList& names);
    bool everyRowNamed(const QStringList& names) const;
    std::optional<QString> obtainFindWord() const;
    /// Rebuilds the view for the current filter; with an order (row indexes,
    /// first to last) the shown rows' SIDs are taken in that order.
    bool rebuildViewWith(const std::optional<QString>& word,
                         const std::vector<quint32>* order = nullptr);
    void reorderRows(const std::vector<quint32>& order);
    /// The order SortByTld puts the rows in, without moving them.
    std::vector<quint32> tldOrder(bool flag) const;
    /// The order of the rows under the column `by` names (TLD included).
    std::vector<quint32> sortOrder(const QString& by, bool flag) const;
    /// Whether every row has a SID above the one before it.
    bool rowsInStrictSidOrder() const;
    /// The SID of every row in row order, from the kept column copy.
    std::shared_ptr<const std::vector<quint32>> keptSids() const;

    mutable DomainNameIndex m_nameIndex;
    /// The columns of the due tests asked so far, one set per date column:
    /// a test asked of one domain at a time finds none of them by name.
    mutable std::vector<LookupDueTest::Columns> m_dueColumns;
    /// The SIDs and category flags that walks over every row read.
    mutable ColumnCopies m_columnCopies;

    int m_sidRepairs = 0;
};
