#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    What a look-and-feel adds to colour a combo box's label text. A look derives from this beside its JUCE
    base; LimitedMenuComboBox asks its look through dynamic_cast and uses opaque black when the look does not
    answer. Message thread.
*/
class ComboBoxTextColourLook
{
public:
    virtual ~ComboBoxTextColourLook() = default;

    virtual juce::Colour getComboBoxTextColour (juce::ComboBox&)   { return juce::Colour (0xff000000); }
};

/** The box's look's answer, or opaque black when its look is not a ComboBoxTextColourLook. */
juce::Colour getComboBoxTextColour (juce::ComboBox& box);
