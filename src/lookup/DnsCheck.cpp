/*
 * Runs a domain's DNS check on a worker thread and hands the result back as a message.
 * StartDnsCheck lists a job record and gives the thread its own copy; DnsCheckThread resolves the
 * domain and its hosts into that copy, which is then posted with the record's address as key.
 * ChooseDnsCheckServer reads, and may fill in, the setting that names the server to ask.
 */
#include "lookup/DnsCheck.h"

#include "lookup/DnsCheckJob.h"
#include "lookup/DnsResolver.h"
#include "lookup/JobThread.h"
#include "lookup/NetworkJobLists.h"
#include "lookup/TrimCharacters.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"

namespace {

const QString kUseExternalDns = QStringLiteral("Use External DNS for IP Check");
const QString kExternalDnsIp = QStringLiteral("External DNS IP (IPv4)");

struct HostResult
{
    QString address;
    QString reverseName;
};

HostResult resolveHost(const QString& name, const DnsCheckJob& job, const DnsQueryOptions& options)
{
    // ResolveIpv4 gives "-" on failure, the same mark the reverse name starts with, so a failed
    // lookup leaves both fields at "-".
    HostResult out{ResolveIpv4(name, job.dnsServer, options), QStringLiteral("-")};
    // Reverse names always come from the system, whichever server gave the
    // forward answer.
    if (out.address != QStringLiteral("-")) {
        QString host;
        if (ReverseLookupIpv4(out.address, host))
            out.reverseName = host;
    }
    return out;
}

} // namespace

void DnsCheckThread(DnsCheckJob& job, const std::atomic<bool>* cancel)
{
    DnsQueryOptions options;
    options.port = job.dnsPort;
    options.cancel = cancel;

    const HostResult own = resolveHost(job.domain, job, options);
    job.addresses.clear();
    job.reverseNames.clear();
    // Slot 0 stands for the bare domain. Adding it to an empty list keeps the three lists equally
    // long, since the domain's own result is appended in any case.
    if (job.hostPrefixes.isEmpty())
        job.hostPrefixes.append(QString());
    job.addresses.append(own.address);
    job.reverseNames.append(own.reverseName);
    for (qsizetype i = 1; i < job.hostPrefixes.size(); ++i) {
        const QString host = TrimCharacters(job.hostPrefixes[i], u"\r\n .\t") + u'.' + job.domain;
        const HostResult result = resolveHost(host, job, options);
        job.addresses.append(result.address);
        job.reverseNames.append(result.reverseName);
    }
    if (job.options == 1)
        ListNameServers(job.domain, job.nameServers);
}

bool StartDnsCheck(const QString& domain, const QStringList& prefixes, const QString& dnsServer,
                   bool listNameServers, std::shared_ptr<WorkerMailbox> mailbox,
                   NetworkJobLists& lists, quint16 dnsPort)
{
    if (lists.count(NetworkJobList::DnsChecks) >= kMaxRunningDnsChecks)
        return false;
    auto job = std::make_unique<DnsCheckJob>();
    job->dnsServer = dnsServer;
    job->options = listNameServers ? 1 : 0;
    job->domain = domain;
    // Puts the domain itself in slot 0, which DnsCheckThread does not read as a prefix; without it
    // the first real prefix would be skipped.
    job->hostPrefixes.append(QString());
    job->hostPrefixes.append(prefixes);
    job->dnsPort = dnsPort;

    // The worker fills a copy and posts it; the listed record stays the
    // user-interface thread's alone.
    const DnsCheckJob* key = job.get();
    // The copy of *job is taken here, before the record moves into the list below. The key merely
    // identifies the record; the worker does not dereference it.
    auto thread = std::make_unique<JobThread>(
        [key, input = *job, mailbox = std::move(mailbox)](const std::atomic<bool>& cancel) mutable {
            DnsCheckThread(input, &cancel);
            // A run found cancelled here posts nothing, so partly filled values are not taken for
            // a result.
            if (mailbox && !cancel.load())
                mailbox->post(static_cast<int>(WorkerMessage::DnsResult), kDnsCheckResultCode,
                              std::make_unique<DnsCheckResult>(key, std::move(input)));
        });
    lists.add(NetworkJobList::DnsChecks, std::move(job), std::move(thread));
    return true;
}

bool StartDnsCheck(const QString& domain, const QStringList& prefixes, const QString& dnsServer,
                   bool listNameServers, std::shared_ptr<WorkerMailbox> mailbox)
{
    return StartDnsCheck(domain, prefixes, dnsServer, listNameServers, std::move(mailbox),
                         NetworkJobLists::instance());
}

bool IsDnsCheckRunning(const QString& domain, const NetworkJobLists& lists)
{
    return lists.anyJob<DnsCheckJob>(NetworkJobList::DnsChecks, [&domain](const DnsCheckJob& job) {
        return job.domain.compare(domain, Qt::CaseInsensitive) == 0;
    });
}

QString ChooseDnsCheckServer()
{
    if (GetProfileInt(kSettingsSection, kUseExternalDns, 0) == 0)
        return QString();
    QString server = GetProfileString(kSettingsSection, kExternalDnsIp);
    if (!server.isEmpty())
        return server;
    QStringList system;
    server = GetSystemNameServers(system) > 0 ? system.first()
                                              : QString::fromUtf16(kDnsCheckDefaultResolver);
    // Storing the choice makes later calls return it from the branch above, even if the system's
    // name servers change in between.
    WriteProfileString(kSettingsSection, kExternalDnsIp, server);
    return server;
}
