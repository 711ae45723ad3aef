/*
 * Feeds a queue of lookups to the code that runs them, a few at each timer tick. The Queue methods
 * add entries, some only after the document's due test; a tick takes entries from the head and
 * route starts each by its kind or refuses it, which puts it back for later. Once the queue is
 * empty, the tick also runs alerts and offers a few table rows to the automatic scan. Running
 * whois lookups are tracked in m_running, other jobs in the network job lists and HTTP requests in
 * their own array, so counting and stopping have to look in more than one place.
 */
#include "lookup/LookupEngine.h"

#include "domaindata/DomainTableColumns.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/HttpRequestTag.h"
#include "lookup/DnsCheck.h"
#include "lookup/LookupDocument.h"
#include "lookup/LookupKindMask.h"
#include "lookup/LookupShell.h"
#include "lookup/MonotonicClock.h"
#include "lookup/MxCheck.h"
#include "lookup/NetworkJobLists.h"
#include "lookup/PingTest.h"
#include "lookup/RegistrarLookups.h"
#include "lookup/TtlCheck.h"
#include "lookup/WhoisReferral.h"
#include "lookup/ZoneDump.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

namespace {

const QString kAuto = QStringLiteral("auto");
const QString kWhoisKind = QStringLiteral("whois");
const QString kDnsKind = QStringLiteral("dns");
const QString kNoParameter = QStringLiteral("-");
// Given to each of the two shutdowns in stopRunningLookups separately, not shared between them.
constexpr std::chrono::milliseconds kStopWait{1000};

// Compares the whole name without regard to case: "WHOIS" matches "whois", but "apiwhois" does
// not.
bool isKind(const QString& kind, const char16_t* name)
{
    return kind.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
}

int settingsInt(const QString& key, int defaultValue)
{
    return GetProfileInt(kSettingsSection, key, defaultValue);
}

} // namespace

// Members are initialised in the order of their declaration, so m_setup must be declared before
// m_running, which takes its clock from it. The poll frequency is read once, here, and held to 4
// to 100: a stored 2 becomes 4, a stored 500 becomes 100.
LookupEngine::LookupEngine(LookupShell& shell, RegistrarLookups& registrars, Setup setup,
                           QObject* parent)
    : QObject(parent), m_shell(shell), m_registrars(registrars), m_setup(std::move(setup)),
      m_running(m_setup.clock ? *m_setup.clock : MonotonicClock::system()),
      m_pollFrequency(
          std::clamp(settingsInt(QStringLiteral("Lookup Queue Poll Frequency"), 8), 4, 100))
{
    // Fills in only what the caller left empty. Later code uses these pointers without testing
    // them.
    if (!m_setup.httpRequests)
        m_setup.httpRequests = &theHttpGetArray;
    if (!m_setup.networkJobs)
        m_setup.networkJobs = &NetworkJobLists::instance();
    if (!m_setup.ipWhois.referral) {
        // The current referral object is fetched at each call, not captured, so a replacement
        // takes effect for the next reply.
        m_setup.ipWhois.referral = [](const QString& reply, const QString& server, int& port,
                                      QString& query) {
            return WhoisReferral::current().GetIpWhoisReferral(reply, server, port, query);
        };
    }
    connect(&m_timer, &QTimer::timeout, this, &LookupEngine::timerFired);
    LoadAutoscanSettings();
}

LookupEngine::~LookupEngine()
{
    shutDown(std::chrono::seconds(2));
}

// ---- The queue ----

int LookupEngine::lookupIntervalMinutes() const
{
    // During a command's walk the walk supplies the interval; otherwise the setting does, with
    // 1440 minutes, one day, as its default.
    if (m_walk)
        return m_walk->lookupIntervalMinutes();
    return settingsInt(QStringLiteral("Lookup Interval"), 1440);
}

// Applies no due test, so callers that need one must make it first.
bool LookupEngine::QueueLookup(const QString& kind, const QString& domain, const QString& parameter,
                               bool front)
{
    m_queue.add(LookupQueueEntry{kind, domain, parameter}, front);
    return true;
}

