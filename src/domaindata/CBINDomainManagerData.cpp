/*
 * Loads and saves the domain table and finds its rows by SID, by view position and by name. A load
 * reads the categories, the rows and the next SID; finishLoad then repairs the SIDs before
 * RebuildSidIndex sorts the rows and shares their SIDs with the view. FindRowBySid relies on that
 * order, and the name index is dropped when rows move or a name changes.
 */
#include "domaindata/CBINDomainManagerData.h"

#include "domaindata/DomainTableColumns.h"
#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/StringArrayArchive.h"

#include <QDebug>

#include <algorithm>

namespace Col = DomainTableColumns;

const QStringList& CBINDomainManagerData::DefaultCategories()
{
    static const QStringList categories = {
        QStringLiteral("All Domains"),         QStringLiteral("Parked Domains"),
        QStringLiteral("Personal Domains"),    QStringLiteral("Business Domains"),
        QStringLiteral("Competitor Domains"),  QStringLiteral("Bookmarked Domains"),
        QStringLiteral("Keyword Domains"),     QStringLiteral("High Traffic Domains"),
        QStringLiteral("Low Traffic Domains"), QStringLiteral("Most Important Domains"),
        QStringLiteral("Unimportant Domains"), QStringLiteral("Desired Domains"),
    };
    return categories;
}

void CBINDomainManagerData::Serialize(ArchiveReader& ar)
{
    SerializeStringArraySafe(m_arrCategories, ar);
    try {
        CPivotedTableData::Serialize(ar);
    } catch (...) {
        // The error goes on to the caller, but the rows read stay usable.
        m_dwNextSid = 0;
        finishLoad();
        throw;
    }
    // The rows are complete here, so an unreadable next SID is reported and replaced by 0 instead
    // of failing the load.
    try {
        m_dwNextSid = ar.readDword();
    } catch (const ArchiveException& e) {
        ReportArchiveError(e);
        m_dwNextSid = 0;
    }
    finishLoad();
}

// Also runs when the rows broke off early. The repair precedes the sort, because a repeated SID
// would leave FindRowBySid with no single row to find.
void CBINDomainManagerData::finishLoad()
{
    m_nameIndex.invalidate();
    m_sidRepairs = repairSids();
    if (m_sidRepairs > 0)
        qWarning("Domain table: %d rows had a missing or repeated SID and got new ones",
                 m_sidRepairs);
    RebuildSidIndex();
    if (m_arrCategories.isEmpty())
        m_arrCategories = DefaultCategories();
}

void CBINDomainManagerData::Serialize(ArchiveWriter& ar)
{
    SerializeStringArraySafe(m_arrCategories, ar);
    CPivotedTableData::Serialize(ar);
    ar.writeDword(m_dwNextSid);
    // The defaults go in after the write, so an empty list is stored empty; finishLoad fills it on
    // the next load.
    if (m_arrCategories.isEmpty())
        m_arrCategories = DefaultCategories();
}

void CBINDomainManagerData::Reset(bool withHeadings)
{
    RemoveAll(withHeadings);
    m_arrCategories = DefaultCategories();
    m_strPivot.clear();
    m_viewSids.refill();
}

void CBINDomainManagerData::RebuildSidIndex()
{
    SortByColumn(Col::SID, false);
    m_nameIndex.invalidate();
    // The filters read the same copy of the SIDs the view now shares.
    m_viewSids.share(keptSids());
    m_strFilter = AllDomainsFilter();
}

int CBINDomainManagerData::FindRowBySid(quint32 sid) const
{
    const int column = FindHeading(Col::SID);
    if (column < 0)
        return -1;
    // Rows are ordered by the signed value of the cell.
    const auto wanted = static_cast<qint32>(sid);
    // With SIDs 1, 3, 4, 7, 9 and 7 wanted, row 2 holds 4, so lo becomes 3 and row 3 matches. An
    // empty table starts with hi at -1 and skips the loop.
    int lo = 0;
    int hi = GetRowCount() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const qint32 found = GetValueAt(mid, column).intValue();
        if (found == wanted)
            return mid;
        if (found < wanted)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

int CBINDomainManagerData::FindViewIndexOfRow(int row) const
{
    const int column = FindHeading(Col::SID);
    if (row < 0 || row >= GetRowCount() || column < 0)
        return -1;
    // The view holds unsigned SIDs and may be sorted differently from the rows, so it is scanned
    // from the front.
    const auto sid = static_cast<quint32>(GetValueAt(row, column).intValue());
    const std::vector<quint32>& view = m_viewSids.get();
    const auto it = std::find(view.begin(), view.end(), sid);
    return it == view.end() ? -1 : static_cast<int>(it - view.begin());
}

QString CBINDomainManagerData::GetZoneData(const QString& domain) const
{
    const int row = FindDomainRow(domain);
    return row < 0 ? QString() : GetString(row, Col::ZoneData);
}

bool CBINDomainManagerData::ModifyDomainName(const QString& oldName, const QString& newName)
{
    if (oldName.toLower() != newName.toLower())
        return false;
    const int row = FindDomainRow(oldName);
    if (row < 0)
        return false;
    // The index finds names by their exact spelling, so it must not outlive the change of the
    // cell.
    m_nameIndex.invalidate();
    return SetString(row, Col::Domain, newName);
}
