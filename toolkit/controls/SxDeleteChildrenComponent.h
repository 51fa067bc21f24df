#pragma once

#include "framework/juce-additions/ComponentHooks.h"

//==============================================================================
/**
    A plain component that owns its children: its destructor deletes them. The image list's docked panel
    and its thumbnail grid are built on it. Message thread.
*/
class SxDeleteChildrenComponent : public WithComponentHooks<juce::Component>
{
public:
    explicit SxDeleteChildrenComponent (const juce::String& componentName = {});
    ~SxDeleteChildrenComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxDeleteChildrenComponent)
};
