#pragma once

/// Bytes the heap allocator the benchmark is linked with counts as handed out
/// and not yet freed (glibc's or tcmalloc's, whichever the build uses).
double heapInUse();

/// Gives the allocator's free memory back to the system, so that a
/// following resident-memory reading starts from what is really in use.
void releaseFreeHeap();
