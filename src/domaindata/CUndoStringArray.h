#pragma once

#include <QStringList>

#include <deque>

/// A string list with an undo history of snapshots, the newest first. The
/// owner takes a snapshot after each change, so the newest snapshot equals
/// the list and Undo returns to the one before it.
class CUndoStringArray final : public QStringList
{
public:
    static constexpr int kUndoDepth = 16;

    /// Snapshots the list; the oldest snapshots beyond the depth are dropped.
    bool PushUndo();
    /// Returns the list to the snapshot before the newest; false with fewer
    /// than two snapshots.
    bool Undo();
    int snapshotCount() const { return static_cast<int>(m_snapshots.size()); }

private:
    std::deque<QStringList> m_snapshots;
};
