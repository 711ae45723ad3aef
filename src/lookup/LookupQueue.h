#pragma once

#include "lookup/LookupQueueEntry.h"

#include <QHash>
#include <QString>

#include <deque>
#include <optional>

/// The queue of background lookups, head first. It holds no two entries
/// whose texts are equal without regard to case; the side index of
/// case-folded texts keeps that test constant-time however long the queue
/// grows. Used on the user-interface thread only.
class LookupQueue final
{
public:
    /// Adds the entry at the head (`front`) or the tail; false, with the
    /// queue unchanged, when an equal entry is queued already.
    bool add(const LookupQueueEntry& entry, bool front);
    /// Puts a refused entry back at the tail without the duplicate test.
    void putBack(LookupQueueEntry entry);
    /// Removes and returns the head entry; nothing when the queue is empty.
    std::optional<LookupQueueEntry> takeHead();
    /// "all" (any letter case) empties the queue; any other kind removes the
    /// entries whose text begins with it, letter case counting. The number
    /// removed.
    int removeKind(const QString& kind);
    /// As `removeKind` for the test: "all" holds for any entry.
    bool containsKind(const QString& kind) const;
    void clear();

    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    /// The text of the entry at `index` (0 = head); empty when out of range.
    QString textAt(int index) const;
    const LookupQueueEntry& at(int index) const
    {
        return m_entries[static_cast<size_t>(index)].entry;
    }

private:
    struct Item
    {
        LookupQueueEntry entry;
        QString key; ///< the entry's case-folded text, made once
    };
    static bool isAll(const QString& kind);
    void forget(const QString& key);

    std::deque<Item> m_entries;
    /// Case-folded text -> how many queued entries have it (more than one
    /// only after refused entries were put back).
    QHash<QString, int> m_keys;
};
