#include "lookup/LookupQueue.h"

#include <algorithm>
#include <bit>

namespace {

constexpr size_t kMinRing = 16;
constexpr size_t kMinSlots = 32;

} // namespace

bool LookupQueue::add(LookupQueueEntry entry, bool front)
{
    const quint32 hash = hashOf(entry);
    if (holds(entry, hash))
        return false;
    fitRing(m_count + 1);
    if (front) {
        m_head = (m_head - 1) & (m_ring.size() - 1);
        m_ring[m_head] = Queued{std::move(entry), hash};
        ++m_count;
        --m_headNumber;
        remember(hash, m_headNumber);
    } else {
        queued(m_count) = Queued{std::move(entry), hash};
        ++m_count;
        remember(hash, m_headNumber + quint32(m_count - 1));
    }
    return true;
}

void LookupQueue::putBack(LookupQueueEntry entry)
{
    const quint32 hash = hashOf(entry);
    fitRing(m_count + 1);
    queued(m_count) = Queued{std::move(entry), hash};
    ++m_count;
    remember(hash, m_headNumber + quint32(m_count - 1));
}

std::optional<LookupQueueEntry> LookupQueue::takeHead()
{
    if (m_count == 0)
        return std::nullopt;
    Queued head = std::move(m_ring[m_head]);
    m_ring[m_head] = Queued{};
    m_head = (m_head + 1) & (m_ring.size() - 1);
    --m_count;
    forget(head.hash, m_headNumber);
    ++m_headNumber;
    if (m_count == 0)
        clear();
    else
        fitRing(m_count);
    return std::move(head.entry);
}

int LookupQueue::removeKind(const QString& kind)
{
    if (isAll(kind)) {
        const int removed = count();
        clear();
        return removed;
    }
    if (m_count == 0)
        return 0;
    std::vector<Queued> kept;
    kept.reserve(m_ring.size());
    for (size_t i = 0; i < m_count; ++i) {
        if (!queued(i).entry.text().startsWith(kind))
            kept.push_back(std::move(queued(i)));
    }
    const int removed = static_cast<int>(m_count - kept.size());
    m_count = kept.size();
    kept.resize(m_ring.size());
    m_ring = std::move(kept);
    m_head = 0;
    reindex(m_slots.size());
    return removed;
}

bool LookupQueue::containsKind(const QString& kind) const
{
    if (m_count == 0)
        return false;
    if (isAll(kind))
        return true;
    for (size_t i = 0; i < m_count; ++i) {
        if (queued(i).entry.text().startsWith(kind))
            return true;
    }
    return false;
}

void LookupQueue::clear()
{
    std::vector<Queued>().swap(m_ring);
    std::vector<Slot>().swap(m_slots);
    m_head = 0;
    m_count = 0;
    m_headNumber = 0;
    m_shift = 32;
}

QString LookupQueue::textAt(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return at(index).text();
}

void LookupQueue::fitRing(size_t count)
{
    size_t size = m_ring.size();
    if (count > size)
        size = std::max(kMinRing, size * 2);
    else if (size > kMinRing && count * 4 <= size)
        size /= 2;
    else
        return;
    std::vector<Queued> ring(size);
    for (size_t i = 0; i < m_count; ++i)
        ring[i] = std::move(queued(i));
    m_ring = std::move(ring);
    m_head = 0;
    if (m_slots.size() > kMinSlots && m_count * 8 <= m_slots.size())
        reindex(m_slots.size() / 2);
}

bool LookupQueue::isAll(const QString& kind)
{
    return kind.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0;
}

quint32 LookupQueue::hashOf(const LookupQueueEntry& entry)
{
    // The top bits of the product mix every bit of the text's hash; they
    // pick the home place.
    const auto mixed = quint32((quint64(entry.foldedHash()) * 0x9E3779B97F4A7C15ull) >> 32);
    return mixed == 0 ? 1 : mixed;
}

bool LookupQueue::holds(const LookupQueueEntry& entry, quint32 hash) const
{
    if (m_slots.empty())
        return false;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = home(hash);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.hash == 0)
            return false;
        if (slot.hash == hash && byNumber(slot.number).entry.sameRequest(entry))
            return true;
    }
}

void LookupQueue::remember(quint32 hash, quint32 number)
{
    // The entry is queued already; the index takes it or is rebuilt with it.
    if (m_count * 2 > m_slots.size()) {
        reindex(m_slots.size() * 2);
        return;
    }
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
    while (m_slots[hole].hash != hash || m_slots[hole].number != number) {
        if (m_slots[hole].hash == 0)
            return; // not indexed: nothing to undo
        hole = (hole + 1) & mask;
    }
    // Moves back each later place of the run that may stand in the hole
    // (its home lies not after the hole), so no search stops short.
    for (size_t j = (hole + 1) & mask; m_slots[j].hash != 0; j = (j + 1) & mask) {
        const size_t fromHome = (j - home(m_slots[j].hash)) & mask;
        if (fromHome >= ((j - hole) & mask)) {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole] = Slot{};
}

void LookupQueue::reindex(size_t capacity)
{
    capacity = std::max(capacity, kMinSlots);
    while (capacity < m_count * 2)
        capacity *= 2;
    m_slots.assign(capacity, Slot{});
    m_shift = 32 - std::countr_zero(capacity);
    m_headNumber = 0;
    const size_t mask = capacity - 1;
    for (size_t n = 0; n < m_count; ++n) {
        const quint32 hash = queued(n).hash;
        size_t i = home(hash);
        while (m_slots[i].hash != 0)
            i = (i + 1) & mask;
        m_slots[i] = Slot{hash, quint32(n)};
    }
}