LookupEngine::DueCheck LookupEngine::whoisCheck(const QString& server, bool front, bool force) const
{
    return {.kind = kWhoisKind,
            .parameter = server,
            .dateColumn = DomainTableColumns::Lookedup,
            .autoscanBit = 0x1,
            .autoscanInterval = m_whoisIntervalMinutes,
            .front = front,
            .force = force};
}

LookupEngine::DueCheck LookupEngine::dnsCheck(bool front) const
{
    return {.kind = kDnsKind,
            .parameter = kNoParameter,
            .dateColumn = DomainTableColumns::IpCheckedAt,
            .autoscanBit = 0x2,
            .autoscanInterval = m_dnsIntervalMinutes,
            .front = front,
            .force = false};
}

// Force gives -1, and an interval below 1 makes the document's test ignore the last lookup time,
// though not write protection. Next comes the interval of an automatic scan that is switched on,
// then the general one. With flags 0x1, a whois check uses its own scan interval while a DNS
// check, bit 0x2, falls back to the general interval.
int LookupEngine::dueIntervalMinutes(const DueCheck& check) const
{
    if (check.force)
        return -1;
    if (m_autoscanFlags & check.autoscanBit)
        return check.autoscanInterval;
    return lookupIntervalMinutes();
}

// True means the lookup was handed to the queue; false means it was not due or no document is
// open. The prepared form has to come from the same kind, domain and parameter as the entry added
// here.
bool LookupEngine::queueDueLookup(const DueCheck& check, const QString& domain,
                                  const LookupQueue::Prepared& prepared)
{
    const int interval = dueIntervalMinutes(check);
    LookupDocument* document = m_shell.activeDocument();
    if (!document)
        return false;
    // Outside a command's walk (the automatic scan, domains just added) a
    // failed lookup waits for its retry delay.
    const bool due = m_walk ? m_walk->isDue(*document, domain, check.dateColumn, interval)
                            : document->NeedsCheck(domain, check.dateColumn, interval,
                                                   LookupDocument::FailedLookup::RetryAfterDelay);
    if (!due)
        return false;
    m_queue.add(LookupQueueEntry{check.kind, domain, check.parameter}, check.front, prepared);
    return true;
}

bool LookupEngine::QueueWhoisLookup(const QString& domain, const QString& server, bool front,
                                    bool force)
{
    const DueCheck check = whoisCheck(server, front, force);
    return queueDueLookup(check, domain, m_queue.prepare({check.kind, domain, server}));
}

bool LookupEngine::QueueDnsLookup(const QString& domain, bool front)
{
    const DueCheck check = dnsCheck(front);
    return queueDueLookup(check, domain, m_queue.prepare({check.kind, domain, check.parameter}));
}

bool LookupEngine::QueueApiWhois(const QString& domain, const QString& registrar)
{
    if (!m_registrars.IsRegistrarConfigured(registrar) || !m_shell.activeDocument())
        return false;
    return QueueLookup(QStringLiteral("apiwhois"), domain, registrar, false);
}

// The group name travels in the entry's domain field and the registrar in its parameter; route
// relies on this and passes them on in swapped order.
bool LookupEngine::QueueApiDomainList(const QString& registrar, const QString& groupName)
{
    if (!m_registrars.IsRegistrarConfigured(registrar) || !m_shell.activeDocument())
        return false;
    return QueueLookup(QStringLiteral("apiwhoislist"), groupName, registrar, false);
}

bool LookupEngine::QueueAvailabilityLookup(const QString& domain, bool front)
{
    const int interval = lookupIntervalMinutes();
    LookupDocument* document = m_shell.activeDocument();
    if (!document || !document->FinderNeedsCheck(domain, interval))
        return false;
    // With the setting on, the finder asks through DNS under its own kind; with it off, an
    // ordinary whois lookup is queued.
    if (settingsInt(QStringLiteral("Minimize Whois Lookups"), 1))
        return QueueLookup(QStringLiteral("avail"), domain, QStringLiteral("dns"), front);
    return QueueLookup(QStringLiteral("whois"), domain, kAuto, false);
}

bool LookupEngine::QueueZoneNsCheck(const QString& /*domain*/)
{
    lookupIntervalMinutes();
    return false;
}

void LookupEngine::RemoveQueuedLookups(const QString& kind)
{
    m_queue.removeKind(kind);
}

