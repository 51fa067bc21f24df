#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"

//==============================================================================
/**
    The base of the toolkit's picture buttons: a JUCE image button that takes part in a panel's update pass
    (its update does nothing). Message thread.

    No pictures are set here; subclasses and owners call juce::ImageButton::setImages. Clicks reach the
    button's listeners as usual.
*/
class SxImageButton : public WithComponentHooks<juce::ImageButton>,
                      public SxUpdateComponent
{
public:
    explicit SxImageButton (const juce::String& componentName = {});
    ~SxImageButton() override;

    /** Names of the pictures shown, kept for subclasses and owners; empty after construction. */
    juce::String imageName, alternateImageName;

    /** The model value a subclass binds the button to; not owned, null after construction. */
    void* modelValue = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxImageButton)
};
