#pragma once

#include "lookup/LookupEngine.h"
#include "shell/CTarnwickFrame.h"
#include "views/adding/AddedDomainLookups.h"

/// Adding domains served by the main frame's lookup engine. The queue runs
/// on the frame's lookup timer, so that is the timer held during an add.
class EngineAddedDomainLookups final : public AddedDomainLookups
{
public:
    EngineAddedDomainLookups(LookupEngine& engine, CTarnwickFrame& frame)
        : m_engine(engine), m_frame(frame)
    {
    }

    void stopLookupTimer() override { m_frame.StopFrameTimer(); }
    void startLookupTimer() override { m_frame.StartLookupTimer(); }
    void queueLookupsForNewDomain(const QString& domain) override
    {
        m_engine.QueueWhoisLookup(domain, QStringLiteral("auto"), false, false);
        m_engine.QueueDnsLookup(domain, false);
    }

private:
    LookupEngine& m_engine;
    CTarnwickFrame& m_frame;
};
