#include "views/frame/MainFrameComponents.h"

#ifdef KESTRAVA_TCMALLOC
#include <cstddef>

// tcmalloc's C interface; the runtime package ships no header for it.
extern "C" int MallocExtension_SetNumericProperty(const char* property, std::size_t value);
#endif

int main(int argc, char** argv)
{
#ifdef KESTRAVA_TCMALLOC
    // Without it a closed project's heap memory stays with the process until much later.
    MallocExtension_SetNumericProperty("tcmalloc.aggressive_memory_decommit", 1);
#endif
    return CKestravaApp::run(argc, argv, MainFrameComponents());
}
