/*
 * Looks up a domain's mail exchangers and packs the answer into one text of four lines. The
 * starter pairs a job record with a worker thread and hands both to the job lists. The worker runs
 * the blocking lookups on its own copies and posts the text with the job's address, by which the
 * receiver can free the job.
 */
#include "lookup/MxCheck.h"

#include "lookup/DnsResolver.h"
#include "lookup/JobThread.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"

QString MxCheckThread(const QString& domain, const DnsRecordTarget& target)
{
    const QString dash = QStringLiteral("-");
    std::vector<DnsRecord> records;
    QueryDnsRecords(domain, DnsRecordType::kMx, records, target);
    QString exchangers;
    QString preferences;
    // Both texts grow in step, so the nth exchanger matches the nth preference: 10 for a.example
    // and 20 for b.example give "a.example,b.example," and "10,20,".
    for (const DnsRecord& record : records) {
        if (record.type != DnsRecordType::kMx)
            continue;
        exchangers += record.target + u',';
        preferences += QString::number(record.preference) + u',';
    }
    if (exchangers.isEmpty())
        exchangers = preferences = dash;
    QString addresses;
    if (exchangers != dash) {
        for (const QString& exchanger : exchangers.split(u',', Qt::SkipEmptyParts)) {
            QString address = dash;
            ResolveWithSystem(exchanger, address);
            addresses += address + u',';
        }
    } else {
        addresses = dash;
    }
    return domain + u'\n' + exchangers + u'\n' + preferences + u'\n' + addresses;
}

bool StartMxCheck(const QString& domain, std::shared_ptr<WorkerMailbox> mailbox,
                  NetworkJobLists& lists, const DnsRecordTarget& target)
{
    auto job = std::make_unique<MxCheckJob>(MxCheckJob{domain});
    // The worker passes this address on but never reads through it, since the job belongs to the
    // lists.
    const MxCheckJob* key = job.get();
    auto thread = std::make_unique<JobThread>(
        [key, domain, target, mailbox = std::move(mailbox)](const std::atomic<bool>& cancel) {
            QString text = MxCheckThread(domain, target);
            // The lookups don't see the cancel flag: a cancelled check still runs to its end, and
            // only its result is dropped.
            if (mailbox && !cancel.load())
                mailbox->post(static_cast<int>(WorkerMessage::MxResult), kMxCheckResultCode,
                              std::make_unique<MxCheckResult>(key, std::move(text)));
        });
    lists.add(NetworkJobList::MxChecks, std::move(job), std::move(thread));
    return true;
}
