/*
 * Holds the process-wide component pointer; the release store pairs with the acquire load, so a
 * reader also sees what was written before it.
 */
#include "framework/app/GlobalAppComponent.h"

#include "framework/app/GenericAppComponent.h"

#include <atomic>

namespace
{
    std::atomic<GenericAppComponent*> globalAppComponent { nullptr };
}

GenericAppComponent* getGlobalAppComponent() noexcept
{
    return globalAppComponent.load (std::memory_order_acquire);
}

void setGlobalAppComponent (GenericAppComponent* component) noexcept
{
    globalAppComponent.store (component, std::memory_order_release);
    setAppServices (component);
}
