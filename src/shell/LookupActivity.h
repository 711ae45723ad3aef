#pragma once

#include <QString>

/// What closing the main window needs to know of the lookups.
class LookupActivity
{
public:
    virtual ~LookupActivity() = default;
    /// True while lookups or other background jobs run.
    virtual bool isBusy() const = 0;
    /// True when the queue holds an entry of the kind ("all" for any).
    virtual bool isLookupQueued(const QString& kind) const = 0;
    /// Removes the queued entries of the kind ("all" empties the queue).
    virtual void removeQueuedLookups(const QString& kind) = 0;
    /// Cancels the running lookups and waits until their threads have
    /// ended, so nothing they use is freed under them.
    virtual void stopRunningLookups() = 0;
};
