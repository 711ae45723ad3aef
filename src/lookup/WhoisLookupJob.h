#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CWhoisLookupArray;
struct CWhoisLookup;
class WorkerMailbox;

/// What a whois lookup needs besides its own record: where the registry
/// pages of TLDs are found, how long to wait, and the readers that other
/// parts of the program supply.
struct WhoisLookupEnvironment
{
    /// The web site whose "/domains/root/db/<tld>.html" pages name the
    /// whois server of a TLD.
    QString rootZoneSite = QStringLiteral("https://www.iana.org");
    /// Wait for the root-zone page; 0 takes "Settings"/"HTTP Timeout".
    quint32 rootZoneTimeoutMs = 0;
    int receiveTimeoutMs = 18000;
    /// The registrar's whois server named in a registry reply (empty when
    /// none). Without it the worker follows no referral.
    std::function<QString(const QString& reply, const QString& server)> registrarReferral;
    /// DNS mode: the shared list of addresses that answer every name of a
    /// TLD (wildcards). Both must be safe to call from worker threads.
    std::function<bool(const QString& address)> isWildcardAddress;
    std::function<void(const QString& address)> addWildcardAddress;
};

/// Starts a whois lookup of `domain` on a worker thread and lists it in
/// `running`. An empty server or "auto" takes the server, port and query
/// template of the domain's TLD; any other server is asked as given, on
/// port 43 with an empty template, and the referral flag is dropped. The
/// DNS-mode flag only checks whether the domain resolves. False when a
/// lookup of the same domain runs or the server admits no more now.
///
/// The result is posted to `owner` as the whois result message with a
/// `CWhoisLookupResult`; nothing is posted once the lookup was cancelled.
bool StartWhoisLookup(CWhoisLookupArray& running, const QString& domain, const QString& server,
                      std::shared_ptr<WorkerMailbox> owner, bool referralInThread, bool dnsMode,
                      bool finder, const WhoisLookupEnvironment& environment = {});

/// Fills the server, query template and port of the domain's TLD, unless
/// the lookup is in DNS mode. Always true.
bool PrepareWhoisLookup(CWhoisLookup& lookup);

/// The lookup itself, on the calling thread: fills `reply`, `server` (when
/// discovered or referred) and `result`.
void WhoisThreadProc(CWhoisLookup& lookup, const WhoisLookupEnvironment& environment,
                     const std::atomic<bool>* cancel = nullptr);
