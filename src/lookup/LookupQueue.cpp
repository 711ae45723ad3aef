/*
 * Keeps the waiting lookups in order in fixed-size blocks, beside a hash index that finds a
 * repeated request without walking the queue. An entry's kind and parameter become numbers in a
 * word table, its folded text is hashed, and the hash is looked up before the entry is stored and
 * indexed. Taking the head undoes both, and an emptied queue also drops its words, which makes
 * hashes prepared earlier stale. Storing comes before indexing, because the index sizes itself by
 * the count.
 */
#include "lookup/LookupQueue.h"

#include <algorithm>
#include <bit>

namespace {

constexpr size_t kMinSlots = 32;
/// Words looked for in turn before the hash: a walk's kinds, "auto" and "-".
constexpr size_t kFewWords = 4;

// Must be the text LookupQueueEntry::text() joins with, or requests that compare equal could hash
// differently.
const QString kFieldSeparator = QStringLiteral("::");

} // namespace

LookupQueue::Prepared LookupQueue::prepare(const LookupQueueEntry& entry,
                                           const FoldedTextHash& middle)
{
    Prepared p;
    p.kind = wordNumber(entry.kind, m_lastKind);
    p.parameter = wordNumber(entry.parameter, m_lastParameter);
    p.wordsEpoch = m_wordsEpoch;
    // Chains the parts in the order of the joined text, so entries that split the same text
    // differently still meet in the index.
    const quint64 folded = FoldedTextHash::start()
                               .then(m_words[p.kind].asKind)
                               .then(middle)
                               .then(m_words[p.parameter].asParameter)
                               .value();
    // The top bits of the product mix every bit of the text's hash; they
    // pick the home place.
    const auto mixed = quint32((folded * 0x9E3779B97F4A7C15ull) >> 32);
    // 0 marks a free place in the index, so a hash of 0 becomes 1.
    p.hash = mixed == 0 ? 1 : mixed;
    // With no places m_shift is 32, and home() would shift a 32-bit value by its full width.
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[home(p.hash)]);
    return p;
}

LookupQueue::Prepared LookupQueue::current(const LookupQueueEntry& entry, const Prepared& prepared)
{
    // After a clear() the prepared numbers may lie past the end of m_words or name other words.
    return prepared.wordsEpoch == m_wordsEpoch ? prepared : prepare(entry);
}

bool LookupQueue::add(const LookupQueueEntry& entry, bool front, const Prepared& prepared)
{
    const Prepared p = current(entry, prepared);
    if (holds(entry, p.hash))
        return false;
    if (front) {
        fill(pushFront(), entry, p);
        // The new head takes the number before the old one: 0 becomes 4294967295, and the old
        // head, still numbered 0, is then found at 0 - 4294967295 = 1 modulo 2^32.
        --m_headNumber;
        remember(p.hash, m_headNumber);
    } else {
        fill(pushBack(), entry, p);
        remember(p.hash, m_headNumber + quint32(m_count - 1));
    }
    return true;
}

void LookupQueue::putBack(const LookupQueueEntry& entry)
{
    const Prepared p = prepare(entry);
    fill(pushBack(), entry, p);
    remember(p.hash, m_headNumber + quint32(m_count - 1));
}

std::optional<LookupQueueEntry> LookupQueue::takeHead()
{
    if (m_count == 0)
        return std::nullopt;
    Queued& head = queued(0);
    LookupQueueEntry entry{m_words[head.kind].text, std::move(head.middle),
                           m_words[head.parameter].text};
    const quint32 hash = head.hash;
    head = Queued{};
    ++m_head;
    --m_count;
    // Needs the number the entry was indexed under, so it runs before m_headNumber moves on.
    forget(hash, m_headNumber);
    ++m_headNumber;
    if (m_count == 0) {
        clear();
    } else if (m_head == kBlock) {
        m_blocks.pop_front();
        m_head = 0;
    }
    return entry;
}

int LookupQueue::removeKind(const QString& kind)
{
    if (isAll(kind)) {
        const int removed = count();
        clear();
        return removed;
    }
    std::vector<LookupQueueEntry> kept;
    for (size_t i = 0; i < m_count; ++i) {
        // The test is on the joined text, so "whois" leaves "awhois::..." alone, and an empty kind
        // takes every entry.
        LookupQueueEntry e = entryOf(queued(i));
        if (!e.text().startsWith(kind))
            kept.push_back(std::move(e));
    }
    const int removed = static_cast<int>(m_count - kept.size());
    if (removed == 0)
        return 0;
    // Put back in order; those were distinct or put back as they are.
    clear();
    for (const LookupQueueEntry& e : kept)
        putBack(e);
    return removed;
}

bool LookupQueue::containsKind(const QString& kind) const
{
    if (m_count == 0)
        return false;
    if (isAll(kind))
        return true;
    for (size_t i = 0; i < m_count; ++i) {
        if (entryOf(queued(i)).text().startsWith(kind))
            return true;
    }
    return false;
}

void LookupQueue::clear()
{
    m_blocks.clear();
    m_head = 0;
    m_count = 0;
    m_words.clear();
    m_wordNumbers.clear();
    ++m_wordsEpoch;
    m_lastKind = 0;
    m_lastParameter = 0;
    std::vector<Slot>().swap(m_slots);
    m_headNumber = 0;
    m_shift = 32;
}

