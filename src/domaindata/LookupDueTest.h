#pragma once

#include "platform/OleDateTime.h"

#include <QString>
#include <QtGlobal>

class CBINDomainManagerData;

/// The lookup due test of one date column, interval and time, made once and
/// asked for many domains, as a lookup command's walk over a project does:
/// the columns are found when it is first asked, and again only once the
/// table's headings have changed.
///
/// A domain is due when it is in the table, its row is not write-protected,
/// and the date in the column is unusable or at least the interval old;
/// always (but for those two) with an interval below 1. A whois lookup that
/// failed at any step is due at once, even when an earlier step of it
/// stamped the lookup time.
class LookupDueTest final
{
public:
    /// `table` must outlive the test.
    LookupDueTest(const CBINDomainManagerData& table, QString dateColumn, int minutes,
                  const OleDateTime& now);

    bool operator()(const QString& domain) const;

private:
    void findColumns() const;

    const CBINDomainManagerData* m_table;
    QString m_dateColumn;
    int m_minutes;
    OleDateTime m_now;
    mutable quint64 m_headingsStamp = 0; ///< 0: not found yet
    mutable int m_writeProtect = -1;
    mutable int m_date = -1;
    mutable int m_failure = -1; ///< -1 unless the column is the lookup time
};
