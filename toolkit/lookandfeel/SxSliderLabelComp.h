#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The text box of the toolkit's sliders: a JUCE label on which the mouse wheel does nothing, so scrolling
    a panel over a slider's number never changes it. Message thread.
*/
class SxSliderLabelComp : public juce::Label
{
public:
    SxSliderLabelComp();
    ~SxSliderLabelComp() override;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSliderLabelComp)
};