QString LookupQueue::textAt(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return at(index).text();
}

LookupQueue::Queued& LookupQueue::pushBack()
{
    // Full when head and count reach the end of the last block: 1000 + 24 = 1 * 1024 adds a second
    // one.
    if (m_head + m_count == m_blocks.size() * kBlock)
        m_blocks.push_back(std::make_unique<Queued[]>(kBlock));
    ++m_count;
    return queued(m_count - 1);
}

LookupQueue::Queued& LookupQueue::pushFront()
{
    if (m_head == 0) {
        m_blocks.push_front(std::make_unique<Queued[]>(kBlock));
        // One past the new block's end; the step down below makes it place 1023, just before the
        // old head.
        m_head = kBlock;
    }
    --m_head;
    ++m_count;
    return queued(0);
}

void LookupQueue::fill(Queued& q, const LookupQueueEntry& entry, const Prepared& prepared)
{
    q.middle = entry.middle;
    q.kind = prepared.kind;
    q.parameter = prepared.parameter;
    q.hash = prepared.hash;
}

// Words match by exact letter case, so "auto" and "AUTO" get two numbers and each entry keeps its
// own spelling.
quint32 LookupQueue::wordNumber(const QString& word, quint32& last)
{
    // Mostly the same word as the entry before, or one of the first few:
    // no hashing then.
    if (last < m_words.size() && m_words[last].text == word)
        return last;
    const size_t few = std::min(m_words.size(), kFewWords);
    for (size_t i = 0; i < few; ++i) {
        if (m_words[i].text == word)
            return last = static_cast<quint32>(i);
    }
    const auto it = m_wordNumbers.constFind(word);
    if (it != m_wordNumbers.constEnd())
        return last = it.value();
    last = static_cast<quint32>(m_words.size());
    m_words.push_back({word, FoldedTextHash::of(word).then(FoldedTextHash::of(kFieldSeparator)),
                       FoldedTextHash::of(kFieldSeparator).then(FoldedTextHash::of(word))});
    m_wordNumbers.insert(word, last);
    return last;
}

bool LookupQueue::isAll(const QString& kind)
{
    return kind.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0;
}

bool LookupQueue::holds(const LookupQueueEntry& entry, quint32 hash) const
{
    if (m_slots.empty())
        return false;
    const size_t mask = m_slots.size() - 1;
    // Ends because at least half the places are free. Different texts can share a hash, so the
    // entries themselves are compared too.
    for (size_t i = home(hash);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.hash == 0)
            return false;
        if (slot.hash == hash && entryOf(byNumber(slot.number)).sameRequest(entry))
            return true;
    }
}

// The count includes the new entry: the 17th makes 34 > 32 and doubles 32 places to 64.
void LookupQueue::remember(quint32 hash, quint32 number)
{
    // The entry is queued already; the index takes it or is rebuilt with it.
    if (m_count * 2 > m_slots.size())
        rehash(std::max(kMinSlots, m_slots.size() * 2));
    const size_t mask = m_slots.size() - 1;
    size_t i = home(hash);
    while (m_slots[i].hash != 0)
        i = (i + 1) & mask;
    m_slots[i] = Slot{hash, number};
}

void LookupQueue::forget(quint32 hash, quint32 number)
{
    const size_t mask = m_slots.size() - 1;
    size_t hole = home(hash);
    // Equal entries that were put back share a hash; the number tells their places apart.
    while (m_slots[hole].hash != hash || m_slots[hole].number != number) {
        if (m_slots[hole].hash == 0)
            return; // not indexed: nothing to undo
        hole = (hole + 1) & mask;
    }
    // Moves back each later place of the run that may stand in the hole
    // (its home lies not after the hole), so no search stops short.
    for (size_t j = (hole + 1) & mask; m_slots[j].hash != 0; j = (j + 1) & mask) {
        // With the hole at 5 and an entry at 7, home 4 gives 3 >= 2 and it moves; home 6 gives 1 <
        // 2 and it stays, as a search for it starts after the hole.
        const size_t fromHome = (j - home(m_slots[j].hash)) & mask;
        if (fromHome >= ((j - hole) & mask)) {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole] = Slot{};
}

void LookupQueue::reserve(size_t entries)
{
    if (entries * 2 > m_slots.size())
        rehash(std::bit_ceil(std::max(kMinSlots, entries * 2)));
}

void LookupQueue::shrinkToFit()
{
    if (m_count == 0) {
        clear();
        return;
    }
    // 100 entries need 256 places, and the table is cut down only above 1024, so small changes do
    // not rebuild it.
    const size_t needed = std::bit_ceil(std::max(kMinSlots, m_count * 2));
    if (m_slots.size() > needed * 4)
        rehash(needed);
}

void LookupQueue::rehash(size_t capacity)
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(capacity, Slot{});
    // home() takes the top bits: 32 places give a shift of 27 and homes 0 to 31.
    m_shift = 32 - std::countr_zero(capacity);
    // In the order of the old places, which is nearly the order of the new
    // homes: the new table fills front to back.
    const size_t mask = capacity - 1;
    for (const Slot& slot : old) {
        if (slot.hash == 0)
            continue;
        size_t i = home(slot.hash);
        while (m_slots[i].hash != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
