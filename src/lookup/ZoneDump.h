#pragma once

#include "lookup/NetworkJobLists.h"

#include <QString>

#include <atomic>
#include <memory>

class WorkerMailbox;

/// The code that goes with a finished zone listing's result message.
inline constexpr long long kZoneDumpResultCode = 26;

/// How a zone listing reaches its server; only tests change the port.
struct ZoneDumpOptions
{
    quint16 port = 53;
    int timeoutMs = 30000;
    const std::atomic<bool>* cancel = nullptr;
};

/// Starts a listing of the records of `domain`'s zone from the DNS server
/// `server` on a worker thread; the `DnsCheckJob` joins the zone list and
/// its result (a filled copy, `recordText` set) is posted to `mailbox` as
/// a `DnsCheckResult`.
bool StartZoneDump(const QString& domain, const QString& server,
                   std::shared_ptr<WorkerMailbox> mailbox,
                   NetworkJobLists& lists = NetworkJobLists::instance(), quint16 port = 53);

/// Transfers the zone from the server (a name or an address) and appends
/// one entry per MX, A, NS, SOA and CNAME record to `out`; on failure `out`
/// becomes the server and the error instead. A line with the present date
/// and time ends it either way. True when the transfer succeeded.
bool DumpZoneRecords(const QString& domain, const QString& server, QString& out,
                     const ZoneDumpOptions& options = {});
