#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

struct DnsCheckJob;
class NetworkJobLists;
class WorkerMailbox;

/// The code that goes with a finished DNS check's result message.
inline constexpr long long kDnsCheckResultCode = 25;
/// DNS checks that may run at once; a start over it is refused and the
/// entry goes back to the queue.
inline constexpr int kMaxRunningDnsChecks = 10;

/// Starts a DNS check of `domain` and of each `prefixes` host of it on a
/// worker thread; the job joins the DNS check list and its result is posted
/// to `mailbox` (none when it is null, and the job then stays listed).
/// False when `kMaxRunningDnsChecks` checks are already listed.
bool StartDnsCheck(const QString& domain, const QStringList& prefixes, const QString& dnsServer,
                   bool listNameServers, std::shared_ptr<WorkerMailbox> mailbox,
                   NetworkJobLists& lists, quint16 dnsPort = 53);
/// The same on the process's lists.
bool StartDnsCheck(const QString& domain, const QStringList& prefixes, const QString& dnsServer,
                   bool listNameServers, std::shared_ptr<WorkerMailbox> mailbox);

/// Whether a DNS check of the domain (any letter case) is listed.
bool IsDnsCheckRunning(const QString& domain, const NetworkJobLists& lists);

/// Runs the check on the calling thread and fills the job's address,
/// reverse-name and name-server lists.
void DnsCheckThread(DnsCheckJob& job, const std::atomic<bool>* cancel = nullptr);

/// The DNS server for the next check: empty (the system) unless "Use
/// External DNS for IP Check" is set; then "External DNS IP (IPv4)", or,
/// when that is empty, the first system name server or the built-in
/// resolver, which is also stored there.
QString ChooseDnsCheckServer();
