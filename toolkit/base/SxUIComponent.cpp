#include "toolkit/base/SxUIComponent.h"

#include "framework/juce-additions/ComponentAdditions.h"

SxUIComponent::SxUIComponent (const juce::String& componentName)
    : SxComponent (componentName)
{
}

SxUIComponent::~SxUIComponent()
{
    deleteAllChildren();
}

void SxUIComponent::update()
{
    // Collected before the first update and held safely: an update may delete and rebuild children.
    juce::Array<juce::Component::SafePointer<juce::Component>> entries;

    for (auto* c : collectSubtree (*this))
        entries.add (c);

    for (auto& entry : entries)
        if (auto* c = entry.getComponent())
            if (auto* updatable = dynamic_cast<SxUpdateComponent*> (c))
                updatable->update();
}
