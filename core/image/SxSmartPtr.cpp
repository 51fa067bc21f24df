#include "core/image/SxSmartPtr.h"

void SxSmartPtr::addReference() noexcept
{
    referenceCount.fetch_add (1, std::memory_order_relaxed);
}

void SxSmartPtr::release() noexcept
{
    // acq_rel: the thread that frees the object must see every write other holders made before releasing.
    if (referenceCount.fetch_sub (1, std::memory_order_acq_rel) == 1)
        delete this;
}
