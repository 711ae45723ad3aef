#pragma once

#include "platform/OleDateTime.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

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

    /// The columns a test of one date column reads, found by name.
    struct Columns
    {
        explicit Columns(QString dateColumn) : dateColumn(std::move(dateColumn)) {}
        /// Finds them unless they were found since the headings last changed.
        void refresh(const CBINDomainManagerData& table);

        QString dateColumn;
        quint64 headingsStamp = 0; ///< 0: not found yet
        int writeProtect = -1;
        int date = -1;
        int failure = -1; ///< -1 unless the date column is the lookup time
        int failedAt = -1;
    };

    /// `table` must outlive the test.
    LookupDueTest(const CBINDomainManagerData& table, QString dateColumn, int minutes,
                  const OleDateTime& now, FailedLookup failed);
    /// The same with columns found already (refreshed when out of date).
    LookupDueTest(const CBINDomainManagerData& table, const Columns& columns, int minutes,
                  const OleDateTime& now, FailedLookup failed);

    bool operator()(const QString& domain) const;
    /// When a domain that the test holds back because its last whois lookup
    /// failed (the retry delay) is due; nothing when it is due, or held
    /// back for another reason.
    std::optional<OleDateTime> retryAt(const QString& domain) const;
    /// The retry delay the test gives a failed lookup.
    int retryDelayMinutes() const;

private:
    /// The row of a domain that the test may find due: present and not
    /// write-protected; -1 otherwise.
    int askedRow(const QString& domain) const;
    bool failed(int row) const;
    /// When the failed lookup of the row is due again after the delay.
    OleDateTime failedLookupDueAt(int row) const;

    const CBINDomainManagerData* m_table;
    mutable Columns m_columns;
    int m_minutes;
    OleDateTime m_now;
    FailedLookup m_failed;
};
