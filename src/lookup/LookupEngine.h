#pragma once

#include "lookup/CWhoisLookupArray.h"
#include "lookup/IpWhois.h"
#include "lookup/LookupQueue.h"
#include "lookup/LookupWalk.h"
#include "lookup/WhoisLookupJob.h"
#include "platform/OleDateTime.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

class CHttpGetArray;
class LookupDocument;
class LookupShell;
class MonotonicClock;
class NetworkJobLists;
class RegistrarLookups;
class WorkerMailbox;

/// The lookup engine of the main window: the lookup queue, the timer that
/// drains it at a bounded rate, the running whois lookups with their
/// per-server admission, the lookup commands and the automatic scan.
///
/// It lives on the user-interface thread and is owned by the main frame,
/// which forwards its commands to it; it reaches the window, the document
/// and the registrar clients through the narrow interfaces it is given.
/// Workers hand their results to the mailbox; the frame's handlers free the
/// finished lookups.
class LookupEngine final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupEngine)

public:
    /// Where the engine's work goes; members left null take the process's
    /// own (the system clock, the HTTP request registry, the network job
    /// lists, the IP registries' referral reader).
    struct Setup
    {
        std::shared_ptr<WorkerMailbox> mailbox;
        const MonotonicClock* clock = nullptr;
        const CHttpGetArray* httpRequests = nullptr;
        NetworkJobLists* networkJobs = nullptr;
        WhoisLookupEnvironment whois;
        IpWhoisEnvironment ipWhois;
        quint16 dnsCheckPort = 53;
    };

    LookupEngine(LookupShell& shell, RegistrarLookups& registrars, Setup setup,
                 QObject* parent = nullptr);
    ~LookupEngine() override;

    // The queue.
    /// Adds "kind::domain::parameter" unless an equal entry (ignoring case)
    /// is queued; always true.
    bool QueueLookup(const QString& kind, const QString& domain, const QString& parameter,
                     bool front);
    /// Queues a whois lookup when the domain is due (always, unless
    /// write-protected or absent, with `force`). A domain whose last lookup
    /// failed is due once the retry delay has passed, or at once in a
    /// command over the highlighted rows. False when not due or no document
    /// is open.
    bool QueueWhoisLookup(const QString& domain, const QString& server, bool front, bool force);
    bool QueueDnsLookup(const QString& domain, bool front);
    /// Registrar API whois; false when the registrar is not configured or
    /// no document is open.
    bool QueueApiWhois(const QString& domain, const QString& registrar);
    bool QueueApiDomainList(const QString& registrar, const QString& groupName);
    /// For the domain finder: a quick DNS test or a whois lookup.
    bool QueueAvailabilityLookup(const QString& domain, bool front);
    /// Queues nothing; always false.
    bool QueueZoneNsCheck(const QString& domain);
    void RemoveQueuedLookups(const QString& kind);
    bool IsLookupQueued(const QString& kind) const;
    /// "Stop All Lookups": empties the queue and cancels the running whois
    /// lookups and network checks when the user says yes.
    void OnStopAllLookups();
    /// Whois lookups or network checks are running.
    bool hasRunningLookups() const;
    /// Cancels and frees every running whois lookup and network check.
    void stopRunningLookups();
    /// "Stop Some Lookups...": removes the kinds chosen in the dialog.
    void OnStopSomeLookups();
    const LookupQueue& queue() const { return m_queue; }

    // The timer and the dispatcher.
    /// "Settings"/"Lookup Queue Poll Interval" in milliseconds, 500..5000.
    static int TimerIntervalMs();
    /// Starts the timer that calls `timerFired`.
    void startTimer();
    void stopTimer();
    /// The timer's handler: one tick, unless a tick is running already (a
    /// dialog shown by a tick delivers timer events too); false then.
    bool timerFired();
    void OnTimerTick();
    /// Starts at most the poll frequency of entries from the head; refused
    /// entries go back to the tail. Always true.
    bool DispatchLookupQueue();
    /// E-mail jobs while the queue is busy; alerts and the automatic scan
    /// once it is empty.
    void AfterQueueDispatch();
    /// Running HTTP requests, whois lookups, ping and MX checks.
    int inFlightCount() const;
    int pollFrequency() const { return m_pollFrequency; }
    bool lookupsPaused() const { return m_lookupsPaused; }
    void setLookupsPaused(bool paused) { m_lookupsPaused = paused; }
    int autoscanCursor() const { return m_autoscanCursor; }

    // Route targets: false refuses the start (the entry waits).
    bool DispatchWhois(const QString& domain, const QString& server);
    bool DispatchFinderWhois(const QString& domain, const QString& server);
    bool DispatchIpWhois(const QString& domain, const QString& server);
    bool DispatchHomePageCheck(const QString& kind, const QString& domain, const QString& address);
    bool DispatchWebRequest(const QString& kind, const QString& domain, const QString& address);
    bool HasTrademarkSession() const;
    void RequestTrademarkSession(const QString& domain);
    QString TrademarkSession;

    // Lookup commands and the automatic scan.
    /// Queues the checks of `mask` for every listed row (`all`) or the
    /// highlighted rows. Always true.
    bool QueueLookupsForDomains(bool all, quint32 mask);
    void QueueChecksForDomain(const QString& domain, quint32 mask);
    /// Reads the automatic scan's switches and intervals ("Alert Settings").
    void LoadAutoscanSettings();
    /// Runs the lookup command `commandId`; false when it is none.
    bool OnLookupCommand(int commandId);
    /// "Lookup All...": whois and DNS of every listed domain.
    void OnLookupAll();
    /// "Lookup Some...": through the "Domain Lookups" dialog.
    void OnLookupSome();
    /// Enables commands that need a project with at least one domain.
    bool OnUpdateNeedsDomains() const;
    quint32 autoscanFlags() const { return m_autoscanFlags; }

    // Whois lookups.
    CWhoisLookupArray& runningLookups() { return m_running; }
    const CWhoisLookupArray& runningLookups() const { return m_running; }
    /// Stops the timer, cancels the running lookups and frees them after a
    /// bounded wait; false when some worker was still running.
    bool shutDown(std::chrono::milliseconds wait);

