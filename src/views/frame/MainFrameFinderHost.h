#pragma once

#include "views/finder/DomainFinderHost.h"

#include <QPointer>

class CMainFrame;

/// The main window as the domain finder's host: names go through the
/// frame's domain importer, lookups through its lookup engine. Does
/// nothing once the frame is gone.
class MainFrameFinderHost final : public DomainFinderHost
{
public:
    explicit MainFrameFinderHost(CMainFrame* frame);

    int AddDomainsFromText(const QString& text, const QStringList& tlds) override;
    int AddGeneratedDomains(const QStringList& names, const QStringList& tlds) override;
    int AddDomainList(const QStringList& names) override;
    bool QueueAvailabilityLookup(const QString& domain) override;
    void RemoveQueuedLookups(const QString& kind) override;
    bool IsLookupQueued(const QString& kind) const override;

private:
    QPointer<CMainFrame> m_frame;
};
