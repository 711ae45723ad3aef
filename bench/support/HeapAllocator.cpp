#include "support/HeapAllocator.h"

#include <cstddef>

#ifdef KESTRAVA_TCMALLOC

// tcmalloc's C interface; the runtime package ships no header for it.
extern "C" int MallocExtension_GetNumericProperty(const char* property, std::size_t* value);

double heapInUse()
{
    std::size_t bytes = 0;
    if (!MallocExtension_GetNumericProperty("generic.current_allocated_bytes", &bytes))
        return 0;
    return static_cast<double>(bytes);
}

#else

#include <malloc.h>

double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

#endif
