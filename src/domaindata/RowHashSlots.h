#pragma once

#include <cstddef>
#include <utility>
#include <vector>

/// Open-addressed slots of a per-row index, probed linearly: a slot holds
/// the hash of its row's text, the row object (nullptr: free) and whatever
/// else the index keeps. The texts themselves stay in the rows, so a lookup
/// touches one short run of slots and reads a row only where the hashes
/// match, and growing moves slots instead of hashing every text again.
template <typename Slot> class RowHashSlots final
{
public:
    /// Empty, with room for `rows` before the first growth.
    void prepare(size_t rows)
    {
        size_t slots = kMinSlots;
        while (slots < rows * 2)
            slots *= 2;
        m_slots.assign(slots, Slot{});
        m_used = 0;
    }
    /// No slots at all, and no memory held.
    void clear()
    {
        m_slots = {};
        m_used = 0;
    }

    /// The first slot of the hash's run for which `isIt` holds; nullptr
    /// when none does.
    template <typename Test> Slot* find(size_t hash, Test&& isIt)
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = hash & mask(); m_slots[i].row != nullptr; i = (i + 1) & mask()) {
            if (m_slots[i].hash == hash && isIt(m_slots[i]))
                return &m_slots[i];
        }
        return nullptr;
    }

    /// Starts fetching the slot where the hash's run begins.
    void prefetch(size_t hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[hash & mask()]);
    }

    void insert(const Slot& slot)
    {
        if (m_slots.empty())
            prepare(0);
        else if ((m_used + 1) * 10 > m_slots.size() * 7) // runs stay short up to 7 in 10
            grow();
        place(m_slots, slot);
        ++m_used;
    }

    /// Frees a slot that `find` returned.
    void erase(Slot* slot)
    {
        // Moves back each later slot of the run that may fill the hole, so no
        // run is ever broken and no slot needs a deleted mark.
        size_t hole = size_t(slot - m_slots.data());
        for (size_t i = (hole + 1) & mask(); m_slots[i].row != nullptr; i = (i + 1) & mask()) {
            const size_t home = m_slots[i].hash & mask();
            // The slot may move to the hole unless its home lies cyclically
            // after the hole, up to the slot itself.
            const bool homeAfterHole = ((i - home) & mask()) < ((i - hole) & mask());
            if (!homeAfterHole) {
                m_slots[hole] = m_slots[i];
                hole = i;
            }
        }
        m_slots[hole] = Slot{};
        --m_used;
    }

private:
    static constexpr size_t kMinSlots = 64;

    size_t mask() const { return m_slots.size() - 1; }

    static void place(std::vector<Slot>& slots, const Slot& slot)
    {
        const size_t mask = slots.size() - 1;
        size_t i = slot.hash & mask;
        while (slots[i].row != nullptr)
            i = (i + 1) & mask;
        slots[i] = slot;
    }

    void grow()
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.size() * 2));
        for (const Slot& slot : old) {
            if (slot.row != nullptr)
                place(m_slots, slot);
        }
    }

    std::vector<Slot> m_slots; // a power of two in size once prepared
    size_t m_used = 0;
};
