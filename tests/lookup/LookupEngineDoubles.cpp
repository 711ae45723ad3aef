/*
 * Stands in for the lookup engine's surroundings, so that a test can set the conditions and read
 * back what the engine did. The document double keeps its domains in a real table: its setters
 * write cells, and its due, retry and write-protection answers are the table's own, timed by the
 * clock of UiServices. The shell and registrar doubles answer from plain members that a test
 * fills, and record what they are told in lists. Domains have to be added before a setter names
 * them.
 */
#include "LookupEngineDoubles.h"

#include "domaindata/DomainTableColumns.h"
#include "platform/UiServices.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUrl>

void FakeLookupDocument::addDomains(const QStringList& domains)
{
    // The first and last calls only open and close the batch, so they carry no name.
    table.AddDomainBatched(CBINDomainManagerData::BeginBatch, QString(), QString());
    for (const QString& name : domains)
        table.AddDomainBatched(CBINDomainManagerData::AddOne, name, QString());
    table.AddDomainBatched(CBINDomainManagerData::EndBatch, QString(), QString());
}

bool FakeLookupDocument::NeedsCheck(const QString& domain, const QString& dateColumn,
                                    int intervalMinutes, FailedLookup failed) const
{
    return table.IsLookupDue(domain, dateColumn, intervalMinutes, UiServices::clock().now(),
                             failed);
}

std::optional<OleDateTime> FakeLookupDocument::failedLookupRetryAt(const QString& domain,
                                                                   int intervalMinutes,
                                                                   const OleDateTime& now) const
{
    return table.FailedLookupRetryAt(domain, intervalMinutes, now);
}

bool FakeLookupDocument::IsWriteProtected(const QString& domain) const
{
    return table.IsWriteProtected(domain);
}

// The interval is ignored: every name that is not empty counts as due.
bool FakeLookupDocument::FinderNeedsCheck(const QString& domain, int) const
{
    return !domain.isEmpty();
}

int FakeLookupDocument::domainRowCount() const
{
    return table.GetRowCount();
}

QString FakeLookupDocument::GetAutoLookupDomain(int row) const
{
    // A row out of range gives an empty name and never reaches the table.
    if (row < 0 || row >= domainRowCount())
        return QString();
    return table.GetValue(row, DomainTableColumns::Domain).toText();
}

void FakeLookupDocument::setLookedUp(const QString& domain, double minutesAgo)
{
    // Minutes count backwards, hence the minus: 10 gives a date ten minutes before now.
    table.SetDate(table.FindDomainRow(domain), DomainTableColumns::Lookedup,
                  UiServices::clock().now().addMinutes(-minutesAgo));
}

void FakeLookupDocument::setWriteProtected(const QString& domain)
{
    table.SetString(table.FindDomainRow(domain), DomainTableColumns::WriteProtect,
                    QStringLiteral("yes"));
}

void FakeLookupDocument::setLookupFailed(const QString& domain, std::optional<double> minutesAgo)
{
    const int row = table.FindDomainRow(domain);
    table.SetString(row, DomainTableColumns::LookupFailure, QStringLiteral("Lookup Failed"));
    // Without a time, the failure text stands alone and the date cell is left as it was.
    if (minutesAgo)
        table.SetDate(row, DomainTableColumns::LookupFailedAt,
                      UiServices::clock().now().addMinutes(-*minutesAgo));
}

std::optional<QStringList> RecordingLookupShell::listedDomains(bool all)
{
    // No view and no rows are different answers: nullopt here, an empty list when nothing is
    // highlighted.
    if (!hasListView)
        return std::nullopt;
    if (all)
        return rows;
    QStringList picked;
    for (int row : highlighted)
        picked << rows[row];
    return picked;
}

void RecordingLookupShell::setStatusMessage(const QString& text)
{
    statusMessages << text;
    // Runs after the text is recorded, so the callback already finds it in `statusMessages`.
    if (onStatus)
        onStatus();
}

void RecordingLookupShell::showLookupState(int queuedCount, int)
{
    queueCounts.push_back(queuedCount);
}

int RecordingLookupShell::runningHttpRequestsTagged(const QString& text) const
{
    // A tag counts when it contains the text anywhere, so part of a tag is enough.
    return int(std::count_if(runningTags.begin(), runningTags.end(),
                             [&text](const QString& tag) { return tag.contains(text); }));
}

std::optional<double> RecordingLookupShell::secondsSinceHostAccess(const QString& host) const
{
    const auto it = hostAccess.constFind(host);
    // An unknown host gives nullopt, which is not the same as an access 0 seconds ago.
    if (it == hostAccess.constEnd())
        return std::nullopt;
    return it.value();
}

bool RecordingLookupShell::startHttpGet(const QString& url, const QString& tag)
{
    // Nothing is sent. Both lists grow together, so one index gives a request's URL and its tag.
    startedUrls << url;
    startedTags << tag;
    return true;
}

bool FakeRegistrarLookups::IsRegistrarConfigured(const QString& registrar) const
{
    return configured.contains(registrar);
}

bool FakeRegistrarLookups::RequestRegistrarWhois(const QString& domain, const QString& registrar)
{
    // Recorded before the refusal is looked up, so refused requests are in the list too.
    requests << QStringLiteral("whois:%1:%2").arg(domain, registrar);
    return !refused.contains(domain);
}

bool FakeRegistrarLookups::RequestRegistrarDomainList(const QString& registrar,
                                                      const QString& group)
{
    requests << QStringLiteral("list:%1:%2").arg(registrar, group);
    // Refusal goes by the group here, not by the registrar.
    return !refused.contains(group);
}

bool WaitForEvents(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    // `done` is asked before events run, so a condition that already holds returns at once.
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so that a condition met in the last pass before the deadline still counts.
    return done();
}

QStringList Names(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* name : names)
        out << QString::fromLatin1(name);
    return out;
}
