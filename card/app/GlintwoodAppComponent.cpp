#include "card/app/GlintwoodAppComponent.h"

GlintwoodAppComponent::GlintwoodAppComponent() = default;

GlintwoodAppComponent::~GlintwoodAppComponent() = default;

juce::String GlintwoodAppComponent::getShareHashtag()
{
    return "#" + getAppName().removeCharacters (" \t").toUpperCase();
}