bool LookupEngine::IsLookupQueued(const QString& kind) const
{
    return m_queue.containsKind(kind);
}

bool LookupEngine::hasRunningLookups() const
{
    return m_running.count() > 0 || m_setup.networkJobs->IsAnyNetworkJobRunning();
}

void LookupEngine::OnStopAllLookups()
{
    // Read once before the question, so that what gets stopped is what the user agreed to: if only
    // queued lookups were named, running ones are left alone.
    const bool running = hasRunningLookups();
    const QString question = running ? QStringLiteral("Stop All Lookups, Queued and Running?")
                                     : QStringLiteral("Stop All Queued Lookups?");
    if (UiServices::prompter().showMessage(question, QString(), MessageButtons::YesNoCancel,
                                           MessageIcon::Question) != MessageAnswer::Yes)
        return;
    // The queue is emptied first, leaving nothing to start in place of the lookups being stopped.
    m_queue.clear();
    if (running)
        stopRunningLookups();
}

void LookupEngine::stopRunningLookups()
{
    // A lookup waiting for a silent server stops at its next look at the
    // cancel flag; its result is never delivered.
    m_running.shutDown(kStopWait);
    m_setup.networkJobs->shutDown(kStopWait);
}

void LookupEngine::OnStopSomeLookups()
{
    const std::optional<QStringList> kinds = m_shell.runStopLookupDialog();
    // Without a choice from the dialog nothing changes. With one, only queued entries of those
    // kinds go; lookups already running carry on.
    if (!kinds)
        return;
    for (const QString& kind : *kinds)
        RemoveQueuedLookups(kind);
}

// ---- The timer and the dispatcher ----

int LookupEngine::TimerIntervalMs()
{
    const int stored = settingsInt(QStringLiteral("Lookup Queue Poll Interval"), 3000);
    // Out-of-range values fall to the slow end, small ones are raised: -1 and 6000 give 5000, 200
    // gives 500, 3000 stays.
    if (stored > 5000 || stored < 0)
        return 5000;
    return std::max(stored, 500);
}

void LookupEngine::startTimer()
{
    // The interval is read at each start, so a changed setting counts from the next start on.
    m_timer.start(TimerIntervalMs());
}

void LookupEngine::stopTimer()
{
    m_timer.stop();
}

bool LookupEngine::timerFired()
{
    // If something within a tick runs an event loop, the timer can fire again before the tick is
    // over. The inner call is turned away, as two passes over the same queue and scan cursor would
    // mix.
    if (m_inTick)
        return false;
    m_inTick = true;
    OnTimerTick();
    m_inTick = false;
    return true;
}

int LookupEngine::runningHttpRequests() const
{
    return m_setup.httpRequests->runningCount();
}

// Serves the status text. It adds HTTP requests and three of the job lists, whereas
// hasRunningLookups asks about any network job and leaves HTTP requests out, so neither can stand
// in for the other.
int LookupEngine::inFlightCount() const
{
    const NetworkJobLists& jobs = *m_setup.networkJobs;
    return runningHttpRequests() + m_running.count() + jobs.count(NetworkJobList::PingTests) +
           jobs.count(NetworkJobList::Unused3) + jobs.count(NetworkJobList::MxChecks);
}

void LookupEngine::OnTimerTick()
{
    // Counted before dispatching, so lookups started in this tick first show in the message of the
    // next one; the state shown at the end is already up to date.
    const int inFlight = inFlightCount();
    m_shell.setStatusMessage(inFlight >= 1 ? QStringLiteral("%1 lookups in progress").arg(inFlight)
                                           : QStringLiteral("Ready"));
    // A pause also holds back waiting mails, alerts and the automatic scan, since these run at the
    // end of the dispatch.
    if (!m_lookupsPaused)
        DispatchLookupQueue();
    m_shell.showLookupState(m_queue.count(), m_running.count());
}

bool LookupEngine::DispatchLookupQueue()
{
    int taken = 0;
    m_running.beginPass();
    while (!m_queue.isEmpty()) {
        LookupQueueEntry entry = *m_queue.takeHead();
        if (!route(entry))
            m_queue.putBack(std::move(entry));
        // Refused entries count as well. If only started ones did, a queue full of entries that
        // can't start yet could keep this loop from ending. With a frequency of 8 and 20 entries
        // queued, a tick makes 8 attempts.
        if (++taken >= m_pollFrequency)
            break;
    }
    m_running.endPass();
    AfterQueueDispatch();
    return true;
}

