#pragma once

#include "lookup/LookupResultTargets.h"

class LookupEngine;
class LookupResultHandler;
class WorkerResult;

/// The lookup-queue half of what the result handlers need of the main
/// window, answered by the lookup engine. The main frame derives from it
/// and supplies the document, the registrar table and the news dialog.
class LookupEngineResults : public LookupResultFrame
{
public:
    explicit LookupEngineResults(LookupEngine& engine);

    bool QueueLookup(const QString& kind, const QString& domain, const QString& parameter,
                     bool front) override;
    bool QueueWhoisLookup(const QString& domain, const QString& server, bool front,
                          bool force) override;
    bool QueueDnsLookup(const QString& domain, bool front) override;
    bool QueueApiWhois(const QString& domain, const QString& registrar) override;
    void SetTrademarkSession(const QString& session) override;

    /// The whois result message: hands the finished lookup (a whois or an IP
    /// whois lookup) to the handler, which ends it in the engine's running
    /// list once its reply is stored. False for any other payload.
    static bool HandleWhoisResult(LookupEngine& engine, LookupResultHandler& handler,
                                  long long code, const WorkerResult* payload);

private:
    LookupEngine& m_engine;
};
