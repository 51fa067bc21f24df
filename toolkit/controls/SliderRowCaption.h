#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the slider rows' captions: 12 px text in (250, 250, 250), justified horizontally only (so
    the text sits at the top), letting clicks through to the slider below. Message thread.
*/
void styleSliderRowCaption (juce::Label& caption, juce::Justification horizontalJustification);
