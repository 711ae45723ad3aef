#pragma once

#include <cstddef>

/// Maps `bytes` (a power of two) of fresh private memory at an address that
/// is a multiple of `bytes`, asking for huge pages where the system offers
/// them; nullptr when the system refuses. `noReserve` keeps the system from
/// setting swap aside for pages never touched. Given back with munmap.
char* MapSizeAligned(std::size_t bytes, bool noReserve);
