#include "lookup/WhoisReply.h"

#include "lookup/WhoisTokenSetting.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Positions are chained by the top 10 bits of their gram key: the heads
// stay small enough to be set anew for every reply, and a chain holds few
// places besides those of the run searched for.
constexpr int kChainShift = 6;
constexpr size_t kChains = size_t(1) << (16 - kChainShift);

/// False for the texts searched without the position chains: those shorter
/// than a run, and those whose positions do not fit the chains' entries.
bool chainable(qsizetype size)
{
    return size >= 3 && size <= std::numeric_limits<qint32>::max();
}

// Spare storage kept per thread, and the largest text whose storage is
// kept: a rare huge reply does not hold its memory afterwards. A whole
// reply and one piece of it are the most alive at once.
constexpr size_t kSpareScratch = 2;
constexpr size_t kMaxKeptPositions = size_t(1) << 20;

} // namespace

/// What is known of the labels searched in one reply, by the label's
/// address: open addressing in one array, emptied for the next reply by
/// a new round number rather than by touching every place. A reply is
/// searched for a few hundred labels, each several times.
class WhoisReply::KnownLabels
{
public:
    Known& operator[](const WhoisLabel* label)
    {
        if (m_used * 2 >= m_slots.size())
            grow();
        Slot& slot = m_slots[placeOf(label)];
        if (slot.round != m_round) {
            slot.round = m_round;
            slot.label = label;
            slot.known = Known{};
            ++m_used;
        }
        return slot.known;
    }
    void clear()
    {
        m_used = 0;
        if (++m_round == 0) {
            // After four billion replies the rounds start again from a clean array.
            m_slots.assign(m_slots.size(), Slot{});
            m_round = 1;
        }
    }

private:
    struct Slot
    {
        const WhoisLabel* label = nullptr;
        quint32 round = 0;
        Known known;
    };
    size_t placeOf(const WhoisLabel* label) const
    {
        const size_t mask = m_slots.size() - 1;
        size_t at = size_t((quintptr(label) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (m_slots[at].round == m_round && m_slots[at].label != label)
            at = (at + 1) & mask;
        return at;
    }
    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (Slot& slot : old) {
            if (slot.round == m_round)
                m_slots[placeOf(slot.label)] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots = std::vector<Slot>(512);
    size_t m_used = 0;
    quint32 m_round = 1;
};

struct WhoisReply::Scratch
{
    /// The record of runs; `round` numbers the replies that used it.
    std::array<quint8, kGramSlots> seen{};
    quint8 round = 0;
    std::array<qint32, kChains> head;
    std::unique_ptr<qint32[]> next;
    size_t capacity = 0;
    /// Emptied when given back; its room stays for the next reply.
    KnownLabels known;
};

std::vector<std::unique_ptr<WhoisReply::Scratch>>& WhoisReply::spareScratch()
{
    thread_local std::vector<std::unique_ptr<Scratch>> spare;
    return spare;
}

WhoisReply::Scratch& WhoisReply::scratch() const
{
    if (!m_scratch) {
        auto& spare = spareScratch();
        if (spare.empty()) {
            m_scratch.reset(new Scratch);
        } else {
            m_scratch.reset(spare.back().release());
            spare.pop_back();
        }
    }
    return *m_scratch;
}

void WhoisReply::ScratchReturn::operator()(Scratch* scratch) const
{
    std::unique_ptr<Scratch> owned(scratch);
    owned->known.clear();
    auto& spare = spareScratch();
    if (owned->capacity <= kMaxKeptPositions && spare.size() < kSpareScratch)
        spare.push_back(std::move(owned));
}

bool WhoisReply::IsRdapText(QStringView text)
{
    if (!text.startsWith(u"RDAP: "))
        return false;
    const qsizetype end = text.indexOf(u'\n');
    return (end < 0 ? text : text.first(end)).contains(u"https://", Qt::CaseInsensitive);
}

WhoisReply::WhoisReply(QString text) : m_text(std::move(text))
{
    m_rdap = IsRdapText(m_text);
    if (m_rdap && !m_text.endsWith(u'\n'))
        m_text += u'\n';
    recordGrams();
}

void WhoisReply::recordGrams() const
{
    // One pass from the end: each position is put in front of its chain, so
    // every chain comes out in ascending order.
    const QChar* data = m_text.constData();
    const qsizetype grams = std::max<qsizetype>(m_text.size() - 2, 0);
    const bool chains = chainable(m_text.size());
    Scratch& kept = scratch();
    if (++kept.round == 0) {
        // Every 255 replies the record starts again from a clean one.
        kept.seen.fill(0);
        kept.round = 1;
    }
    quint8* seen = kept.seen.data();
    const quint8 round = kept.round;
    m_seen = seen;
    m_round = round;
    qint32* head = nullptr;
    qint32* next = nullptr;
    if (chains) {
        if (kept.capacity < size_t(grams)) {
            kept.next = std::make_unique_for_overwrite<qint32[]>(size_t(grams));
            kept.capacity = size_t(grams);
        }
        kept.head.fill(-1);
        head = kept.head.data();
        next = kept.next.get();
        m_chainHead = head;
        m_chainNext = next;
    }
    const auto record = [&](qsizetype i, quint16 key) {
        seen[key >> kGramSlotShift] = round;
        if (chains) {
            qint32& first = head[key >> kChainShift];
            next[i] = first;
            first = qint32(i);
        }
    };
    if (grams > 0)
        record(grams - 1, gramKey(data + grams - 1));
    for (qsizetype i = grams - 2; i >= 0; --i) {
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            // The run's three characters are the low 48 bits of the eight
            // bytes at i, all inside the text as a fourth character follows.
            quint64 word = 0;
            std::memcpy(&word, data + i, sizeof word);
            record(i, keyOfRun(word & 0xFFFF'FFFF'FFFFull));
        } else {
            record(i, gramKey(data + i));
        }
    }
    m_gramsRecorded = true;
}

WhoisReply::WhoisReply(QString text, const WhoisReply& whole) : m_text(std::move(text))
{
    m_rdap = IsRdapText(m_text);
    if (m_rdap && !m_text.endsWith(u'\n'))
        m_text += u'\n';
    // Its own record of runs is made only when a search outside its text
    // asks for it.
    // A trimmed piece usually starts where the whole's leading blanks end;
    // any place with the same characters serves as well.
    const QStringView all = whole.m_text;
    qsizetype at = all.trimmed().data() - all.data();
    if (at < 0 || all.size() - at < m_text.size() || all.sliced(at, m_text.size()) != m_text)
        at = all.indexOf(m_text);
    if (at >= 0) {
        m_whole = whole.m_whole ? whole.m_whole : &whole;
        m_offset = at + (whole.m_whole ? whole.m_offset : 0);
    } else {
        recordGrams();
    }
}

qsizetype WhoisReply::findFrom(const WhoisLabel& label, qsizetype from) const
{
    const qsizetype length = label.text.size();
    if (length < 3 || !chainable(m_text.size()))
        return QStringView(m_text).indexOf(label.text, from);
    if (!m_gramsRecorded)
        recordGrams();
    const QChar* data = m_text.constData();
    const QChar* wanted = label.text.constData();
    const qsizetype size = m_text.size();
    for (qint32 p = m_chainHead[label.firstGram >> kChainShift]; p >= 0; p = m_chainNext[p]) {
        if (p >= from && p + length <= size && std::equal(wanted, wanted + length, data + p))
            return p;
    }
    return -1;
}

qsizetype WhoisReply::search(QStringView within, const WhoisLabel& label) const
{
    const QChar* base = m_text.constData();
    const bool inside = holdsView(within);
    if (m_whole && inside && !label.text.isEmpty()) {
        // The same characters in the whole's text give the same answer; the
        // whole's runs include this text's.
        const QStringView same(m_whole->m_text.constData() + m_offset + (within.data() - base),
                               within.size());
        return m_whole->find(same, label);
    }
    if (!inside || label.text.isEmpty())
        return within.indexOf(label.text);

    const qsizetype start = within.data() - base;
    const qsizetype end = start + within.size();
    Known& known = scratch().known[&label];
    if (known.text.constData() != label.text.constData() || start < known.from ||
        (known.found >= 0 && start > known.found))
        known = Known{label.text, start, findFrom(label, start)};
    const qsizetype found = known.found;
    if (found < 0 || found + label.text.size() > end)
        return -1;
    return found - start;
}
