#include "lookup/WhoisLookupJob.h"

#include "foundation/CHttpGet.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/HttpGetSync.h"
#include "foundation/HttpSettings.h"
#include "foundation/IdnEncoding.h"
#include "foundation/TextHelpers.h"
#include "lookup/CWhoisLookup.h"
#include "lookup/CWhoisLookupArray.h"
#include "lookup/DnsResolver.h"
#include "lookup/HostNameCheck.h"
#include "lookup/JobThread.h"
#include "lookup/WhoisQuery.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisServerTable.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"

namespace {

const QString kUnknown = QStringLiteral("unknown");
const QString kDnsMode = QStringLiteral("DNS");
const QString kNoDns = QStringLiteral("No DNS");
/// The root-zone page's request: tag, message and byte cap.
const QString kRootZoneTag = QStringLiteral("WHOIS::::FIND");
constexpr int kRootZoneMessage = 1049;
constexpr quint32 kRootZoneByteCap = 20480;
/// The registry whois host most TLDs use, tried when the page names none.
const QString kRegistryHostPrefix = QStringLiteral("whois.nic.");
/// A name that should exist under no TLD, for the wildcard probe.
const QString kProbeLabel = QStringLiteral("kestrava-no-such-name-probe");

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load();
}

/// The text of a TLD's root-zone page, as far as it came in time.
QString fetchRootZonePage(const QString& asciiTld, const WhoisLookupEnvironment& environment)
{
    auto request = std::make_unique<CHttpGet>();
    request->SetUrl(environment.rootZoneSite + QStringLiteral("/domains/root/db/") + asciiTld +
                    QStringLiteral(".html"));
    request->SetRequestTag(kRootZoneTag);
    request->SetExpectedContentType(QStringLiteral("text/html"));
    request->setByteCap(kRootZoneByteCap);
    request->setMessageId(kRootZoneMessage);
    const quint32 timeout =
        environment.rootZoneTimeoutMs ? environment.rootZoneTimeoutMs : HttpSettings::timeoutMs();
    // A page cut by the time-out may still name the server.
    const std::unique_ptr<CHttpGet> done = RunHttpGetSyncKeepingPartial(std::move(request), timeout);
    return done ? done->replyText() : QString();
}

/// Finds the whois server of the domain's TLD on its root-zone page. A
/// server the page names is stored at once; otherwise, when there was a
/// page, the registry's usual host is tried and `guessedTld` set so that it
/// is stored only once it answers. The server stays "unknown" when nothing
/// was found.
void discoverServer(CWhoisLookup& lookup, const WhoisLookupEnvironment& environment,
                    QString& guessedTld)
{
    const qsizetype dot = lookup.domain.lastIndexOf(u'.');
    if (dot < 0)
        return;
    const QString tld = lookup.domain.mid(dot + 1).trimmed();
    if (tld.isEmpty())
        return;
    QString asciiTld;
    EncodeIdnDomain(tld, asciiTld);
    if (!IsValidHostName(asciiTld))
        return;
    const QString page = fetchRootZonePage(asciiTld, environment);
    QString named;
    ExtractBetween(page, QStringLiteral("<b>WHOIS Server:</b>"), QStringLiteral("\n"), named);
    named = named.trimmed();
    // Only a host name is kept: the page is outside text and the server
    // table feeds every later query of the TLD.
    if (IsValidHostName(named)) {
        lookup.server = named;
        WhoisServerTable::current()->SetWhoisServerForTld(tld, named);
    } else if (!page.isEmpty()) {
        lookup.server = kRegistryHostPrefix + asciiTld;
        guessedTld = tld;
    }
}

/// DNS mode: does the domain resolve to an address of its own?
void checkDns(CWhoisLookup& lookup, const WhoisLookupEnvironment& environment)
{
    QString address;
    if (!ResolveWithSystem(lookup.domain, address)) {
        lookup.reply = kNoDns;
        lookup.result = WhoisLookupResult::NoDnsRecord;
        return;
    }
    const auto isWildcard = [&environment](const QString& a) {
        return environment.isWildcardAddress && environment.isWildcardAddress(a);
    };
    if (!isWildcard(address)) {
        const qsizetype dot = lookup.domain.lastIndexOf(u'.');
        const QString probe = dot >= 0
                                  ? kProbeLabel + lookup.domain.mid(dot)
                                  : RandomString(30) + u'.' + kProbeLabel + QStringLiteral(".net");
        QString probeAddress;
        if (ResolveWithSystem(probe, probeAddress) && sameText(probeAddress, address) &&
            environment.addWildcardAddress)
            environment.addWildcardAddress(address);
    }
    if (isWildcard(address)) {
        lookup.reply = kNoDns;
        lookup.result = WhoisLookupResult::NoDnsRecord;
        return;
    }
    lookup.reply =
        QStringLiteral("The domain %1 resolves to an IP Address [%2].\n\nSo it is most likely not "
                       "available for registration unless your ISP,\nnetwork administrator or you "
                       "have setup the local network to resolve all host names.\n\nYou may use the "
                       "'Domain Manager' for doing full whois\nlookups instead of this quick DNS "
                       "based check.")
            .arg(lookup.domain, address);
    lookup.resolvedAddress = address;
    lookup.result = WhoisLookupResult::ReplyObtained;
}

