#pragma once

/// The heap allocator a benchmark is linked with (glibc's, or tcmalloc's in
/// a build that has it), seen the way the program's build has it.

/// Bytes the allocator counts as handed out and not yet freed.
double heapInUse();
