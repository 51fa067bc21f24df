/*
 * Cross-casts the box's current look at each call, so no colour is cached.
 */
#include "framework/juce-additions/ComboBoxTextColourLook.h"

juce::Colour getComboBoxTextColour (juce::ComboBox& box)
{
    if (auto* look = dynamic_cast<ComboBoxTextColourLook*> (&box.getLookAndFeel()))
        return look->getComboBoxTextColour (box);

    return juce::Colour (0xff000000);
}
