/*
 * Connects the result handlers with the lookup engine in both directions. Requests for follow-up
 * lookups go straight to the engine, whose answer is returned unchanged, so they meet the same
 * queue rules as lookups started by a command. A worker's whois payload is sorted by its dynamic
 * type and passed to the handler with a callback that finishes the job in the engine's running
 * list.
 */
#include "lookup/LookupEngineResults.h"

#include "lookup/CWhoisLookup.h"
#include "lookup/IpWhois.h"
#include "lookup/LookupEngine.h"
#include "lookup/LookupResultHandler.h"

LookupEngineResults::LookupEngineResults(LookupEngine& engine) : m_engine(engine) {}

bool LookupEngineResults::QueueLookup(const QString& kind, const QString& domain,
                                      const QString& parameter, bool front)
{
    return m_engine.QueueLookup(kind, domain, parameter, front);
}

bool LookupEngineResults::QueueWhoisLookup(const QString& domain, const QString& server, bool front,
                                           bool force)
{
    return m_engine.QueueWhoisLookup(domain, server, front, force);
}

bool LookupEngineResults::QueueDnsLookup(const QString& domain, bool front)
{
    return m_engine.QueueDnsLookup(domain, front);
}

bool LookupEngineResults::QueueApiWhois(const QString& domain, const QString& registrar)
{
    return m_engine.QueueApiWhois(domain, registrar);
}

void LookupEngineResults::SetTrademarkSession(const QString& session)
{
    m_engine.TrademarkSession = session;
}

bool LookupEngineResults::HandleWhoisResult(LookupEngine& engine, LookupResultHandler& handler,
                                            long long code, const WorkerResult* payload)
{
    if (const auto* ip = dynamic_cast<const IpWhoisResult*>(payload)) {
        // An IP whois result is handled like any whois result.
        const IpWhoisLookup& v = ip->values;
        // The callback captures locals and the payload by reference, so it may run only during
        // this call and must not be kept. The literal false takes the place of the finder flag,
        // which only the other payload type supplies.
        handler.OnWhoisResult(
            static_cast<int>(code), v.domain, v.server, v.reply, false,
            [&] { engine.runningLookups().FinishWhoisLookup(ip->job, v.server); });
        return true;
    }
    // A null payload also ends here: dynamic_cast gives null for null, so neither type matches and
    // the handler is not called.
    const auto* result = dynamic_cast<const CWhoisLookupResult*>(payload);
    if (!result)
        return false;
    const CWhoisLookup& v = result->values;
    handler.OnWhoisResult(
        static_cast<int>(code), v.domain, v.server, v.reply, v.finder,
        [&] { engine.runningLookups().FinishWhoisLookup(result->job, v.server); }, v.failure);
    return true;
}
