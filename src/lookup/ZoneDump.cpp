/*
 * Lists the records of a DNS zone as text, either directly or on a worker thread. The threaded
 * form copies its job into the worker, which runs the direct form on that copy and posts it back
 * as the result. Failure travels the same way as success: the error is written into the record
 * text, so the receiver gets a message in both cases unless the job was cancelled or has no
 * mailbox.
 */
#include "lookup/ZoneDump.h"

#include "foundation/DateHelpers.h"
#include "lookup/CurrentDateTime.h"
#include "lookup/DnsCheckJob.h"
#include "lookup/DnsResolver.h"
#include "lookup/JobThread.h"
#include "lookup/ZoneTransfer.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"

namespace {

// Each entry ends with a line feed, so entries can be joined as they are. A record of another type
// gives an empty text and leaves no trace in the listing.
QString recordEntry(const DnsRecord& r)
{
    const QChar tab = u'\t';
    switch (r.type) {
    case DnsRecordType::kMx:
        return QStringLiteral("\tMX\t") + r.owner + tab + r.target + QStringLiteral("\tpref:") +
               QString::number(r.preference) + u'\n';
    case DnsRecordType::kA:
        return QStringLiteral("\tA\t") + r.owner + QStringLiteral("\t[") + r.address +
               QStringLiteral("]\n");
    case DnsRecordType::kNs:
        return QStringLiteral("\tNS\t") + r.owner + tab + r.target + u'\n';
    case DnsRecordType::kCname:
        return QStringLiteral("\tCNAME\t") + r.owner + tab + r.target + u'\n';
    case DnsRecordType::kSoa:
        return QStringLiteral("\tSOA\t") + r.owner + QStringLiteral("\t\n\t\tnameserver: ") +
               r.target + QStringLiteral("\n\t\tadmin: ") + r.admin +
               QStringLiteral("\n\t\tserial: ") + QString::number(r.serial) +
               QStringLiteral("\n\t\trefresh: ") + QString::number(r.refresh) +
               QStringLiteral("\n\t\tttl: ") + QString::number(r.minimum) +
               QStringLiteral("\n\t\texpire: ") + QString::number(r.expire) +
               QStringLiteral("\n\t\tretry: ") + QString::number(r.retry) + u'\n';
    default:
        return QString();
    }
}

} // namespace

bool DumpZoneRecords(const QString& domain, const QString& server, QString& out,
                     const ZoneDumpOptions& options)
{
    // Starts as the caller's text, which is what the transfer gets if resolving leaves it
    // unchanged.
    QString address = server;
    ResolveWithSystem(server, address);
    ZoneTransfer transfer(address, options.port);
    transfer.setTimeoutMs(options.timeoutMs);
    transfer.setCancelFlag(options.cancel);
    std::vector<DnsRecord> records;
    QString error;
    const bool ok = transfer.run(domain, records, error);
    if (ok) {
        for (const DnsRecord& record : records)
            out += recordEntry(record);
    } else {
        // Assigns where the success branch appends, so text the caller already had in the output
        // is lost on failure.
        out = QStringLiteral("\tServer: ") + server + QStringLiteral("\n\tERROR: ") + error + u'\n';
    }
    out += QStringLiteral("\n\t[") + FormatDateTime(CurrentDateTime()) + QStringLiteral("]\n");
    return ok;
}

bool StartZoneDump(const QString& domain, const QString& server,
                   std::shared_ptr<WorkerMailbox> mailbox, NetworkJobLists& lists, quint16 port)
{
    auto job = std::make_unique<DnsCheckJob>();
    job->domain = domain;
    job->serverText = server;
    job->dnsPort = port;
    // Taken before the job is moved into the list; moving the unique_ptr leaves the object at the
    // same address. The worker passes the pointer on with the result and reads its input from its
    // own copy.
    const DnsCheckJob* key = job.get();
    auto thread = std::make_unique<JobThread>(
        [key, input = *job, mailbox = std::move(mailbox)](const std::atomic<bool>& cancel) mutable {
            ZoneDumpOptions options;
            options.port = input.dnsPort;
            options.cancel = &cancel;
            DumpZoneRecords(input.domain, input.serverText, input.recordText, options);
            // Tested after the transfer, so a job cancelled while it ran posts nothing.
            if (mailbox && !cancel.load())
                mailbox->post(static_cast<int>(WorkerMessage::ZoneResult), kZoneDumpResultCode,
                              std::make_unique<DnsCheckResult>(key, std::move(input)));
        });
    lists.add(NetworkJobList::ZoneDumps, std::move(job), std::move(thread));
    // Says that the job was handed to the list, not that the transfer succeeded.
    return true;
}
