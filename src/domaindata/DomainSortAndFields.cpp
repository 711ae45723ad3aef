// Sorting the view, the lookup due test and field exchange.

#include "domaindata/CBINDomainManagerData.h"

#include "domaindata/CellDate.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/FlagCells.h"
#include "domaindata/LookupDueTest.h"
#include "foundation/CSortableObArray.h"
#include "foundation/ShellSortOrder.h"
#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace Col = DomainTableColumns;

namespace {

// What the top-level comparison needs of one row, gathered once per sort.
struct TldKey
{
    QString text;
    QStringView label;
    bool present = false;
    bool isText = false;
};

// The same result as CompareTld on the rows, on the gathered keys.
int compareTldKeys(const TldKey& a, const TldKey& b)
{
    if (!a.present || !b.present)
        return b.present ? 1 : (a.present ? -1 : 0);
    if (!b.isText)
        return 0;
    return b.label.compare(a.label, Qt::CaseInsensitive);
}

// The rank of each row under compareTldKeys, from its label folded once:
// folded code units compare as the case-blind comparison does while no
// label holds a surrogate pair. The flag set puts rows without a name first
// and the labels in ascending order; clear, the labels descend and rows
// without a name come last.
std::vector<quint32> tldRanks(const std::vector<TldKey>& keys, bool flag)
{
    // Few labels, many rows: each label as written is folded once. The
    // written labels are looked up in place, in the keys' texts.
    QHash<QString, quint32> idOfWritten;
    QHash<QString, quint32> idOfFolded;
    QStringList folded;
    std::vector<quint32> ids(keys.size(), 0);
    for (size_t i = 0; i < keys.size(); ++i) {
        const TldKey& key = keys[i];
        if (!key.present)
            continue;
        const QString written = QString::fromRawData(key.label.data(), key.label.size());
        auto known = idOfWritten.constFind(written);
        if (known == idOfWritten.constEnd()) {
            QString label = key.label.toString();
            for (QChar& c : label)
                c = c.toCaseFolded();
            auto id = idOfFolded.constFind(label);
            if (id == idOfFolded.constEnd()) {
                id = idOfFolded.insert(label, static_cast<quint32>(folded.size()));
                folded << label;
            }
            known = idOfWritten.insert(written, *id);
        }
        ids[i] = *known;
    }
    std::vector<quint32> byLabel(static_cast<size_t>(folded.size()));
    std::iota(byLabel.begin(), byLabel.end(), quint32{0});
    std::sort(byLabel.begin(), byLabel.end(),
              [&](quint32 a, quint32 b) { return folded.at(a) < folded.at(b); });
    const auto count = static_cast<quint32>(byLabel.size());
    std::vector<quint32> rankOfId(byLabel.size());
    for (quint32 at = 0; at < count; ++at)
        rankOfId[byLabel[at]] = flag ? at + 1 : count - 1 - at;
    std::vector<quint32> ranks(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        ranks[i] = keys[i].present ? rankOfId[ids[i]] : (flag ? 0 : count);
    return ranks;
}

enum class FieldType
{
    Text,
    Date,
    Bool,
    Number,
    Other,
};

FieldType fieldTypeOf(const QString& type)
{
    if (EqualsNoCase(type, u"TEXT"))
        return FieldType::Text;
    if (EqualsNoCase(type, u"DATE"))
        return FieldType::Date;
    if (EqualsNoCase(type, u"BOOL"))
        return FieldType::Bool;
    if (EqualsNoCase(type, u"NUMBER"))
        return FieldType::Number;
    return FieldType::Other;
}

} // namespace

void CBINDomainManagerData::Sort(const QString& column, bool flag)
{
    QString by = column;
    if (by == QLatin1String("#"))
        by =
            GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Sort TLD-Wise on # click"), 1)
                ? QStringLiteral("TLD")
                : Col::SID;
    // The word of a word group is asked before the rows leave SID order, so
    // that nothing drawn during the question sees them out of it. Without a
    // word the view stays as it was.
    std::optional<QString> word;
    if (EqualsNoCase(m_strFilter, u"containing word")) {
        word = obtainFindWord();
        if (!word)
            return;
    }
    const std::vector<quint32> order = sortOrder(by, flag);
    // Rows in strict SID order would come back to where they are: only the
    // view takes the sorted order, and no row moves.
    if (rowsInStrictSidOrder()) {
        rebuildViewWith(word, &order);
        return;
    }
    reorderRows(order);
    rebuildViewWith(word);
    SortByColumn(Col::SID, false);
    m_nameIndex.rowsReordered();
}

std::vector<quint32> CBINDomainManagerData::sortOrder(const QString& by, bool flag) const
{
    if (EqualsNoCase(by, u"TLD"))
        return tldOrder(flag);
    // Rows in strict SID order keep it under a sort by SID, or reverse it:
    // no two SIDs are equal. The check reads the kept copy of the SIDs, not
    // the rows.
    const int sid = FindHeading(Col::SID);
    if (sid >= 0 && FindHeading(by) == sid && rowsInStrictSidOrder()) {
        std::vector<quint32> order(m_items.size());
        std::iota(order.begin(), order.end(), quint32{0});
        if (flag)
            std::reverse(order.begin(), order.end());
        return order;
    }
    return SortOrderByColumn(by, flag);
}

void CBINDomainManagerData::SortByTld(bool flag)
{
    reorderRows(tldOrder(flag));
    m_nameIndex.rowsReordered();
}

std::vector<quint32> CBINDomainManagerData::tldOrder(bool flag) const
{
    const int column = FindHeading(Col::Domain);
    std::vector<TldKey> keys(m_items.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const CGenericData* cell = m_items[i]->cellAt(column);
        if (!cell)
            continue;
        TldKey& key = keys[i];
        key.present = true;
        key.isText = cell->value().vt() == VT_BSTR;
        key.text = cell->value().toText();
        key.label = QStringView(key.text).mid(key.text.lastIndexOf(QLatin1Char('.')) + 1);
    }
    // A name that is no text compares equal to every label but not the
    // other way round, and a surrogate pair folds with its neighbour: then
    // only the shell sort itself tells where the rows end.
    const bool oneOrder = std::all_of(keys.begin(), keys.end(), [](const TldKey& key) {
        return !key.present ||
               (key.isText && std::none_of(key.label.begin(), key.label.end(),
                                           [](QChar c) { return c.isSurrogate(); }));
    });
    if (oneOrder)
        return ShellSortOrderOfRanks(tldRanks(keys, flag));
    std::vector<quint32> order(keys.size());
    std::iota(order.begin(), order.end(), quint32{0});
    ShellSort(order, [&](quint32 later, quint32 earlier) {
        const int c = compareTldKeys(keys[later], keys[earlier]);
        return flag ? -c : c;
    });
    return order;
}

bool CBINDomainManagerData::rowsInStrictSidOrder() const
{
    return m_columnCopies.numbers(*this, FindHeading(Col::SID)).strictlyAscending;
}

void CBINDomainManagerData::reorderRows(const std::vector<quint32>& order)
{
    std::vector<std::unique_ptr<CGenericDataRow>> rows;
    rows.reserve(order.size());
    for (const quint32 from : order)
        rows.push_back(std::move(m_items[from]));
    itemsChanged();
    m_items = std::move(rows);
}

bool CBINDomainManagerData::IsLookupDue(const QString& domain, const QString& dateColumn,
                                        int minutes) const
{
    return IsLookupDue(domain, dateColumn, minutes, UiServices::clock().now(),
                       LookupDueTest::FailedLookup::RetryAfterDelay);
}

bool CBINDomainManagerData::IsLookupDue(const QString& domain, const QString& dateColumn,
                                        int minutes, const OleDateTime& now,
                                        LookupDueTest::FailedLookup failed) const
{
    return dueTest(dateColumn, minutes, now, failed)(domain);
}

std::optional<OleDateTime> CBINDomainManagerData::FailedLookupRetryAt(const QString& domain,
                                                                      int minutes,
                                                                      const OleDateTime& now) const
{
    return dueTest(DomainTableColumns::Lookedup, minutes, now,
                   LookupDueTest::FailedLookup::RetryAfterDelay)
        .retryAt(domain);
}

LookupDueTest CBINDomainManagerData::dueTest(const QString& dateColumn, int minutes,
                                             const OleDateTime& now,
                                             LookupDueTest::FailedLookup failed) const
{
    auto columns =
        std::find_if(m_dueColumns.begin(), m_dueColumns.end(),
                     [&dateColumn](const auto& c) { return c.dateColumn == dateColumn; });
    if (columns == m_dueColumns.end())
        columns = m_dueColumns.insert(m_dueColumns.end(), LookupDueTest::Columns(dateColumn));
    columns->refresh(*this);
    return LookupDueTest(*this, *columns, minutes, now, failed);
}

bool CBINDomainManagerData::IsWriteProtected(const QString& domain) const
{
    const int row = FindDomainRow(domain);
    return row >= 0 && isRowWriteProtected(row);
}

bool CBINDomainManagerData::isRowWriteProtected(int row) const
{
    return IsFlagTextSet(GetValueAt(row, FindHeading(Col::WriteProtect)));
}

int CBINDomainManagerData::ExchangeFields(int row, const QStringList& fieldDefs, int defCount,
                                          QStringList& texts, int textCount,
                                          std::span<OleDateTime> dates, std::span<qint32> numbers,
                                          std::vector<quint8>& flags, int flagCount, bool read)
{
    const int defs = std::min<int>(defCount, static_cast<int>(fieldDefs.size()));
    const auto dateCount = static_cast<int>(dates.size());
    const auto numberCount = static_cast<int>(numbers.size());
    if (read) {
        texts.clear();
        flags.clear();
    }
    if (row < 0) {
        if (read) {
            for (int i = 0; i < textCount; ++i)
                texts << QString();
            flags.assign(static_cast<size_t>(std::max(flagCount, 0)), 0);
            for (OleDateTime& date : dates)
                date = OleDateTime::null();
            for (qint32& number : numbers)
                number = -1;
        }
        return 1;
    }
    // Writing past the table would append a row without a SID.
    if (!read && row >= GetRowCount())
        return 1;
    if (defs < 3)
        return 0;

    if (!read) {
        // Every text and flag field needs its value before anything is
        // written, so a short array leaves the row untouched.
        int textFields = 0;
        int flagFields = 0;
        for (int i = 0; i + 2 < defs; i += 3) {
            const FieldType type = fieldTypeOf(fieldDefs.at(i + 1));
            textFields += type == FieldType::Text && textFields < textCount;
            flagFields += type == FieldType::Bool;
        }
        if (textFields > texts.size() || flagFields > static_cast<int>(flags.size()))
            throw std::invalid_argument("field exchange: fewer values than fields");
    }

    int text = 0;
    int date = 0;
    int flag = 0;
    int number = 0;
    bool nameWritten = false;
    for (int i = 0; i + 2 < defs; i += 3) {
        const QString& column = fieldDefs.at(i);
        switch (fieldTypeOf(fieldDefs.at(i + 1))) {
        case FieldType::Text:
            if (text < textCount) {
                if (read) {
                    texts << GetString(row, column);
                } else {
                    SetString(row, column, texts.at(text));
                    nameWritten = nameWritten || EqualsNoCase(column, Col::Domain);
                }
                ++text;
            }
            break;
        case FieldType::Date:
            if (date < dateCount) {
                if (read)
                    dates[static_cast<size_t>(date)] = CellDate(GetValue(row, column));
                else
                    SetDate(row, column, dates[static_cast<size_t>(date)]);
                ++date;
            }
            break;
        case FieldType::Bool:
            if (read)
                flags.push_back(GetValue(row, column).byteValue());
            else
                SetByte(row, column, flags[static_cast<size_t>(flag)]);
            ++flag;
            break;
        case FieldType::Number:
            if (number < numberCount) {
                if (read)
                    numbers[static_cast<size_t>(number)] = GetValue(row, column).intValue();
                else
                    SetInt(row, column, numbers[static_cast<size_t>(number)]);
                ++number;
            }
            break;
        case FieldType::Other:
            break;
        }
    }
    if (nameWritten)
        m_nameIndex.invalidate();
    return text + date + flag + number;
}
