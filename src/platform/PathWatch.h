#pragma once

#include <QByteArray>

/// Tells, for the price of one look at a queue of file-system events,
/// whether a file may have been removed, renamed, replaced or opened, or a
/// folder on its path removed or renamed, since the watch was last armed.
/// The system queues such an event before the call that made the change
/// returns, so a change made before the look is always seen by it.
///
/// Where the system cannot report every such event (no file-system events,
/// a symbolic link on the path, a file system it does not know to be local,
/// where another machine's changes go unreported), the watch is never quiet
/// and its owner looks at the path itself, as without a watch.
///
/// A file emptied in place (`truncate -s 0`) or written by another program
/// is not reported: such events look like the owner's own writes. An owner
/// that cares asks the open file for its size.
class PathWatch final
{
public:
    PathWatch() = default;
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;
    ~PathWatch() { stop(); }

    /// Watches the file at `path` and each folder above it, in place of what
    /// was watched. False when it cannot; the watch is then stopped.
    bool watch(const QByteArray& path);
    /// Forgets what was reported so far. Call it before looking at the path:
    /// whatever happens from then on makes the watch unquiet again.
    void arm();
    /// True while watching and nothing was reported since arm(). Once it
    /// is false it stays so until the next arm().
    bool quiet();
    void stop();

private:
    bool watchFolders(const QByteArray& folder);
    /// Takes every queued event; true when there was any.
    bool takeEvents();

    int m_fd = -1;
    bool m_reported = false;
};
