#include "core/app/GlobalAppComponent.h"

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
}

//==============================================================================
juce::String getGlobalAppName (const juce::String& fallback)
{
    if (auto* component = getGlobalAppComponent())
        return component->getAppName();

    return fallback;
}

juce::String getGlobalResourceArchiveName (const juce::String& fallback)
{
    if (auto* component = getGlobalAppComponent())
        return component->getResourceArchiveName();

    return fallback;
}

std::unique_ptr<juce::InputStream> createGlobalResourceArchiveStream()
{
    if (auto* component = getGlobalAppComponent())
        return component->createResourceArchiveStream();

    return nullptr;
}

void setGlobalCurrentTool (SxTool* tool)
{
    if (auto* component = getGlobalAppComponent())
        component->setCurrentTool (tool);
}
