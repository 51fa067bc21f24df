/*
 * Supplies the toolkit's base component, whose dismissal is no more than a message to its
 * delegate.
 */
#include "toolkit/base/SxComponent.h"

SxComponent::SxComponent (const juce::String& componentName)
    : WithComponentHooks<juce::Component> (componentName)
{
}

SxComponent::~SxComponent()
{
    deleteAllChildren();
}

void SxComponent::dismiss()
{
    if (delegate != nullptr)
        delegate->inputDismissed (this);
}

void SxComponent::update()
{
}