// False means "not now" and returns the entry to the queue; true means the queue is finished with
// it. A new kind must therefore return false only for a condition that can pass.
bool LookupEngine::route(const LookupQueueEntry& entry)
{
    const QString& kind = entry.kind;
    const QString& domain = entry.middle;
    const QString& parameter = entry.parameter;
    const std::shared_ptr<WorkerMailbox>& mailbox = m_setup.mailbox;
    NetworkJobLists& jobs = *m_setup.networkJobs;
    if (isKind(kind, u"whois"))
        return DispatchWhois(domain, parameter);
    if (isKind(kind, u"apiwhois"))
        return m_registrars.RequestRegistrarWhois(domain, parameter);
    // For this kind the domain field holds the group name, hence the registrar from the parameter
    // goes first.
    if (isKind(kind, u"apiwhoislist"))
        return m_registrars.RequestRegistrarDomainList(parameter, domain);
    if (isKind(kind, u"ipwhois"))
        return DispatchIpWhois(domain, parameter);
    if (isKind(kind, u"avail") || isKind(kind, u"awhois"))
        return DispatchFinderWhois(domain, parameter);
    if (isKind(kind, u"dns"))
        return StartDnsCheck(domain, {QStringLiteral("www")}, ChooseDnsCheckServer(), false,
                             mailbox, jobs, m_setup.dnsCheckPort);
    if (isKind(kind, u"ping"))
        return StartPingTest(domain, mailbox, jobs);
    if (isKind(kind, u"mx"))
        return StartMxCheck(domain, mailbox, jobs);
    if (isKind(kind, u"zone"))
        return StartZoneDump(domain, parameter, mailbox, jobs);
    if (isKind(kind, u"ttl"))
        return StartTtlCheck(domain, TtlCheckOptionsFromSettings(), mailbox, jobs);
    if (isKind(kind, u"KVSA_NOHCW"))
        return DispatchHomePageCheck(kind, domain, parameter);
    if (isKind(kind, u"alexa") || isKind(kind, u"tesslogin"))
        return DispatchWebRequest(kind, domain, parameter);
    // Without a usable session the entry is refused and stays queued, because its address needs
    // the session's value.
    if (isKind(kind, u"tessfreeform")) {
        if (HasTrademarkSession())
            return DispatchWebRequest(kind, domain, parameter);
        RequestTrademarkSession(domain);
        return false;
    }
    return true; // an unknown kind is dropped
}

void LookupEngine::AfterQueueDispatch()
{
    LookupDocument* document = m_shell.activeDocument();
    if (!document)
        return;
    // Also when the queue is empty: a failed alert mail is told at once.
    document->StartPendingEmails();
    if (!m_queue.isEmpty())
        return;
    document->DispatchAlerts(settingsInt(QStringLiteral("Process Alerts Faster"), 1) != 0);
    if (m_autoscanFlags == 0)
        return;
    // Offers two rows per tick and remembers where it stopped. With 5 rows and the cursor at 4,
    // rows 4 and 0 are offered and the next tick begins at 1. The wrap is tested before each row,
    // which also covers a table that has become shorter since the last tick. An unnamed row is
    // passed over but still uses up one of the two turns.
    for (int offered = 0; offered < 2; ++offered) {
        if (m_autoscanCursor >= document->domainRowCount())
            m_autoscanCursor = 0;
        const QString name = document->GetAutoLookupDomain(m_autoscanCursor);
        if (!name.isEmpty())
            QueueChecksForDomain(name, autoscanMaskFor(name));
        ++m_autoscanCursor;
    }
}

quint32 LookupEngine::autoscanMaskFor(const QString& domain) const
{
    // A domain dispatched a moment ago stays due until its result is
    // stored; queued again now, it would be asked a second time as soon as
    // the first lookup ends. (Queued lookups need no test: the scan runs
    // only on an empty queue, and the queue holds no entry twice.)
    quint32 mask = m_autoscanFlags;
    // A result of 0 or more is the place of a running lookup, so 0 counts as found.
    if (m_running.FindLookupByDomain(domain) >= 0)
        mask &= ~LookupKindMask::kWhois;
    if (IsDnsCheckRunning(domain, *m_setup.networkJobs))
        mask &= ~LookupKindMask::kDns;
    return mask;
}

