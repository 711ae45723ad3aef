/*
 * Passes the lookup requests made while domains are added straight on to a lookup engine, keeping
 * no state of its own.
 */
#pragma once

#include "lookup/LookupEngine.h"
#include "views/AddedDomainLookups.h"

/// Adding domains served by the main frame's lookup engine.
class EngineAddedDomainLookups final : public AddedDomainLookups
{
public:
    explicit EngineAddedDomainLookups(LookupEngine& engine) : m_engine(engine) {}

    void stopLookupTimer() override { m_engine.stopTimer(); }
    void startLookupTimer() override { m_engine.startTimer(); }
    void queueLookupsForNewDomain(const QString& domain) override
    {
        m_engine.QueueWhoisLookup(domain, QStringLiteral("auto"), false, false);
        m_engine.QueueDnsLookup(domain, false);
    }

private:
    // Not owned; the engine must outlive this object.
    LookupEngine& m_engine;
};
