#pragma once

#include <juce_core/juce_core.h>

class SxImageButton;

//==============================================================================
/** One entry of a pop-over list: its text and its button. The list owns the button. Message thread. */
struct SxPopoverComboBoxItem
{
    juce::String text;
    SxImageButton* button = nullptr;
};
