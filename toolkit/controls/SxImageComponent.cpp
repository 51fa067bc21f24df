/*
 * Builds a named image component that deletes its child components when destroyed.
 */
#include "toolkit/controls/SxImageComponent.h"

SxImageComponent::SxImageComponent (const juce::String& componentName)
    : WithComponentHooks<juce::ImageComponent> (componentName)
{
}

SxImageComponent::~SxImageComponent()
{
    deleteAllChildren();
}
