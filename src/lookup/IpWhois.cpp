/*
 * Finds out who holds an IPv4 address by asking DNS for its origin AS and a whois server for its
 * record. StartIpWhoisLookup consults the running list, then gives a copy of the lookup to a
 * worker, which runs IpWhoisThreadProc and posts the filled copy to the owner's mailbox. The list
 * keeps the original, whose pointer travels with the result as its key. When the server was chosen
 * automatically, a reply may lead to further servers: IsFollowableIpReferral checks each step
 * before followReferral takes it.
 */
#include "lookup/IpWhois.h"

#include "lookup/DnsResolver.h"
#include "lookup/HostNameCheck.h"
#include "lookup/JobThread.h"
#include "lookup/WhoisQuery.h"
#include "lookup/WhoisServerSettings.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>

namespace {

constexpr int kWhoisPort = 43;
const QString kIpWhoisSeparator = QStringLiteral("\n--\n");
const QString kReferralLabel = QStringLiteral("ReferralServer:");
const QString kWhoisScheme = QStringLiteral("whois://");

bool isIpv4Address(const QString& text)
{
    in_addr parsed{};
    return IsIpv4Text(text) && ::inet_pton(AF_INET, text.toLatin1().constData(), &parsed) == 1;
}

/// The rest of the "ReferralServer:" line, trimmed; null when the reply
/// has no such line.
QString referralLine(const QString& reply)
{
    const qsizetype at = reply.indexOf(kReferralLabel);
    if (at < 0)
        return QString();
    const qsizetype start = at + kReferralLabel.size();
    qsizetype end = start;
    while (end < reply.size() && reply[end] != u'\r' && reply[end] != u'\n')
        ++end;
    return reply.mid(start, end - start).trimmed();
}

QString templateFor(const QString& server, const IpWhoisLookup& lookup,
                    const IpWhoisEnvironment& environment)
{
    // The default server gets this fixed template whatever the settings say; other servers,
    // referred ones included, get the lookup's command line.
    return server.compare(environment.defaultServer, Qt::CaseInsensitive) == 0 ? QStringLiteral("n")
                                                                               : lookup.commandLine;
}

/// The origin AS lines of the header, from the TXT record of the reversed
/// address under the origin zone; empty when there is none.
QString originLines(const QString& address, const IpWhoisEnvironment& environment)
{
    const QStringList octets = address.split(u'.');
    if (octets.size() != 4)
        return QString();
    const QString name = octets[3] + u'.' + octets[2] + u'.' + octets[1] + u'.' + octets[0] + u'.' +
                         environment.originZone;
    std::vector<DnsRecord> records;
    if (QueryDnsRecords(name, DnsRecordType::kTxt, records, environment.dns) != 0)
        return QString();
    // The answer may hold records of other types, such as a CNAME, ahead of the TXT record.
    const auto txt = std::find_if(records.begin(), records.end(), [](const DnsRecord& r) {
        return r.type == DnsRecordType::kTxt && !r.texts.isEmpty();
    });
    if (txt == records.end())
        return QString();
    const QString text = txt->texts.first();
    // "15169 | 8.8.8.0/24 | US | ..."; several origins are listed with spaces.
    QString number = text.section(u'|', 0, 0).trimmed();
    // From "64500 64501 | ..." the first cut leaves "64500 64501" and this one "64500", so only
    // the first origin's name is looked up.
    number = number.section(u' ', 0, 0);
    return text + u'\n' + QStringLiteral("AS: AS") + number + u'\n' + QStringLiteral("AS Name: ") +
           LookupAsnName(QStringLiteral("AS") + number, environment) + u'\n';
}

/// Asks the referred server; on success the reply after the header and the
/// lookup's server become its own. Returns its raw reply, null on failure.
QString followReferral(IpWhoisLookup& lookup, const QString& header, const QString& next, int port,
                       const QString& query, const IpWhoisEnvironment& environment,
                       const std::atomic<bool>* cancel)
{
    WhoisQueryStatus status;
    status.cancel = cancel;
    QString reply;
    if (!QueryWhoisServer(query, next, templateFor(next, lookup, environment), reply, port,
                          environment.receiveTimeoutMs, &status))
        return QString();
    // The lookup changes only after a successful query, so a failed referral leaves the earlier
    // server's reply as the result. The new reply replaces the earlier one, under the same header.
    lookup.reply = header + kIpWhoisSeparator + reply;
    lookup.server = next;
    lookup.port = port;
    // The caller reads null as failure, so a successful but null reply is returned as an empty,
    // non-null text.
    return reply.isNull() ? QStringLiteral("") : reply;
}

} // namespace

