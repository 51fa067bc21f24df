#include "card/app/GlintwoodAppComponent.h"

#include "panels/layers/LayerController.h"

namespace
{
    // The framework's and an older product's project files: this product opens neither.
    bool isProjectFile (const juce::String& path)
    {
        const auto name = path.fromLastOccurrenceOf ("/", false, false);
        const int dot = name.lastIndexOfChar ('.');

        if (dot < 0)
            return false;

        const auto extension = name.substring (dot + 1);
        return extension.equalsIgnoreCase ("jhp") || extension.equalsIgnoreCase ("jrp");
    }

    // The top-bar buttons are the component's own children, known by the names the window gives them;
    // whichever kind of button a session builds (image button or the hosts' "Apply" button) takes a tooltip.
    juce::SettableTooltipClient* findTopBarButton (juce::Component& owner, const juce::String& name)
    {
        for (auto* child : owner.getChildren())
            if (child->getName() == name)
                if (auto* button = dynamic_cast<juce::SettableTooltipClient*> (child))
                    return button;

        return nullptr;
    }
}

GlintwoodAppComponent::GlintwoodAppComponent() = default;

GlintwoodAppComponent::~GlintwoodAppComponent() = default;

juce::String GlintwoodAppComponent::getShareHashtag()
{
    return "#" + getAppName().removeCharacters (" \t").toUpperCase();
}

void GlintwoodAppComponent::buildInterface()
{
    GenericAppComponentLayers::buildInterface();

    if (layerController != nullptr)
        layerController->extendedSelectionMode = true;
}

void GlintwoodAppComponent::setupTooltips()
{
    GenericAppComponentLayers::setupTooltips();

    if (auto* open = findTopBarButton (*this, "getPhotoButton"))
        open->setTooltip ("Load a photo");

    if (auto* save = findTopBarButton (*this, "savePhotoButton"))
        save->setTooltip ("Save your image or a preset");
}

bool GlintwoodAppComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& path : files)
        if (isProjectFile (path))
            return false;

    return GenericAppComponentLayers::isInterestedInFileDrag (files);
}

bool GlintwoodAppComponent::openImage (const juce::String& path, int flag)
{
    if (isProjectFile (path))
        return true;

    return GenericAppComponentLayers::openImage (path, flag);
}
