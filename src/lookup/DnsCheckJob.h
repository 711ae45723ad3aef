#pragma once

#include "platform/WorkerResult.h"

#include <QString>
#include <QStringList>

/// One DNS check (and, with the same layout, one TTL check or zone dump):
/// its inputs and, once it ran, its results.
struct DnsCheckJob
{
    QString domain;
    QString serverText;       ///< zone dump: the DNS server to ask
    int options = 0;          ///< DNS check: 1 = also list the NS records
    int ttl = -1;             ///< TTL check: the result, -1 when none
    QString dnsServer;        ///< DNS check: empty = the system resolver
    QStringList hostPrefixes; ///< "" (the domain itself) first
    QStringList addresses;    ///< one per host prefix, "-" when unresolved
    QStringList reverseNames; ///< one per host prefix, "-" when none
    QString recordText;       ///< zone dump: the record listing
    QStringList nameServers;  ///< DNS check with options 1
    quint16 dnsPort = 53;     ///< the DNS server's UDP port (53 but in tests)
};

/// The result of a finished DNS check as it reaches the user-interface
/// thread: the job it belongs to (to free it) and the filled values. The
/// worker never touches the job record itself.
class DnsCheckResult final : public WorkerResult
{
public:
    DnsCheckResult(const DnsCheckJob* job, DnsCheckJob values) : job(job), values(std::move(values))
    {
    }

    const DnsCheckJob* job;
    DnsCheckJob values;
};
