#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SxLabel;

/** The caption of the drawn buttons: for a non-empty caption, an SxLabel named buttonName + "label" showing
    it in 12 px plain (250, 250, 250), centred, covering the whole button and taking no clicks (so they reach
    the button), added to the button. Null, and nothing added, for an empty caption. Message thread.
*/
SxLabel* addButtonCaption (juce::Button& button, const juce::String& buttonName, const juce::String& caption);
