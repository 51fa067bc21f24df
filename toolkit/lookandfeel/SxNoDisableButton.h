#pragma once

#include "toolkit/lookandfeel/SxMainLookAndFeel.h"

//==============================================================================
/**
    The main look for labels that keep their full colours when disabled: the pop-over list entries that
    stay readable while the list is disabled. One shared instance (getSxNoDisableButton). Message thread.
*/
class SxNoDisableButton : public SxMainLookAndFeel
{
public:
    SxNoDisableButton();
    ~SxNoDisableButton() override;

    /** JUCE's label drawing without the dimming of disabled labels. */
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxNoDisableButton)
};

/** The shared no-disable look, made on the first call; never delete it. */
SxNoDisableButton* getSxNoDisableButton();
