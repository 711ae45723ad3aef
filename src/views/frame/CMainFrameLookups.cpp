// The frame's side of the lookups: the engine's queue and timer, the results
// that workers deliver, and what the lookup engine and the registrar lookups
// ask of the window.
#include "views/frame/CMainFrame.h"

#include "lookup/LookupEngine.h"
#include "lookup/LookupEngineResults.h"
#include "lookup/LookupResultHandler.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "services/RegistrarDispatch.h"
#include "services/RegistrarName.h"
#include "shell/CTarnwickApp.h"
#include "shell/CommandRegistry.h"
#include "shell/KestravaProjectDocument.h"
#include "views/domainlist/CDomainListView.h"
#include "views/panes/CLookupQueueList.h"

// Running lookups count as busy along with whatever the base frame reports. Queued lookups that
// have not started do not count; isLookupQueued answers for those.
bool CMainFrame::IsBusy()
{
    return CTarnwickFrame::IsBusy() || (m_engine && m_engine->runningLookups().count() > 0);
}

bool CMainFrame::isBusy() const
{
    // IsBusy is not const, hence the cast. It holds as long as IsBusy changes nothing in the
    // frame.
    return const_cast<CMainFrame*>(this)->IsBusy();
}

bool CMainFrame::isLookupQueued(const QString& kind) const
{
    return m_engine && m_engine->IsLookupQueued(kind);
}

void CMainFrame::removeQueuedLookups(const QString& kind)
{
    if (m_engine)
        m_engine->RemoveQueuedLookups(kind);
}

// Gives the engine a limit of three seconds for its shutdown. Without an engine there is nothing
// to stop.
void CMainFrame::stopRunningLookups()
{
    if (m_engine)
        m_engine->shutDown(std::chrono::seconds(3));
}

// The engine gets its tick before the queue list updates its count, so the list shows the queue as
// the tick left it. Other timer ids go to the base frame alone.
void CMainFrame::OnTimerTick(int timerId)
{
    CTarnwickFrame::OnTimerTick(timerId);
    if (timerId == kLookupTimerId && m_engine)
        m_engine->OnTimerTick();
    if (timerId == kLookupTimerId && m_queueList)
        m_queueList->UpdateItemCount();
}

// The frame owns the result and lends the handler a bare pointer; the object is freed when this
// method returns, so the handler must not keep it. m_results has to exist whenever m_engine does,
// since only the engine is tested. The status panes are refreshed only if the handler returns
// true.
void CMainFrame::OnWhoisResult(long long code, std::unique_ptr<WorkerResult> lookup)
{
    if (m_engine &&
        LookupEngineResults::HandleWhoisResult(*m_engine, *m_results, code, lookup.get()))
        UpdateStatusPanes();
}

// Returns the handler's own answer, and false while there is no handler. The TTL, zone, ping and
// MX results below return true in either case.
bool CMainFrame::OnHttpGetDone(const QString& key1, const QString& key2, const QString& body,
                               const QString& headers, bool success)
{
    return m_results && m_results->OnHttpGetDone(key1, key2, body, headers, success);
}

// The last two arguments are part of the signature but are not passed on to the handler.
bool CMainFrame::OnDnsResult(const QString& domain, const QStringList& hostPrefixes,
                             const QStringList& addresses, const QStringList& reverseNames,
                             const QStringList&, int)
{
    return m_results && m_results->OnDnsResult(domain, hostPrefixes, addresses, reverseNames);
}

bool CMainFrame::OnTtlResult(const QString& domain, int ttl)
{
    if (m_results)
        m_results->OnTtlResult(domain, ttl);
    return true;
}

bool CMainFrame::OnZoneResult(const QString& domain, const QString& records)
{
    if (m_results)
        m_results->OnZoneResult(domain, records);
    return true;
}

bool CMainFrame::OnPingResult(const QString& host, const QList<int>& roundTrips, bool final)
{
    if (m_results)
        m_results->OnPingResult(host, roundTrips, final);
    return true;
}

bool CMainFrame::OnMxResult(const QString& domain, const QString& exchangers,
                            const QString& addresses)
{
    if (m_results)
        m_results->OnMxResult(domain, exchangers, addresses);
    return true;
}

// DocumentFrame.

bool CMainFrame::IsLookupQueued() const
{
    return isLookupQueued(QStringLiteral("all"));
}

// Queued, so the removal runs from the event loop after the current call has unwound, not in the
// middle of the caller's work. It uses the same "all" kind that IsLookupQueued asks about.
void CMainFrame::PostStopAllLookups()
{
    QMetaObject::invokeMethod(
        this, [this] { removeQueuedLookups(QStringLiteral("all")); }, Qt::QueuedConnection);
}

// Returns -1 when there is no engine.
int CMainFrame::AutoLookupCursor() const
{
    return m_engine ? m_engine->autoscanCursor() : -1;
}

// LookupShell.

LookupDocument* CMainFrame::activeDocument()
{
    return project();
}

// No value means that there is no list or that it has no "Domain" column to read names from. An
// empty list means something else: the column is there, but no domain is listed or selected.
std::optional<QStringList> CMainFrame::listedDomains(bool all)
{
    if (!m_listView || m_listView->FindColumn(QStringLiteral("Domain")) < 0)
        return std::nullopt;
    QStringList domains;
    if (all)
        m_listView->GetAllDomains(domains);
    else
        m_listView->GetSelectedDomains(domains);
    return domains;
}

void CMainFrame::setStatusMessage(const QString& text)
{
    SetStatusMessage(text);
}

// Only the count of running whois lookups is used: the animation runs while it is above zero. The
// first argument is ignored.
void CMainFrame::showLookupState(int, int runningWhoisCount)
{
    SetBusyAnimation(runningWhoisCount > 0);
    UpdateStatusPanes();
    commands().requestUpdate(); // the stop commands follow the queue
}

int CMainFrame::runningHttpRequestsTagged(const QString&) const
{
    return 0;
}

// No value means that no valid access time is known for the host, which callers must tell apart
// from zero seconds.
std::optional<double> CMainFrame::secondsSinceHostAccess(const QString& host) const
{
    const OleDateTime last = GetHostLastAccess(host);
    if (!last.isValid())
        return std::nullopt;
    // The difference comes in days, so it is multiplied by the 86400 seconds of a day: half a day
    // gives 43200.
    return UiServices::clock().now().daysSince(last) * 86400.0;
}

// Splits the tag at the first "::::" into the two keys of the request. For "abc::::def" the split
// is at 3, key1 is "abc" and key2 starts at 3 + 4 = 7, "def". A tag without the separator becomes
// key1 whole, with key2 empty.
bool CMainFrame::startHttpGet(const QString& url, const QString& tag)
{
    const qsizetype split = tag.indexOf(QStringLiteral("::::"));
    const QString key1 = split < 0 ? tag : tag.left(split);
    const QString key2 = split < 0 ? QString() : tag.mid(split + 4);
    return StartHttpGet(url, key1, key2, 0, QString(), true);
}

// RegistrarLookups.

bool CMainFrame::IsRegistrarConfigured(const QString& registrar) const
{
    // The leading :: picks the free function. Without it the name would resolve to this member,
    // which would call itself without end. The same holds for the two requests below.
    return ::IsRegistrarConfigured(registrar);
}

bool CMainFrame::RequestRegistrarWhois(const QString& domain, const QString& registrar)
{
    return ::RequestRegistrarWhois(domain, registrar);
}

bool CMainFrame::RequestRegistrarDomainList(const QString& registrar, const QString& group)
{
    return ::RequestRegistrarDomainList(registrar, group);
}