/// The registrar's server named in the reply, asked the same way; its
/// answer replaces the registry's when it comes.
void followReferral(CWhoisLookup& lookup, const WhoisLookupEnvironment& environment,
                    WhoisQueryStatus& status)
{
    if (!environment.registrarReferral)
        return;
    const QString referral = environment.registrarReferral(lookup.reply, lookup.server);
    if (referral.isEmpty() || cancelled(status.cancel))
        return;
    QString reply;
    if (QueryWhoisServer(lookup.domain, referral, lookup.commandLine, reply, lookup.port,
                         environment.receiveTimeoutMs, &status)) {
        lookup.reply = reply;
        lookup.server = referral;
    }
}

} // namespace

bool PrepareWhoisLookup(CWhoisLookup& lookup)
{
    if (sameText(lookup.server, kDnsMode))
        return true;
    lookup.server = WhoisServerTable::current()->GetWhoisServerForDomain(lookup.domain);
    const WhoisServerSettings settings = WhoisServerSettings::current();
    lookup.commandLine = settings.GetServerCommandLine(lookup.server);
    lookup.port = settings.GetServerPort(lookup.server);
    return true;
}

void WhoisThreadProc(CWhoisLookup& lookup, const WhoisLookupEnvironment& environment,
                     const std::atomic<bool>* cancel)
{
    lookup.result = WhoisLookupResult::QueryFailed;
    if (sameText(lookup.server, kDnsMode)) {
        checkDns(lookup, environment);
        return;
    }
    QString guessedTld;
    if (sameText(lookup.server, kUnknown))
        discoverServer(lookup, environment, guessedTld);
    // The placeholder is no host: asking it could only reach whatever the
    // local resolver makes of the name.
    if (sameText(lookup.server, kUnknown) || lookup.server.isEmpty() || cancelled(cancel))
        return;
    WhoisQueryStatus status;
    status.cancel = cancel;
    QString reply;
    if (!QueryWhoisServer(lookup.domain, lookup.server, lookup.commandLine, reply, lookup.port,
                          environment.receiveTimeoutMs, &status)) {
        lookup.failure = status.failure;
        return;
    }
    if (!guessedTld.isEmpty())
        WhoisServerTable::current()->SetWhoisServerForTld(guessedTld, lookup.server);
    lookup.reply = reply;
    if (lookup.referralInThread)
        followReferral(lookup, environment, status);
    lookup.result = WhoisLookupResult::ReplyObtained;
}

bool StartWhoisLookup(CWhoisLookupArray& running, const QString& domain, const QString& server,
                      std::shared_ptr<WorkerMailbox> owner, bool referralInThread, bool dnsMode,
                      bool finder, const WhoisLookupEnvironment& environment)
{
    if (running.FindLookupByDomain(domain) >= 0)
        return false;
    const bool given = !server.isEmpty() && !sameText(server, QStringLiteral("auto"));
    QString chosen = server;
    if (given)
        referralInThread = false;
    else
        chosen = WhoisServerTable::current()->GetWhoisServerForDomain(domain);
    if (dnsMode)
        chosen = kDnsMode;
    if (!running.CanStartWhoisLookup(domain, chosen))
        return false;

    auto lookup = std::make_unique<CWhoisLookup>();
    lookup->domain = domain;
    lookup->server = chosen;
    // The server of the TLD was just chosen: only its template and port are
    // wanted, as the admission test has just read them.
    if (!given && !dnsMode) {
        const CWhoisLookupArray::ServerSettings settings = running.serverSettings(chosen);
        lookup->commandLine = settings.commandLine;
        lookup->port = settings.port;
    }
    lookup->referralInThread = referralInThread;
    lookup->finder = finder;
    const CWhoisLookup* key = lookup.get();
    auto thread =
        std::make_unique<JobThread>([key, input = *lookup, environment, owner = std::move(owner)](
                                        const std::atomic<bool>& cancel) mutable {
            WhoisThreadProc(input, environment, &cancel);
            if (owner && !cancel.load()) {
                const auto code = static_cast<long long>(input.result);
                owner->post(static_cast<int>(WorkerMessage::WhoisResult), code,
                            std::make_unique<CWhoisLookupResult>(key, std::move(input)));
            }
        });
    running.append(std::move(lookup), std::move(thread));
    return true;
}