bool IsFollowableIpReferral(const QString& reply, const QString& server, int serverPort,
                            const QString& next, int port)
{
    // For the same server the port must be unchanged, and the "ReferralServer:" line is not
    // consulted.
    if (next.compare(server, Qt::CaseInsensitive) == 0)
        return port == serverPort; // the same server asked about a network handle
    // A dotted number that is no valid address is no host either.
    const bool validHost = IsIpv4Text(next) ? isIpv4Address(next) : IsValidHostName(next);
    if (port != kWhoisPort || !validHost)
        return false;
    const QString line = referralLine(reply);
    // With no such line in the reply, the host and port checks above decide alone.
    if (line.isNull())
        return true;
    // "rwhois://host:port" would send the worker to any host and port a
    // reply named; only a plain whois referral is taken.
    if (!line.startsWith(kWhoisScheme, Qt::CaseInsensitive))
        return false;
    const QString target = line.mid(kWhoisScheme.size());
    const QString host = target.section(u':', 0, 0);
    const bool hasPort = target.contains(u':');
    return host.compare(next, Qt::CaseInsensitive) == 0 &&
           (!hasPort || target.section(u':', 1) == QString::number(kWhoisPort));
}

QString LookupAsnName(const QString& query, const IpWhoisEnvironment& environment)
{
    std::vector<DnsRecord> records;
    if (QueryDnsRecords(query.trimmed() + u'.' + environment.asZone, DnsRecordType::kTxt, records,
                        environment.dns) != 0 ||
        records.empty() || records.front().type != DnsRecordType::kTxt ||
        records.front().texts.isEmpty())
        return QString();
    const QStringList fields = records.front().texts.first().split(u'|');
    // "64500 | ZZ | EXAMPLE" gives "EXAMPLE"; a text without "|" is a single field and counts as
    // no name.
    return fields.size() > 1 ? fields.last().trimmed() : QString();
}

void IpWhoisThreadProc(IpWhoisLookup& lookup, const IpWhoisEnvironment& environment,
                       const std::atomic<bool>* cancel)
{
    // Failure is preset, so the early return after a failed first query reports 11. Once a first
    // reply is stored the code stays 10, even if a later referral fails.
    lookup.resultCode = 11;
    QString address;
    if (!ResolveWithSystem(lookup.domain, address))
        address = lookup.domain;
    if (!isIpv4Address(address)) {
        lookup.reply = QStringLiteral("Invalid IP Address");
        lookup.resultCode = 10;
        return;
    }
    const QString header = address + u'\n' + originLines(address, environment);

    WhoisQueryStatus status;
    status.cancel = cancel;
    QString reply;
    if (!QueryWhoisServer(address, lookup.server, templateFor(lookup.server, lookup, environment),
                          reply, lookup.port, environment.receiveTimeoutMs, &status))
        return;
    lookup.reply = header + kIpWhoisSeparator + reply;
    lookup.resultCode = 10;
    if (!lookup.automaticServer || !environment.referral)
        return;

    // At most two hops: the referral, and once more when it led back to the
    // default server with a referral of its own.
    for (int hop = 0; hop < 2; ++hop) {
        // Server and port are copied because the reader may change the port, and followReferral
        // overwrites the lookup's own values. The query starts from the address again on each hop.
        const QString server = lookup.server;
        int port = lookup.port;
        QString query = address;
        QString next = environment.referral(reply, server, port, query).trimmed();
        // Another server named without a port is asked on the whois port.
        if (next.compare(server, Qt::CaseInsensitive) != 0 && port == lookup.port)
            port = kWhoisPort;
        if (next.isEmpty() || !IsFollowableIpReferral(reply, server, lookup.port, next, port))
            return;
        reply = followReferral(lookup, header, next, port, query, environment, cancel);
        // A second hop needs a reply from the default server that itself contains a referral
        // label; a failed query or any other server ends the chain here.
        if (reply.isNull() || next.compare(environment.defaultServer, Qt::CaseInsensitive) != 0 ||
            !reply.contains(kReferralLabel))
            return;
    }
}

bool StartIpWhoisLookup(IpWhoisRunningList& running, const QString& address,
                        const QString& serverText, std::shared_ptr<WorkerMailbox> owner,
                        const IpWhoisEnvironment& environment)
{
    // Both refusals come before anything is created, so a false result leaves the running list
    // untouched.
    if (running.FindLookupByDomain(address) >= 0)
        return false;
    const bool automatic = serverText.isEmpty() ||
                           serverText.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0;
    const QString server = automatic ? environment.defaultServer : serverText;
    if (!running.CanStartWhoisLookup(address, server))
        return false;

    auto lookup = std::make_unique<IpWhoisLookup>();
    lookup->domain = address;
    lookup->server = server;
    // The settings are read here, on the calling thread, and reach the worker only as values in
    // its copy of the lookup.
    const WhoisServerSettings settings = WhoisServerSettings::current();
    lookup->port = settings.GetServerPort(server);
    lookup->commandLine = settings.GetServerCommandLine(server);
    lookup->automaticServer = automatic;
    // Moving the unique_ptr into the list does not move the object, so this pointer still
    // identifies the list's entry when the result arrives.
    const IpWhoisLookup* key = lookup.get();
    auto thread =
        std::make_unique<JobThread>([key, input = *lookup, environment, owner = std::move(owner)](
                                        const std::atomic<bool>& cancel) mutable {
            IpWhoisThreadProc(input, environment, &cancel);
            // A cancelled lookup posts nothing, even if it had already finished its queries.
            if (owner && !cancel.load())
                owner->post(static_cast<int>(WorkerMessage::WhoisResult), input.resultCode,
                            std::make_unique<IpWhoisResult>(key, std::move(input)));
        });
    running.append(std::move(lookup), std::move(thread));
    return true;
}
