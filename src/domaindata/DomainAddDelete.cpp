// Adding and deleting rows of the domain table.

#include "domaindata/CBINDomainManagerData.h"

#include "domaindata/DomainTableColumns.h"
#include "domaindata/LegacyRecordImport.h"
#include "domaindata/RowProgress.h"

#include <unordered_map>

namespace Col = DomainTableColumns;

namespace {

// From this many names a deletion matches without regard to letter case and
// walks the table once.
constexpr int kMaxExactDeleteNames = 999;
// Loops over more rows or names than this show their progress.
constexpr int kProgressThreshold = 100;

QString deletingStatus()
{
    return QStringLiteral("Deleting Domains");
}

int percentOf(qint64 done, qint64 total)
{
    return total > 0 ? static_cast<int>(done * 100 / total) : 0;
}

} // namespace

void CBINDomainManagerData::applySidFloor()
{
    // An emptied table numbers its rows from 1 again.
    if (GetRowCount() == 0 || m_dwNextSid < 1)
        m_dwNextSid = 1;
}

void CBINDomainManagerData::appendDomainRow(const QString& name, const QString& categoryColumn)
{
    const quint32 sid = takeSid();
    const int row = GetRowCount();
    SetString(row, Col::Domain, name);
    SetInt(row, Col::SID, static_cast<qint32>(sid));
    if (!categoryColumn.isEmpty())
        SetByte(row, categoryColumn, 1);
    m_viewSids.edit().push_back(sid);
    m_nameIndex.rowAppended(*this, row);
    restoreSidOrder(row);
}

bool CBINDomainManagerData::AddDomainBatched(int phase, const QString& name,
                                             const QString& categoryColumn)
{
    switch (phase) {
    case BeginBatch:
        applySidFloor();
        return false;
    case AddOne: {
        // The folded names of the table, kept up to date as rows are
        // appended, also hold the names this batch added.
        const QString trimmed = name.trimmed();
        if (m_nameIndex.claimFolded(*this, trimmed.toCaseFolded())) {
            appendDomainRow(trimmed, categoryColumn);
            return true;
        }
        // Known in some letter case: only an exact match gets the category.
        if (!categoryColumn.isEmpty()) {
            const int row = FindDomainRow(trimmed);
            if (row >= 0)
                SetByte(row, categoryColumn, 1);
        }
        return false;
    }
    case EndBatch:
        return false;
    default:
        return false;
    }
}

bool CBINDomainManagerData::AddDomainWithCategory(const QString& name,
                                                  const QString& categoryColumn)
{
    applySidFloor();
    const int row = FindDomainRow(name);
    if (row < 0) {
        appendDomainRow(name, categoryColumn);
        return true;
    }
    if (!categoryColumn.isEmpty())
        SetByte(row, categoryColumn, 1);
    return false;
}

int CBINDomainManagerData::ImportLegacyFile(const QString& path, bool withCategories)
{
    applySidFloor();
    const int firstNew = GetRowCount();
    const int added =
        ImportLegacyRecords(path, *this, withCategories ? &m_arrCategories : nullptr, [this] {
            const quint32 sid = takeSid();
            m_viewSids.edit().push_back(sid);
            return sid;
        });
    m_nameIndex.invalidate();
    restoreSidOrder(firstNew);
    return added;
}

bool CBINDomainManagerData::everyRowNamed(const QStringList& names) const
{
    const int column = FindHeading(Col::Domain);
    if (names.size() > kMaxExactDeleteNames) {
        std::unordered_set<QString> folded;
        for (const QString& name : names)
            folded.insert(name.toCaseFolded());
        for (int row = 0; row < GetRowCount(); ++row)
            if (!folded.contains(GetStringAt(row, column).toCaseFolded()))
                return false;
        return true;
    }
    // Each trimmed name removes one row with exactly that name.
    std::unordered_map<QString, int> left;
    for (const QString& name : names)
        ++left[name.trimmed()];
    for (int row = 0; row < GetRowCount(); ++row) {
        const OleVariant& cell = GetValueAt(row, column);
        if (cell.vt() != VT_BSTR)
            return false;
        const auto it = left.find(cell.textValue());
        if (it == left.end() || it->second == 0)
            return false;
        --it->second;
    }
    return true;
}

int CBINDomainManagerData::DeleteDomains(const QStringList& names)
{
    const int rows = GetRowCount();
    // Deleting every row resets the table; only when the names really do
    // name every row, else rows nobody named would go.
    if (rows > 0 && names.size() == rows && everyRowNamed(names)) {
        Reset(false);
        SetPivot(QString());
        return rows;
    }
    return names.size() > kMaxExactDeleteNames ? deleteByFoldedNames(names)
                                               : deleteByExactNames(names);
}

