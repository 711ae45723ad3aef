/*
 * Gets aligned memory by mapping twice the size needed and unmapping what lies before and after
 * the aligned piece.
 */
#include "foundation/SizeAlignedMapping.h"

#include <cstdint>

#include <sys/mman.h>

char* MapSizeAligned(std::size_t bytes, bool noReserve)
{
    // Twice the size holds an aligned piece; the rest goes back at once.
    const std::size_t span = 2 * bytes;
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (noReserve ? MAP_NORESERVE : 0);
    void* area = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, flags, -1, 0);
    // A size of zero ends here too, since mmap refuses an empty length, so the modulo below never
    // divides by zero.
    if (area == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<char*>(area);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    // With `bytes` 0x200000 and a start at 0x5ff000 the remainder is 0x1ff000, so the piece begins
    // 0x1000 further on, at 0x600000. The outer modulo keeps an already aligned start where it is.
    char* aligned = start + (bytes - address % bytes) % bytes;
    if (aligned > start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
    char* end = aligned + bytes;
    if (end < start + span)
        ::munmap(end, static_cast<std::size_t>(start + span - end));
    ::madvise(aligned, bytes, MADV_HUGEPAGE);
    return aligned;
}
