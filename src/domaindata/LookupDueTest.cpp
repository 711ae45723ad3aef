/*
 * Decides whether a domain is due for another lookup by comparing its table row with a time fixed
 * at construction. The call operator and retryAt both start at askedRow, which finds the row,
 * brings the cached column indexes up to date and turns away write-protected rows. A row with a
 * failure text is then judged by the time of that failure, and another row by its date cell.
 */
#include "domaindata/LookupDueTest.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/CellDate.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/FlagCells.h"
#include "foundation/DateHelpers.h"
#include "foundation/TextHelpers.h"

#include <algorithm>
#include <utility>

void LookupDueTest::Columns::refresh(const CBINDomainManagerData& table)
{
    const quint64 stamp = table.headings().stamp();
    if (stamp == headingsStamp)
        return;
    writeProtect = table.FindHeading(DomainTableColumns::WriteProtect);
    date = table.FindHeading(dateColumn);
    // Only the lookup time has failure columns. For another date column both indexes stay -1,
    // failed() returns false and the date alone decides.
    const bool whois = EqualsNoCase(dateColumn, DomainTableColumns::Lookedup);
    failure = whois ? table.FindHeading(DomainTableColumns::LookupFailure) : -1;
    failedAt = whois ? table.FindHeading(DomainTableColumns::LookupFailedAt) : -1;
    headingsStamp = stamp;
}

LookupDueTest::LookupDueTest(const CBINDomainManagerData& table, QString dateColumn, int minutes,
                             const OleDateTime& now, FailedLookup failed)
    : LookupDueTest(table, Columns(std::move(dateColumn)), minutes, now, failed)
{
}

LookupDueTest::LookupDueTest(const CBINDomainManagerData& table, const Columns& columns,
                             int minutes, const OleDateTime& now, FailedLookup failed)
    : m_table(&table), m_columns(columns), m_minutes(minutes), m_now(now), m_failed(failed)
{
}

int LookupDueTest::askedRow(const QString& domain) const
{
    const int row = m_table->FindDomainRow(domain);
    if (row < 0)
        return -1;
    // Must precede the cell reads here and in the callers, which use the indexes it sets.
    m_columns.refresh(*m_table);
    if (IsFlagTextSet(m_table->GetValueAt(row, m_columns.writeProtect)))
        return -1;
    return row;
}

bool LookupDueTest::failed(int row) const
{
    return m_columns.failure >= 0 &&
           !m_table->GetValueAt(row, m_columns.failure).textValue().isEmpty();
}

bool LookupDueTest::operator()(const QString& domain) const
{
    const int row = askedRow(domain);
    if (row < 0)
        return false;
    if (m_minutes < 1)
        return true;
    if (failed(row))
        return m_failed == FailedLookup::RetryAtOnce || !(failedLookupDueAt(row) > m_now);
    const OleDateTime last = CellDate(m_table->GetValueAt(row, m_columns.date));
    if (!IsUsableDate(last))
        return true;
    // Due from the exact minute on: with an interval of 60 and a last date of 10:00, 10:59 is too
    // early and 11:00 is due.
    return !(last.addMinutes(m_minutes) > m_now);
}

std::optional<OleDateTime> LookupDueTest::retryAt(const QString& domain) const
{
    const int row = askedRow(domain);
    if (row < 0 || m_minutes < 1 || m_failed == FailedLookup::RetryAtOnce || !failed(row))
        return std::nullopt;
    const OleDateTime dueAt = failedLookupDueAt(row);
    // The same comparison as in the call operator, so a time comes back only while that operator
    // holds the failed domain back.
    if (!(dueAt > m_now))
        return std::nullopt;
    return dueAt;
}

int LookupDueTest::retryDelayMinutes() const
{
    // An interval of 60 gives 15 and one of 5 gives 5, so a failure does not wait longer than the
    // interval itself.
    return std::min(kRetryDelayMinutes, m_minutes);
}

OleDateTime LookupDueTest::failedLookupDueAt(int row) const
{
    const OleDateTime failedAt = CellDate(m_table->GetValueAt(row, m_columns.failedAt));
    // A failure stored without its time (by an earlier build) is retried
    // once; that failure stamps the time. So is one stamped after now: the
    // clock has been set back since, and how long ago the lookup failed is
    // not known. Counted from its time, the domain would wait for the whole
    // offset as well.
    if (!IsUsableDate(failedAt) || failedAt > m_now)
        return m_now;
    return failedAt.addMinutes(retryDelayMinutes());
}
