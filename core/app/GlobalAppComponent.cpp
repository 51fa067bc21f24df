/*
 * Holds one process-wide pointer to the application's services and answers core's lookups through
 * it, with the caller's fallback, null or no action while the pointer is null.
 */
#include "core/app/GlobalAppComponent.h"

#include <atomic>

namespace
{
    std::atomic<AppServices*> globalAppServices { nullptr };
}

AppServices* getAppServices() noexcept
{
    // Pairs with the release store in setAppServices: a thread that sees the pointer also sees
    // what was written to the object before it was published.
    return globalAppServices.load (std::memory_order_acquire);
}

void setAppServices (AppServices* services) noexcept
{
    globalAppServices.store (services, std::memory_order_release);
}

bool endOverlayModalState (juce::Component* component)
{
    // With false, a component lying under another modal one counts too, so overlays may be ended
    // in any order.
    if (component != nullptr && component->isCurrentlyModal (false))
        component->exitModalState (0);

    return juce::Component::getNumCurrentlyModalComponents() == 0;
}

//==============================================================================
juce::String getGlobalAppName (const juce::String& fallback)
{
    if (auto* services = getAppServices())
        return services->getAppName();

    return fallback;
}

juce::String getGlobalResourceArchiveName (const juce::String& fallback)
{
    if (auto* services = getAppServices())
        return services->getResourceArchiveName();

    return fallback;
}

std::unique_ptr<juce::InputStream> createGlobalResourceArchiveStream()
{
    if (auto* services = getAppServices())
        return services->createResourceArchiveStream();

    return nullptr;
}

void setGlobalCurrentTool (SxTool* tool)
{
    if (auto* services = getAppServices())
        services->setCurrentTool (tool);
}
