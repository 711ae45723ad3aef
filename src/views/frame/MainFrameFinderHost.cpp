/*
 * Lets the domain finder add names and queue lookups through the main frame without owning it.
 * Each call first checks that the frame still exists, then forwards to its importer or its engine.
 * The QPointer turns null by itself when the frame is destroyed, so the finder may outlive it.
 */
#include "views/frame/MainFrameFinderHost.h"

#include "lookup/LookupEngine.h"
#include "views/adding/DomainImporter.h"
#include "views/frame/CMainFrame.h"

MainFrameFinderHost::MainFrameFinderHost(CMainFrame* frame) : m_frame(frame) {}

int MainFrameFinderHost::AddDomainsFromText(const QString& text, const QStringList& tlds)
{
    // Two things may be missing, the frame and its importer; either way the result is 0, the same
    // as when no domain was added.
    DomainImporter* importer = m_frame ? m_frame->domainImporter() : nullptr;
    return importer ? importer->AddDomainsFromText(text, tlds, DomainImporter::kFinderList) : 0;
}

int MainFrameFinderHost::AddGeneratedDomains(const QStringList& names, const QStringList& tlds)
{
    DomainImporter* importer = m_frame ? m_frame->domainImporter() : nullptr;
    return importer ? importer->AddGeneratedDomains(names, tlds) : 0;
}

int MainFrameFinderHost::AddDomainList(const QStringList& names)
{
    DomainImporter* importer = m_frame ? m_frame->domainImporter() : nullptr;
    return importer ? importer->AddDomainList(names) : 0;
}

bool MainFrameFinderHost::QueueAvailabilityLookup(const QString& domain)
{
    // False can mean that the frame is gone as well as that the engine returned false.
    return m_frame && m_frame->engine().QueueAvailabilityLookup(domain, false);
}

void MainFrameFinderHost::RemoveQueuedLookups(const QString& kind)
{
    if (m_frame)
        m_frame->engine().RemoveQueuedLookups(kind);
}

bool MainFrameFinderHost::IsLookupQueued(const QString& kind) const
{
    return m_frame && m_frame->engine().IsLookupQueued(kind);
}
