/*
 * Deletes the children still attached at destruction, which JUCE's own component destructor merely
 * detaches.
 */
#include "toolkit/controls/SxDeleteChildrenComponent.h"

SxDeleteChildrenComponent::SxDeleteChildrenComponent (const juce::String& componentName)
    : WithComponentHooks<juce::Component> (componentName)
{
}

SxDeleteChildrenComponent::~SxDeleteChildrenComponent()
{
    deleteAllChildren();
}
