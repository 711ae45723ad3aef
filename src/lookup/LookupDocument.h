#pragma once

#include "domaindata/LookupDueTest.h"
#include "platform/OleDateTime.h"

#include <QString>

#include <functional>
#include <optional>

/// What the lookup engine needs of the open project document. The
/// document implements it; tests use a small double.
class LookupDocument
{
public:
    virtual ~LookupDocument() = default;

    /// What the due test does with a domain whose last whois lookup failed.
    using FailedLookup = LookupDueTest::FailedLookup;

    /// The due test: false when the domain is not in the table or its row
    /// is write-protected, or when `dateColumn` holds a usable time less
    /// than `intervalMinutes` ago; true otherwise (always for an interval
    /// below 1). For "Lookedup", a failed last whois lookup decides instead:
    /// due at once or after the retry delay, as `failed` says.
    virtual bool NeedsCheck(const QString& domain, const QString& dateColumn, int intervalMinutes,
                            FailedLookup failed) const = 0;
    /// The same test against `now` (local time), which a walk over many
    /// domains reads once; a document that cannot take it reads the clock.
    virtual bool NeedsCheckAt(const QString& domain, const QString& dateColumn, int intervalMinutes,
                              const OleDateTime& now, FailedLookup failed) const
    {
        static_cast<void>(now);
        return NeedsCheck(domain, dateColumn, intervalMinutes, failed);
    }
    /// Whether the domain's row is write-protected (never due).
    virtual bool IsWriteProtected(const QString& domain) const = 0;
    /// The test of `NeedsCheckAt` for one column, interval and time, for a
    /// walk that asks it of many domains: a document may work out once what
    /// every test needs. Asked only while the document stays open.
    using DueTest = std::function<bool(const QString& domain)>;
    virtual DueTest dueTestAt(const QString& dateColumn, int intervalMinutes,
                              const OleDateTime& now, FailedLookup failed) const
    {
        return [this, dateColumn, intervalMinutes, now, failed](const QString& domain) {
            return NeedsCheckAt(domain, dateColumn, intervalMinutes, now, failed);
        };
    }
    /// When a domain that the whois due test at `intervalMinutes` holds back
    /// after a failed lookup (the retry delay) is asked again; nothing when
    /// the test holds it back for another reason, or not at all.
    virtual std::optional<OleDateTime>
    failedLookupRetryAt(const QString& domain, int intervalMinutes, const OleDateTime& now) const
    {
        static_cast<void>(domain);
        static_cast<void>(intervalMinutes);
        static_cast<void>(now);
        return std::nullopt;
    }
    /// The domain finder's own due test (the finder is not shown).
    virtual bool FinderNeedsCheck(const QString& domain, int intervalMinutes) const = 0;
    /// Rows of the domain table.
    virtual int domainRowCount() const = 0;
    /// The domain name of a table row; "" when the row is out of range.
    virtual QString GetAutoLookupDomain(int row) const = 0;
    /// 0 while the document is the domain manager.
    virtual int viewMode() const = 0;
    /// Starts the e-mail jobs that wait to be sent.
    virtual void StartPendingEmails() = 0;
    /// Runs the alert dispatcher.
    virtual void DispatchAlerts(bool force) = 0;
};
