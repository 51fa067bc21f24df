#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The caption of a control row (colour row, picture row): a label named "SxLabelColorPickerLabel"
    showing text at 12 px in (250, 250, 250), right-justified and taking no clicks. The caller adds and
    places it. Message thread.
*/
inline juce::Label* createRowCaption (const juce::String& text)
{
    auto* label = new juce::Label ("SxLabelColorPickerLabel", text);
    label->setFont (juce::Font (12.0f));
    label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    label->setJustificationType (juce::Justification::centredRight);
    label->setInterceptsMouseClicks (false, false);
    return label;
}
