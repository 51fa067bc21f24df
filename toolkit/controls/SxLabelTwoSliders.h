#pragma once

#include "toolkit/controls/SxSlider.h"

//==============================================================================
/**
    A 44 px row of two half-width sliders, each with its caption above it (a shadow's softness and
    distance, say). Message thread.

    The row listens to the first slider only (addSliderListener reaches it alone); owners add their listener
    to secondSlider themselves. Both sliders and both captions are public, so owners can enable and fade
    each one separately.
*/
class SxLabelTwoSliders : public SxSlider
{
public:
    SxLabelTwoSliders (const juce::String& componentName, juce::Component* popupParent, const juce::String& caption,
                       const juce::String& secondaryCaption);
    ~SxLabelTwoSliders() override;

    /** Binds the second slider to a float of the model (null: unbound). */
    void setSecondValuePointer (float* value);

    /** Both sliders show the model's values; no notification. */
    void update() override;

    /** Both sliders. */
    void setSliderEnabled (bool shouldBeEnabled) override;

    /** Children. */
    SxSliderBase* secondSlider = nullptr;
    juce::Label* label = nullptr;
    juce::Label* secondaryLabel = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelTwoSliders)
};
