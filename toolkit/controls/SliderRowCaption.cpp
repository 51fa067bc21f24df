/*
 * Sets a label's font, text colour, justification and mouse handling, and leaves its text and
 * bounds to the caller.
 */
#include "toolkit/controls/SliderRowCaption.h"

void styleSliderRowCaption (juce::Label& caption, juce::Justification horizontalJustification)
{
    caption.setFont (juce::Font (12.0f));
    caption.setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    caption.setJustificationType (horizontalJustification);
    caption.setInterceptsMouseClicks (false, false);
}
