#include "domaindata/LookupDueTest.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/CellDate.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/FlagCells.h"
#include "foundation/DateHelpers.h"
#include "foundation/TextHelpers.h"

#include <algorithm>
#include <utility>

LookupDueTest::LookupDueTest(const CBINDomainManagerData& table, QString dateColumn, int minutes,
                             const OleDateTime& now, FailedLookup failed)
    : m_table(&table), m_dateColumn(std::move(dateColumn)), m_minutes(minutes), m_now(now),
      m_failed(failed)
{
}

void LookupDueTest::findColumns() const
{
    const quint64 stamp = m_table->headings().stamp();
    if (stamp == m_headingsStamp)
        return;
    m_writeProtect = m_table->FindHeading(DomainTableColumns::WriteProtect);
    m_date = m_table->FindHeading(m_dateColumn);
    const bool whois = EqualsNoCase(m_dateColumn, DomainTableColumns::Lookedup);
    m_failure = whois ? m_table->FindHeading(DomainTableColumns::LookupFailure) : -1;
    m_failedAt = whois ? m_table->FindHeading(DomainTableColumns::LookupFailedAt) : -1;
    m_headingsStamp = stamp;
}

bool LookupDueTest::operator()(const QString& domain) const
{
    const int row = m_table->FindDomainRow(domain);
    if (row < 0)
        return false;
    findColumns();
    if (IsFlagTextSet(m_table->GetValueAt(row, m_writeProtect)))
        return false;
    if (m_minutes < 1)
        return true;
    if (m_failure >= 0 && !m_table->GetValueAt(row, m_failure).textValue().isEmpty())
        return failedLookupDue(row);
    const OleDateTime last = CellDate(m_table->GetValueAt(row, m_date));
    if (!IsUsableDate(last))
        return true;
    return !(last.addMinutes(m_minutes) > m_now);
}

bool LookupDueTest::failedLookupDue(int row) const
{
    if (m_failed == FailedLookup::RetryAtOnce)
        return true;
    const OleDateTime failedAt = CellDate(m_table->GetValueAt(row, m_failedAt));
    // A failure stored without its time (by an earlier build) is retried
    // once; that failure stamps the time.
    if (!IsUsableDate(failedAt))
        return true;
    const int delay = std::min(kRetryDelayMinutes, m_minutes);
    return !(failedAt.addMinutes(delay) > m_now);
}
