/*
 * Combines a processor check, made once per run, with a process-wide atomic switch; both must be
 * true before vector code is chosen, and non-x86 builds always answer false.
 */
#include "core/image/SxVectorPaths.h"

#include <atomic>

static std::atomic<bool> vectorPathsEnabled { true };

bool sxVectorPathsAvailable() noexcept
{
   #if defined (__x86_64__) || defined (__i386__)
    static const bool hasAvx2 = __builtin_cpu_supports ("avx2");
    return hasAvx2;
   #else
    return false;
   #endif
}

bool sxUseVectorPaths() noexcept
{
    return sxVectorPathsAvailable() && vectorPathsEnabled.load (std::memory_order_relaxed);
}

bool sxSetVectorPathsEnabled (bool enabled) noexcept
{
    return vectorPathsEnabled.exchange (enabled);
}