int CBINDomainManagerData::deleteByFoldedNames(const QStringList& names)
{
    std::unordered_set<QString> folded;
    folded.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names)
        folded.insert(name.toCaseFolded());

    // Marks the rows first, then closes the gaps of the table and the view
    // once each: removing row by row would move the rest of both every time.
    const int total = GetRowCount();
    const int column = FindHeading(Col::Domain);
    const int sidColumn = FindHeading(Col::SID);
    RowProgress progress(total > kProgressThreshold, deletingStatus());
    std::vector<char> doomed(static_cast<size_t>(total), 0);
    std::unordered_set<quint32> doomedSids;
    int deleted = 0;
    qint64 visited = 0;
    for (int row = total - 1; row >= 0; --row) {
        ++visited;
        const QString name = GetStringAt(row, column);
        if (folded.contains(name.toCaseFolded())) {
            doomed[static_cast<size_t>(row)] = 1;
            if (sidColumn >= 0)
                doomedSids.insert(static_cast<quint32>(GetValueAt(row, sidColumn).intValue()));
            if (QString::compare(name, m_strPivot, Qt::CaseInsensitive) == 0)
                m_strPivot.clear();
            ++deleted;
        }
        if (progress.stepCancelled(percentOf(visited - 1, total)))
            break;
    }
    if (deleted == 0)
        return 0;
    itemsChanged();
    size_t kept = 0;
    for (size_t row = 0; row < m_items.size(); ++row) {
        if (!doomed[row])
            m_items[kept++] = std::move(m_items[row]);
    }
    m_items.resize(kept);
    std::erase_if(m_viewSids.edit(),
                  [&doomedSids](quint32 sid) { return doomedSids.contains(sid); });
    m_nameIndex.invalidate();
    return deleted;
}

int CBINDomainManagerData::deleteByExactNames(const QStringList& names)
{
    const qsizetype count = names.size();
    RowProgress progress(count > kProgressThreshold, deletingStatus());
    int deleted = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int row = FindDomainRow(names.at(i).trimmed());
        if (row >= 0 && removeDomainRow(row))
            ++deleted;
        if (progress.stepCancelled(percentOf(i, count)))
            break;
    }
    return deleted;
}

bool CBINDomainManagerData::removeDomainRow(int row)
{
    const int viewIndex = FindViewIndexOfRow(row);
    const QString domain = GetString(row, Col::Domain);
    if (!RemoveRow(row))
        return false;
    if (viewIndex >= 0) {
        std::vector<quint32>& view = m_viewSids.edit();
        view.erase(view.begin() + viewIndex);
    }
    if (QString::compare(domain, m_strPivot, Qt::CaseInsensitive) == 0)
        m_strPivot.clear();
    return true;
}

int CBINDomainManagerData::RemoveDuplicates()
{
    const int count = GetRowCount();
    const int nameColumn = FindHeading(Col::Domain);
    const int sidColumn = FindHeading(Col::SID);

    // Rows of one name (any letter case) form a group.
    std::unordered_map<QString, int> groupIds;
    groupIds.reserve(static_cast<size_t>(count));
    std::vector<int> groupOf(static_cast<size_t>(count));
    std::vector<qint32> sids(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
        const auto [it, added] = groupIds.try_emplace(GetStringAt(row, nameColumn).toCaseFolded(),
                                                      static_cast<int>(groupIds.size()));
        groupOf[static_cast<size_t>(row)] = it->second;
        sids[static_cast<size_t>(row)] = GetValueAt(row, sidColumn).intValue();
    }

    // The highest SID among the later rows of each row's group, if any.
    std::vector<std::optional<qint32>> laterMax(static_cast<size_t>(count));
    {
        std::vector<std::optional<qint32>> groupMax(groupIds.size());
        for (int row = count - 1; row >= 0; --row) {
            auto& max = groupMax[static_cast<size_t>(groupOf[static_cast<size_t>(row)])];
            laterMax[static_cast<size_t>(row)] = max;
            const qint32 sid = sids[static_cast<size_t>(row)];
            if (!max || sid > *max)
                max = sid;
        }
    }

    // A row not yet marked marks the highest SID among itself and its later
    // equals; a SID may be marked more than once.
    std::unordered_map<qint32, int> marks;
    for (int row = 0; row < count; ++row) {
        const qint32 sid = sids[static_cast<size_t>(row)];
        const auto& later = laterMax[static_cast<size_t>(row)];
        if (marks.contains(sid) || !later)
            continue;
        ++marks[std::max(sid, *later)];
    }
    if (marks.empty())
        return 0;

    // Each mark removes the first row left with its SID and that row's first
    // view entry; done in one pass over the rows and one over the view.
    std::unordered_map<qint32, int> viewLeft;
    bool pivotRemoved = false;
    int removed = 0;
    size_t kept = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const qint32 sid = sids[i];
        const auto mark = marks.find(sid);
        if (mark != marks.end() && mark->second > 0) {
            --mark->second;
            ++viewLeft[sid];
            ++removed;
            if (QString::compare(GetStringAt(static_cast<int>(i), nameColumn), m_strPivot,
                                 Qt::CaseInsensitive) == 0)
                pivotRemoved = true;
            continue;
        }
        if (kept != i)
            m_items[kept] = std::move(m_items[i]);
        ++kept;
    }
    itemsChanged();
    m_items.resize(kept);
    std::erase_if(m_viewSids.edit(), [&](quint32 sid) {
        const auto it = viewLeft.find(static_cast<qint32>(sid));
        if (it == viewLeft.end() || it->second == 0)
            return false;
        --it->second;
        return true;
    });
    if (pivotRemoved)
        m_strPivot.clear();
    m_nameIndex.invalidate();
    return removed;
}

bool CBINDomainManagerData::RemoveRow(int row)
{
    if (row >= 0 && row < GetRowCount())
        m_nameIndex.rowRemoving(*this, row);
    return CPivotedTableData::RemoveRow(row);
}

void CBINDomainManagerData::OnTableChanged(int hint)
{
    m_nameIndex.invalidate();
    CPivotedTableData::OnTableChanged(hint);
}

int CBINDomainManagerData::FindDomainRow(const QString& domain) const
{
    return m_nameIndex.find(*this, domain);
}
