#pragma once

#include "toolkit/controls/SxSlider.h"

class SxLabel;

//==============================================================================
/**
    A slider row with a caption: 44 high with the caption above the slider, or 34 high with the caption
    beside it (layout 1), the slider starting where the caption's text ends. Message thread.

    The caption lets clicks through, so it may overlap the slider's upper part.
*/
class SxLabelSlider : public SxSlider
{
public:
    /** layout 1: caption beside the slider; any other value: above it. */
    SxLabelSlider (const juce::String& componentName, juce::Component* popupParent, const juce::String& caption,
                   int layout);
    ~SxLabelSlider() override;

    /** Stores mode as layout and re-places caption and slider; the row keeps its height. */
    void setLabelBesideSlider (int mode);

    /** The caption ("SxLabelSliderLabel"), a child. */
    SxLabel* label = nullptr;

    /** 1: caption beside the slider; otherwise above. */
    int layout = 0;

private:
    void placeSlider();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabelSlider)
};