bool LookupEngine::DispatchWhois(const QString& domain, const QString& server)
{
    if (!m_shell.activeDocument())
        return false;
    return StartWhoisLookup(m_running, domain, server, m_setup.mailbox, false, false, false,
                            m_setup.whois);
}

// Differs from DispatchWhois only in the last of the three flags, which is true here. The
// missing-document test comes first in both, so the entry waits in the queue until a document is
// open.
bool LookupEngine::DispatchFinderWhois(const QString& domain, const QString& server)
{
    if (!m_shell.activeDocument())
        return false;
    return StartWhoisLookup(m_running, domain, server, m_setup.mailbox, false, false, true,
                            m_setup.whois);
}

bool LookupEngine::DispatchIpWhois(const QString& domain, const QString& server)
{
    if (!m_shell.activeDocument())
        return false;
    return StartIpWhoisLookup(m_running, domain, server, m_setup.mailbox, m_setup.ipWhois);
}

bool LookupEngine::underHttpLimit() const
{
    return runningHttpRequests() <= settingsInt(QStringLiteral("Max Simul Http Connections"), 4);
}

// Obeys the limit on simultaneous requests but, unlike DispatchWebRequest, no waiting time per
// host. The tag carries domain, kind and address along with the request.
bool LookupEngine::DispatchHomePageCheck(const QString& kind, const QString& domain,
                                         const QString& address)
{
    if (!underHttpLimit())
        return false;
    m_shell.startHttpGet(address, HttpRequestTag::join(domain, kind, address));
    return true;
}

bool LookupEngine::DispatchWebRequest(const QString& kind, const QString& domain,
                                      const QString& address)
{
    if (!underHttpLimit())
        return false;
    const QString host = QUrl(address).host();
    if (!kind.contains(QStringLiteral("_NOHCW"))) {
        // No value means no earlier access to this host is known, and the request may go at once.
        if (const std::optional<double> since = m_shell.secondsSinceHostAccess(host)) {
            const int minWait = GetProfileInt(host, QStringLiteral("Connection Min Wait"), 5);
            const int maxWait =
                std::max(1, GetProfileInt(host, QStringLiteral("Connection Max Wait"), 20));
            // The random part runs from 0 to maxWait - 1, so the defaults 5 and 20 give 5 to 24
            // seconds. A fresh wait is drawn at each attempt, so a refused entry may get a shorter
            // or longer one next time. The lower limit of 1 above keeps the bound positive, as the
            // generator requires.
            const int wait = minWait + int(QRandomGenerator::global()->bounded(maxWait));
            if (*since < wait)
                return false;
        }
    }
    QString url = address;
    if (isKind(kind, u"tessfreeform")) {
        // These searches go one at a time and not beside a login, since they share the one session
        // value filled in below.
        if (m_shell.runningHttpRequestsTagged(QStringLiteral("tesslogin")) > 0 ||
            m_shell.runningHttpRequestsTagged(QStringLiteral("tessfreeform")) > 0)
            return false;
        url.replace(QStringLiteral("{state}"), TrademarkSession);
    }
    // The tag is built from the final address, after the placeholder was replaced, so it matches
    // what is really requested.
    m_shell.startHttpGet(url, HttpRequestTag::join(domain, kind, url));
    return true;
}

// An empty value and "ERR" in any case both count as having no session.
bool LookupEngine::HasTrademarkSession() const
{
    return !TrademarkSession.isEmpty() &&
           TrademarkSession.compare(QStringLiteral("ERR"), Qt::CaseInsensitive) != 0;
}

void LookupEngine::RequestTrademarkSession(const QString& /*domain*/) {}

// The timer stops first, so no tick can start new lookups while the running ones are being ended.
// The answer covers only the lookups in m_running; the network job lists are not touched here.
bool LookupEngine::shutDown(std::chrono::milliseconds wait)
{
    m_timer.stop();
    return m_running.shutDown(wait);
}
