#pragma once

#include "domaindata/CDomainManagerData.h"
#include "lookup/LookupDocument.h"
#include "lookup/LookupShell.h"
#include "lookup/MonotonicClock.h"
#include "lookup/RegistrarLookups.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

/// A project document over a real domain table: the due test is the
/// table's own.
class FakeLookupDocument final : public LookupDocument
{
public:
    void addDomains(const QStringList& domains);

    bool NeedsCheck(const QString& domain, const QString& dateColumn, int intervalMinutes,
                    FailedLookup failed) const override;
    bool IsWriteProtected(const QString& domain) const override;
    std::optional<OleDateTime> failedLookupRetryAt(const QString& domain, int intervalMinutes,
                                                   const OleDateTime& now) const override;
    bool FinderNeedsCheck(const QString& domain, int intervalMinutes) const override;
    int domainRowCount() const override;
    QString GetAutoLookupDomain(int row) const override;
    int viewMode() const override { return 0; }
    void StartPendingEmails() override { ++emailStarts; }
    void DispatchAlerts(bool force) override { alertRuns.push_back(force); }

    /// Sets "Lookedup" of a domain to `minutesAgo` before the fake clock's now.
    void setLookedUp(const QString& domain, double minutesAgo);
    void setWriteProtected(const QString& domain);
    /// Records a failed whois lookup of a domain `minutesAgo` before the
    /// fake clock's now, as a stored failure does; without a time, as one
    /// stored by a build that kept no failure time.
    void setLookupFailed(const QString& domain, std::optional<double> minutesAgo);

    CDomainManagerData table;
    int emailStarts = 0;
    std::vector<bool> alertRuns;
};

/// The main window as the engine sees it, recording what it was told.
class RecordingLookupShell final : public LookupShell
{
public:
    LookupDocument* activeDocument() override { return document; }
    std::optional<QStringList> listedDomains(bool all) override;
    void setStatusMessage(const QString& text) override;
    void showLookupState(int queuedCount, int runningWhoisCount) override;
    void postPendingNews() override { ++newsPosts; }
    std::optional<QStringList> runStopLookupDialog() override { return stopKinds; }
    std::optional<LookupDialogChoice> runLookupDialog() override { return lookupChoice; }
    int runningHttpRequestsTagged(const QString& text) const override;
    std::optional<double> secondsSinceHostAccess(const QString& host) const override;
    bool startHttpGet(const QString& url, const QString& tag) override;

    LookupDocument* document = nullptr;
    /// The list view's rows and which of them are highlighted; no view at
    /// all when `hasListView` is false.
    bool hasListView = true;
    QStringList rows;
    std::vector<int> highlighted;
    QStringList statusMessages;
    std::vector<int> queueCounts;
    int newsPosts = 0;
    std::optional<QStringList> stopKinds;
    std::optional<LookupDialogChoice> lookupChoice;
    QStringList runningTags;
    QHash<QString, double> hostAccess;
    QStringList startedUrls;
    QStringList startedTags;
    /// Called when the status message is set (inside a tick).
    std::function<void()> onStatus;
};

/// Registrar requests that admit or refuse as the test says, counting calls.
class FakeRegistrarLookups final : public RegistrarLookups
{
public:
    bool IsRegistrarConfigured(const QString& registrar) const override;
    bool RequestRegistrarWhois(const QString& domain, const QString& registrar) override;
    bool RequestRegistrarDomainList(const QString& registrar, const QString& group) override;

    QStringList configured;
    /// Domains (or group names) whose request is refused.
    QStringList refused;
    QStringList requests; ///< "whois:<domain>:<registrar>" / "list:<registrar>:<group>"
};

/// A monotonic clock that moves only when the test moves it.
class FakeMonotonicClock final : public MonotonicClock
{
public:
    qint64 elapsedMs() const override { return now; }
    void advanceSeconds(double seconds) { now += qint64(seconds * 1000); }
    qint64 now = 1'000'000;
};

/// Lets events through until `done` holds or `ms` have passed; `done()`.
bool WaitForEvents(const std::function<bool()>& done, int ms = 20000);

/// The given names as text.
QStringList Names(std::initializer_list<const char*> names);
