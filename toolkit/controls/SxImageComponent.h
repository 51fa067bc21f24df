#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"

//==============================================================================
/**
    A JUCE image component that takes part in a panel's update pass (its update does nothing). Message
    thread.

    Owners show a picture with setImage; double-resolution pictures are drawn scaled into the component's
    bounds, so a component half the picture's size shows it at its intended size.
*/
class SxImageComponent : public WithComponentHooks<juce::ImageComponent>,
                         public SxUpdateComponent
{
public:
    explicit SxImageComponent (const juce::String& componentName = {});
    ~SxImageComponent() override;

    /** Kept for the owner's use; empty after construction. */
    juce::String imageName;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxImageComponent)
};