private:
    /// A check that queues its entry when the domain is due.
    struct DueCheck
    {
        const QString& kind;
        const QString& parameter;
        const QString& dateColumn;
        quint32 autoscanBit;
        int autoscanInterval;
        bool front;
        bool force;
    };
    DueCheck whoisCheck(const QString& server, bool front, bool force) const;
    DueCheck dnsCheck(bool front) const;

    bool route(const LookupQueueEntry& entry);
    /// The interval of the check's due test: the automatic scan's while its
    /// switch is on, else "Lookup Interval"; -1 when forced.
    int dueIntervalMinutes(const DueCheck& check) const;
    int whoisDueInterval() const;
    /// The automatic scan's checks for a domain, less those whose lookup
    /// of the domain runs.
    quint32 autoscanMaskFor(const QString& domain) const;
    /// Queues the check's entry (prepared by the queue) when the domain is due.
    bool queueDueLookup(const DueCheck& check, const QString& domain,
                        const LookupQueue::Prepared& prepared);
    /// "Settings"/"Lookup Interval", read once per command walk.
    int lookupIntervalMinutes() const;
    int runningHttpRequests() const;
    bool underHttpLimit() const;

    LookupShell& m_shell;
    RegistrarLookups& m_registrars;
    Setup m_setup;
    LookupQueue m_queue;
    CWhoisLookupArray m_running;
    QTimer m_timer;
    int m_pollFrequency;
    bool m_lookupsPaused = false;
    bool m_inTick = false;
    int m_autoscanCursor = 0;
    quint32 m_autoscanFlags = 0;
    int m_whoisIntervalMinutes = 1440;
    int m_dnsIntervalMinutes = 1440;
    int m_httpIntervalMinutes = 1440;
    int m_pingIntervalMinutes = 1440;
    /// Set while a command walks the list: its interval, time and due tests.
    std::optional<LookupWalk> m_walk;
};
