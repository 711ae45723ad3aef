#pragma once

#include "lookup/LookupQueueEntry.h"

#include <QString>

#include <optional>
#include <vector>

/// The queue of background lookups, head first. It holds no two entries
/// whose texts are equal without regard to case; a side index of the
/// entries, hashed by their case-folded texts, keeps that test
/// constant-time however long the queue grows. Used on the user-interface
/// thread only.
class LookupQueue final
{
public:
    /// Adds the entry at the head (`front`) or the tail; false, with the
    /// queue unchanged, when an equal entry is queued already.
    bool add(LookupQueueEntry entry, bool front);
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

    int count() const { return static_cast<int>(m_count); }
    bool isEmpty() const { return m_count == 0; }
    /// The text of the entry at `index` (0 = head); empty when out of range.
    QString textAt(int index) const;
    const LookupQueueEntry& at(int index) const
    {
        return queued(static_cast<size_t>(index)).entry;
    }

private:
    struct Queued
    {
        LookupQueueEntry entry;
        quint32 hash = 0; // never 0 while queued
    };
    /// A place of the side index: the hash of an entry's folded text (0 for
    /// a free place) and the entry's number. An entry's number stays while
    /// it is queued: the head's number is `m_headNumber` and each entry
    /// behind it counts one up (modulo 2^32), so adding or taking at either
    /// end renumbers nothing. Entries put back while an equal one is queued
    /// have places of their own.
    struct Slot
    {
        quint32 hash = 0;
        quint32 number = 0;
    };

    Queued& queued(size_t index) { return m_ring[(m_head + index) & (m_ring.size() - 1)]; }
    const Queued& queued(size_t index) const
    {
        return m_ring[(m_head + index) & (m_ring.size() - 1)];
    }
    /// Makes room for one more entry, or gives back room when three
    /// quarters stand empty.
    void fitRing(size_t count);
    static bool isAll(const QString& kind);
    static quint32 hashOf(const LookupQueueEntry& entry);
    size_t home(quint32 hash) const { return hash >> m_shift; }
    const Queued& byNumber(quint32 number) const { return queued(number - m_headNumber); }
    bool holds(const LookupQueueEntry& entry, quint32 hash) const;
    void remember(quint32 hash, quint32 number);
    void forget(quint32 hash, quint32 number);
    /// Refills the index from the entries, with places for `capacity`.
    void reindex(size_t capacity);

    /// The entries, head at `m_head`, in a ring whose size is a power of
    /// two: one block of memory however long the queue grows.
    std::vector<Queued> m_ring;
    size_t m_head = 0;
    size_t m_count = 0;
    std::vector<Slot> m_slots; // open addressing, linear probing, at most half full
    quint32 m_headNumber = 0;
    int m_shift = 32;
};
