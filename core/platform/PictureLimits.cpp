#include "core/platform/PictureLimits.h"

namespace
{
    struct PixelBudgetState
    {
        int openCount = 0;
        std::int64_t used = 0;
        bool exceeded = false;
    };

    thread_local PixelBudgetState budget;
}

ScopedPixelBudget::ScopedPixelBudget() noexcept
{
    if (budget.openCount++ == 0)
    {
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

    if (numBytes < 0 || numBytes > maxPixelBytesPerRead - budget.used)
    {
        budget.exceeded = true;
        return false;
    }

    budget.used += numBytes;
    return true;
}
