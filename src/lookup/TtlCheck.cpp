/*
 * Finds the TTL of a domain's A record on a worker thread and posts it to a mailbox. StartTtlCheck
 * puts the job and its thread in the shared lists, while the thread works on its own copy, calls
 * QueryAddressTtl and sends that copy back as the result. The options from the settings travel
 * along in the job.
 */
#include "lookup/TtlCheck.h"

#include "lookup/DnsCheckJob.h"
#include "lookup/JobThread.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"

#include <limits>

int TtlCheckOptionsFromSettings()
{
    const QString settings = QStringLiteral("Settings");
    // Each option is a separate bit, so adding them works like a bitwise or: both together give
    // 1048584.
    int options = 0;
    if (GetProfileInt(settings, QStringLiteral("Bypass Cache for TTL Lookup"), 0) != 0)
        options += kTtlBypassCache;
    if (GetProfileInt(settings, QStringLiteral("Do not reset TTL values"), 0) != 0)
        options += kTtlKeepTtlValues;
    return options;
}

int QueryAddressTtl(const QString& domain, const DnsRecordTarget& target)
{
    std::vector<DnsRecord> records;
    if (QueryDnsRecords(domain, DnsRecordType::kA, records, target) != 0 || records.empty() ||
        records.front().type != DnsRecordType::kA)
        return -1;
    // A TTL over 2^31 - 1 is read as 0 (RFC 2181 section 8).
    const quint32 ttl = records.front().ttl;
    return ttl > quint32(std::numeric_limits<int>::max()) ? 0 : int(ttl);
}

bool StartTtlCheck(const QString& domain, int options, std::shared_ptr<WorkerMailbox> mailbox,
                   NetworkJobLists& lists, const DnsRecordTarget& target)
{
    auto job = std::make_unique<DnsCheckJob>();
    job->domain = domain;
    job->options = options;
    // Taken before the job is moved into the list. The worker passes the pointer on with the
    // result and never reads through it.
    const DnsCheckJob* key = job.get();
    auto thread =
        std::make_unique<JobThread>([key, input = *job, target, mailbox = std::move(mailbox)](
                                        const std::atomic<bool>& cancel) mutable {
            input.ttl = QueryAddressTtl(input.domain, target);
            // A check cancelled during the query, or started without a mailbox, ends without
            // posting a result.
            if (mailbox && !cancel.load())
                mailbox->post(static_cast<int>(WorkerMessage::TtlResult), kTtlCheckResultCode,
                              std::make_unique<DnsCheckResult>(key, std::move(input)));
        });
    lists.add(NetworkJobList::TtlChecks, std::move(job), std::move(thread));
    return true;
}
