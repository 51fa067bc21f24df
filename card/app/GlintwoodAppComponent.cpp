#include "card/app/GlintwoodAppComponent.h"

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
}

GlintwoodAppComponent::GlintwoodAppComponent() = default;

GlintwoodAppComponent::~GlintwoodAppComponent() = default;

juce::String GlintwoodAppComponent::getShareHashtag()
{
    return "#" + getAppName().removeCharacters (" \t").toUpperCase();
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
