#include "support/HeapAllocator.h"

#include <cstddef>

#ifndef KESTRAVA_TCMALLOC
#include <malloc.h>
#endif

#ifdef KESTRAVA_TCMALLOC

// tcmalloc's C interface; the runtime package ships no header for it.
extern "C" int MallocExtension_GetNumericProperty(const char* property, std::size_t* value);
extern "C" int MallocExtension_SetNumericProperty(const char* property, std::size_t value);
extern "C" void MallocExtension_ReleaseFreeMemory(void);

void useProgramHeapSettings()
{
    MallocExtension_SetNumericProperty("tcmalloc.aggressive_memory_decommit", 1);
}

double heapInUse()
{
    std::size_t bytes = 0;
    if (!MallocExtension_GetNumericProperty("generic.current_allocated_bytes", &bytes))
        return 0;
    return static_cast<double>(bytes);
}

void releaseFreeHeap()
{
    MallocExtension_ReleaseFreeMemory();
}

#else

void useProgramHeapSettings() {}

double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void releaseFreeHeap()
{
    malloc_trim(0);
}

#endif
