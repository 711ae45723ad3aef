#pragma once

#include <QByteArray>

#include <chrono>

/// Tells, for the price of a memory and a clock read, whether a file may
/// have been removed, renamed, replaced or opened, or a folder on its path
/// removed or renamed, since the watch was last armed. The system reports
/// such events with a signal, so nothing is asked of it while all stays
/// quiet.
///
/// Where the system cannot report every such event (no file-system events,
/// a symbolic link on the path, a file system it does not know to be local,
/// where another machine's changes go unreported), the watch is never quiet
/// and its owner looks at the path itself, as without a watch.
///
/// A file emptied in place through its path without being opened
/// (`truncate -s 0`) raises no event that tells it from a write. So the
/// watch stays quiet for at most `kQuietSpan` after it is armed: an owner
/// that looks at the path whenever the watch is not quiet sees such a
/// change within that span, and at its first use after a pause.
class PathWatch final
{
public:
    PathWatch() = default;
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;
    ~PathWatch() { stop(); }

    static constexpr std::chrono::seconds kQuietSpan{1};

    /// Watches the file at `path` and each folder above it, in place of what
    /// was watched. False when it cannot; the watch is then stopped.
    bool watch(const QByteArray& path);
    /// Forgets what was reported so far. Call it before looking at the path:
    /// whatever happens from then on makes the watch unquiet again.
    void arm();
    /// True while watching, nothing was reported since arm(), and it is
    /// less than `kQuietSpan` ago.
    bool quiet() const;
    void stop();

private:
    bool watchFolders(const QByteArray& folder);

    int m_fd = -1;
    unsigned m_armedAt = 0;
    std::chrono::steady_clock::time_point m_armedTime;
};
