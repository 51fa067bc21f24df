#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The small tab on the docked preset browser's top edge ("presetExpandTab"): a light rounded tab with a
    chevron that points up while the browser can be expanded and down while it can be collapsed. Painted in
    code. Message thread.
*/
class SxExpandTabButton : public juce::Button
{
public:
    SxExpandTabButton();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    bool pointsUp = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxExpandTabButton)
};
