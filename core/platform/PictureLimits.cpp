/*
 * Keeps one running total of claimed pixel bytes per thread, which nested scopes share. Only the
 * outermost scope resets it, and a claim is not handed back when its pixels are freed.
 */
#include "core/platform/PictureLimits.h"

namespace
{
    struct PixelBudgetState
    {
        int openCount = 0;
        std::int64_t used = 0;
        std::int64_t limit = maxPixelBytesPerRead;
        bool exceeded = false;
    };

    thread_local PixelBudgetState budget;
}

ScopedPixelBudget::ScopedPixelBudget (std::int64_t limitBytes) noexcept
{
    if (budget.openCount++ == 0)
    {
        budget.limit = limitBytes;
        budget.used = 0;
        budget.exceeded = false;
    }
}

ScopedPixelBudget::~ScopedPixelBudget()
{
    --budget.openCount;
}

bool ScopedPixelBudget::wasExceeded() const noexcept
{
    return budget.exceeded;
}

bool claimPixelBytes (std::int64_t numBytes) noexcept
{
    if (budget.openCount == 0)
        return numBytes >= 0;

    // Comparing with the remainder keeps used + numBytes from overflowing. With limit 100 and used
    // 60, a claim of 50 is refused, yet 40 still fits afterwards.
    if (numBytes < 0 || numBytes > budget.limit - budget.used)
    {
        budget.exceeded = true;
        return false;
    }

    budget.used += numBytes;
    return true;
}

std::int64_t pixelBytesPerReadLimit() noexcept
{
    return budget.openCount == 0 ? maxPixelBytesPerRead : budget.limit;
}
