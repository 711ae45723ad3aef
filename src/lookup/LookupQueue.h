#pragma once

#include "lookup/FoldedTextHash.h"
#include "lookup/LookupQueueEntry.h"

#include <QHash>
#include <QString>

#include <deque>
#include <memory>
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
    /// An entry's hash worked out ahead of its `add`; good until the queue
    /// is next emptied.
    struct Prepared
    {
        quint32 hash = 0;
        quint32 kind = 0;
        quint32 parameter = 0;
        quint32 wordsEpoch = 0;
    };
    /// Works out the entry's hash and starts to fetch its place in the side
    /// index, so that an `add` of the entry after other work (a walk's due
    /// test) finds the place at hand.
    Prepared prepare(const LookupQueueEntry& entry)
    {
        return prepare(entry, FoldedTextHash::of(entry.middle));
    }
    /// The same with the hash of the entry's middle, for entries that share it.
    Prepared prepare(const LookupQueueEntry& entry, const FoldedTextHash& middle);
    /// Adds the entry at the head (`front`) or the tail; false, with the
    /// queue unchanged, when an equal entry is queued already.
    bool add(const LookupQueueEntry& entry, bool front)
    {
        return add(entry, front, prepare(entry));
    }
    bool add(const LookupQueueEntry& entry, bool front, const Prepared& prepared);
    /// Puts a refused entry back at the tail without the duplicate test.
    void putBack(const LookupQueueEntry& entry);
    /// Removes and returns the head entry; nothing when the queue is empty.
    std::optional<LookupQueueEntry> takeHead();
    /// "all" (any letter case) empties the queue; any other kind removes the
    /// entries whose text begins with it, letter case counting. The number
    /// removed.
    int removeKind(const QString& kind);
    /// As `removeKind` for the test: "all" holds for any entry.
    bool containsKind(const QString& kind) const;
    void clear();
    /// Makes room in the side index for `entries` entries in all, so a walk
    /// that queues many builds it once instead of doubling it again and
    /// again.
    void reserve(size_t entries);
    /// Gives back what a `reserve` made room for and the walk did not use
    /// (most domains are often not due).
    void shrinkToFit();
    /// Places in the side index; kept at most four times what the entries need.
    size_t indexCapacity() const { return m_slots.size(); }

    int count() const { return static_cast<int>(m_count); }
    bool isEmpty() const { return m_count == 0; }
    /// The text of the entry at `index` (0 = head); empty when out of range.
    QString textAt(int index) const;
    /// The entry at `index` (0 = head), which must be in range.
    LookupQueueEntry at(int index) const { return entryOf(queued(static_cast<size_t>(index))); }

private:
    /// A kind or parameter text with the hash parts it adds to an entry's
    /// text as a kind ("kind::") and as a parameter ("::parameter").
    struct Word
    {
        QString text;
        FoldedTextHash asKind;
        FoldedTextHash asParameter;
    };
    /// A queued entry. Kinds and parameters repeat across the queue (a
    /// few kinds, "auto", "-"), so they are held once in `m_words` and the
    /// entry keeps their numbers: a long queue takes less memory, and only
    /// the middle of an entry's text is hashed.
    struct Queued
    {
        QString middle;
        quint32 kind = 0;
        quint32 parameter = 0;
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
    /// Entries per block: blocks keep a long queue in few allocations, and
    /// growing it never moves what is queued.
    static constexpr size_t kBlock = 1024;

    Queued& queued(size_t index)
    {
        const size_t at = m_head + index;
        return m_blocks[at / kBlock][at % kBlock];
    }
    const Queued& queued(size_t index) const
    {
        const size_t at = m_head + index;
        return m_blocks[at / kBlock][at % kBlock];
    }
    LookupQueueEntry entryOf(const Queued& q) const
    {
        return {m_words[q.kind].text, q.middle, m_words[q.parameter].text};
    }
    Queued& pushBack();
    Queued& pushFront();
    /// Fills `q` with a prepared entry; `prepared` is of the current words.
    void fill(Queued& q, const LookupQueueEntry& entry, const Prepared& prepared);
    /// `prepared` itself while it is of the current words, else worked out again.
    Prepared current(const LookupQueueEntry& entry, const Prepared& prepared);
    quint32 wordNumber(const QString& word, quint32& last);
    static bool isAll(const QString& kind);
    size_t home(quint32 hash) const { return hash >> m_shift; }
    const Queued& byNumber(quint32 number) const { return queued(number - m_headNumber); }
    bool holds(const LookupQueueEntry& entry, quint32 hash) const;
    void remember(quint32 hash, quint32 number);
    void forget(quint32 hash, quint32 number);
    /// Rebuilds the index with `capacity` places (a power of two).
    void rehash(size_t capacity);

    std::deque<std::unique_ptr<Queued[]>> m_blocks;
    size_t m_head = 0; ///< The head's place in the first block.
    size_t m_count = 0;
    /// The kinds and parameters, each text once, with its number.
    std::vector<Word> m_words;
    QHash<QString, quint32> m_wordNumbers;
    /// Counts the times `m_words` was emptied: numbers of an earlier epoch
    /// may name other words.
    quint32 m_wordsEpoch = 0;
    quint32 m_lastKind = 0;
    quint32 m_lastParameter = 0;
    std::vector<Slot> m_slots; // open addressing, linear probing, at most half full
    quint32 m_headNumber = 0;
    int m_shift = 32;
};
