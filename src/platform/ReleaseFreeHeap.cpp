#include "platform/ReleaseFreeHeap.h"

#include <malloc.h>

// tcmalloc's C interface: defined when the program is linked with tcmalloc
// (see the top-level build), null otherwise. The runtime package ships no
// header for it.
extern "C" void MallocExtension_ReleaseFreeMemory(void) __attribute__((weak));

void ReleaseFreeHeap()
{
    if (MallocExtension_ReleaseFreeMemory)
        MallocExtension_ReleaseFreeMemory();
    else
        malloc_trim(0);
}
