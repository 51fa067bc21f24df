#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The group button at the left of the category browser's tab row ("presetGroupButton"): a down chevron and
    the current group's name in bold, dimmed while disabled, pressed or hovered. Message thread.
*/
class PresetGroupButton : public juce::Button
{
public:
    PresetGroupButton();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** 230,230,230 with the app selector, else 67,67,67. */
    juce::Colour textColour { 67, 67, 67 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetGroupButton)
};
