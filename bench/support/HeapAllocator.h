#pragma once

/// The heap allocator a benchmark is linked with (glibc's, or tcmalloc's in
/// a build that has it), seen and set up the way the program does.

/// Sets the allocator up as the program does at its start.
void useProgramHeapSettings();

/// Bytes the allocator counts as handed out and not yet freed.
double heapInUse();

/// Gives the allocator's free memory back to the system, so that a
/// following resident-memory reading starts from what is really in use.
void releaseFreeHeap();
