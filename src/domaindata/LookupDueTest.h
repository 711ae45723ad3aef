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
/// failed at any step is due again whatever the lookup time says (an
/// earlier step of it may have stamped it): at once when the user asked for
/// the domain, else once the retry delay has passed since the failure.
class LookupDueTest final
{
public:
    /// When a domain whose last whois lookup failed is due again.
    enum class FailedLookup
    {
        RetryAtOnce,     ///< the user picked the domain
        RetryAfterDelay, ///< the automatic scan and the commands over every row
    };
    /// The retry delay after a failed whois lookup, unless the interval is
    /// shorter. It keeps a server that is gone, or one that refuses with a
    /// query limit, from being asked again on every pass of the scan.
    static constexpr int kRetryDelayMinutes = 15;

    /// `table` must outlive the test.
    LookupDueTest(const CBINDomainManagerData& table, QString dateColumn, int minutes,
                  const OleDateTime& now, FailedLookup failed);

    bool operator()(const QString& domain) const;

private:
    void findColumns() const;
    bool failedLookupDue(int row) const;

    const CBINDomainManagerData* m_table;
    QString m_dateColumn;
    int m_minutes;
    OleDateTime m_now;
    FailedLookup m_failed;
    mutable quint64 m_headingsStamp = 0; ///< 0: not found yet
    mutable int m_writeProtect = -1;
    mutable int m_date = -1;
    mutable int m_failure = -1; ///< -1 unless the column is the lookup time
    mutable int m_failedAt = -1;
};
