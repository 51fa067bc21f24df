#include "core/platform/MemoryAdvice.h"

#include <cstdint>

#if defined (__linux__)
 #include <sys/mman.h>
 #include <unistd.h>
#endif

void adviseLargePixelBlock (void* start, std::size_t bytes) noexcept
{
   #if defined (__linux__) && defined (MADV_HUGEPAGE)
    constexpr std::size_t smallestAdvised = (std::size_t) 4 << 20;
    if (start == nullptr || bytes < smallestAdvised)
        return;

    // madvise wants page boundaries: advise the whole pages inside the block.
    const auto page = (std::uintptr_t) sysconf (_SC_PAGESIZE);
    const auto first = ((std::uintptr_t) start + page - 1) & ~(page - 1);
    const auto end = ((std::uintptr_t) start + bytes) & ~(page - 1);

    if (end > first)
        madvise ((void*) first, end - first, MADV_HUGEPAGE);  // a refusal leaves ordinary pages: nothing to handle
   #else
    (void) start;
    (void) bytes;
   #endif
}
