#pragma once

#include "lookup/DnsRecords.h"
#include "lookup/WhoisDefaults.h"
#include "lookup/JobValuesResult.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class JobThread;
class WorkerMailbox;

/// One IP whois lookup: who holds an IPv4 address. Its inputs and, once
/// run, its result.
struct IpWhoisLookup
{
    QString domain; ///< the address (or a host name) as queued
    QString server;
    int port = 43;
    QString commandLine;
    /// The server was chosen automatically: referrals are followed.
    bool automaticServer = false;
    bool ipLookup = true;
    QString reply;
    /// As for every whois lookup: 10 a reply, 11 the query failed.
    long long resultCode = 11;
};

/// A finished IP whois lookup as it reaches the user-interface thread with
/// the whois result message.
using IpWhoisResult = JobValuesResult<IpWhoisLookup>;

/// What the starter needs of the list of running whois lookups, which owns
/// every started lookup and its thread until its result was handled.
class IpWhoisRunningList
{
public:
    virtual ~IpWhoisRunningList() = default;
    /// The index of the running lookup of `domain` (ignoring case), or -1.
    virtual int FindLookupByDomain(const QString& domain) const = 0;
    /// The server's connection limit and interval allow one more lookup.
    virtual bool CanStartWhoisLookup(const QString& domain, const QString& server) const = 0;
    virtual void append(std::unique_ptr<IpWhoisLookup> lookup,
                        std::unique_ptr<JobThread> thread) = 0;
};

/// Reads the next server to ask from an IP registry's reply: `port` and
/// `query` come in as used and may be changed; the empty text when there
/// is none.
using IpWhoisReferralReader =
    std::function<QString(const QString& reply, const QString& server, int& port, QString& query)>;

/// Where an IP whois lookup asks. The DNS zones are those of a public
/// IP-to-AS mapping service (origin records per address, names per AS).
struct IpWhoisEnvironment
{
    QString defaultServer = QString::fromUtf16(WhoisDefaults::kDefaultIpWhoisServer);
    QString originZone = QStringLiteral("origin.asn.cymru.com");
    QString asZone = QStringLiteral("asn.cymru.com");
    DnsRecordTarget dns;
    /// Without a reader no referral is followed.
    IpWhoisReferralReader referral;
    int receiveTimeoutMs = 18000;
};

/// Starts an IP whois lookup of `address` on a worker thread. An empty
/// server text or "auto" chooses the default IP whois server and follows
/// its referrals; any other text is asked as it is. The port and query
/// template are the chosen server's settings. False when a lookup of the
/// same address runs or the server admits no more now (the caller keeps
/// the request). The result goes to `owner` (none when null).
bool StartIpWhoisLookup(IpWhoisRunningList& running, const QString& address,
                        const QString& serverText, std::shared_ptr<WorkerMailbox> owner,
                        const IpWhoisEnvironment& environment = {});

/// The lookup itself, on the calling thread: the address's origin AS and
/// its name from DNS, then the registry's record of the address (following
/// a referral when the server was chosen automatically). Fills `reply` and
/// `resultCode`; a text that is no IPv4 address gives "Invalid IP Address".
void IpWhoisThreadProc(IpWhoisLookup& lookup, const IpWhoisEnvironment& environment,
                       const std::atomic<bool>* cancel = nullptr);

/// The name of an AS ("AS" + number) from the mapping service: the last
/// "|" field of its first TXT string, trimmed; empty when there is none.
QString LookupAsnName(const QString& query, const IpWhoisEnvironment& environment = {});

/// True when the referral from `reply` (given by `server`) to `next` on
/// `port` may be followed: another question to the same server on the same
/// port, or a host name (or IPv4 address) on port 43, and then only when a
/// "ReferralServer:" line of the reply names it as "whois://".
bool IsFollowableIpReferral(const QString& reply, const QString& server, int serverPort,
                            const QString& next, int port);
