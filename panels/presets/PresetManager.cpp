#include "panels/presets/PresetManager.h"

#include "core/app/GlobalAppComponent.h"
#include "core/platform/AppSupport.h"
#include "framework/app/GenericAppComponent.h"
#include "toolkit/base/SxColorComponent.h"

namespace
{
    juce::String presetsFolder (const juce::String& leaf)
    {
        auto* app = getGlobalAppComponent();
        const auto dataFolder = app != nullptr ? app->getDataFolderName() : juce::String (fallbackAppName);

        return getApplicationSupportFolder().getChildFile (dataFolder).getChildFile (leaf).getFullPathName();
    }
}

PresetManager::PresetManager()
    : WithComponentHooks<juce::Component> (juce::String())
{
}

PresetManager::~PresetManager()
{
    stopTimer (200);
    stopTimer (201);
    deleteAllChildren();
}

void PresetManager::buildInterface()
{
    if (backgroundComponent != nullptr)
        return;

    backgroundComponent = new SxColorComponent();
    backgroundComponent->colour = makeSxPixel (255, 77, 77, 77);
    addAndMakeVisible (backgroundComponent);
    backgroundComponent->setBounds ("0, 0, left + parent.width, top + parent.height");
}

void PresetManager::showPanel()
{
    place (true);
}

void PresetManager::hidePanel()
{
    place (false);
}

void PresetManager::place (bool shown)
{
    auto* target = getDockedComponent();
    const auto height = juce::String (target->getHeight());

    setLayoutExpression (*target, shown ? "0, parent.height - " + height + ", left + parent.width, top + " + height
                                        : "0, parent.height, left + parent.width, top + " + height);

    if (auto* app = getGlobalAppComponent(); app != nullptr && app->settings != nullptr)
    {
        app->settings->setValue ("PresetManagerOpened", shown);
        app->settings->saveIfNeeded();
    }
}

juce::String PresetManager::getEffectPresetsFolder()
{
    return presetsFolder ("EffectPresets");
}

juce::String PresetManager::getLayerPresetsFolder()
{
    return presetsFolder ("Layer_Presets");
}
