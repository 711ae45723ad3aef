#pragma once

#include "lookup/LookupQueueEntry.h"

#include <QString>

#include <deque>
#include <optional>
#include <unordered_map>

/// The queue of background lookups, head first. It holds no two entries
/// whose texts are equal without regard to case; the side index of entries,
/// hashed by their case-folded texts, keeps that test constant-time however
/// long the queue grows without building a text per entry. Used on the
/// user-interface thread only.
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
        return m_entries[static_cast<size_t>(index)];
    }

private:
    struct FoldedHash
    {
        size_t operator()(const LookupQueueEntry& e) const { return e.foldedHash(); }
    };
    struct SameRequest
    {
        bool operator()(const LookupQueueEntry& a, const LookupQueueEntry& b) const
        {
            return a.sameRequest(b);
        }
    };
    static bool isAll(const QString& kind);
    void forget(const LookupQueueEntry& entry);

    std::deque<LookupQueueEntry> m_entries;
    /// Request -> how many queued entries make it (more than one only after
    /// refused entries were put back). The keys share the entries' texts.
    std::unordered_map<LookupQueueEntry, int, FoldedHash, SameRequest> m_keys;
};
