#pragma once

#include "framework/juce-additions/ComponentHooks.h"
#include "toolkit/base/SxCallbacks.h"

class SxLabel;

//==============================================================================
/**
    The turquoise capsule button of every confirm and close action: a left cap, a stretched middle and a
    right cap drawn from double-resolution pictures, with an optional caption. Message thread.

    Style 0 shows the outline capsule at rest (0.9 opacity) and under the mouse (1.0), and the filled capsule
    while held down (0.9). Style 1 shows the filled capsule at all times while enabled, and the outline once
    disabled. A selected button shows the filled capsule at full opacity in every state.

    The pictures are public so owners (and tests) can replace them; setEnabled reloads them.
*/
class SxThreeImageButton : public WithComponentHooks<juce::Button>,
                           public SxUpdateComponent
{
public:
    SxThreeImageButton (const juce::String& name, const juce::String& caption, int style);
    ~SxThreeImageButton() override;

    /** The caption's label, or null for an empty caption. */
    virtual SxLabel* getLabel();

    /** JUCE's behaviour, then the pictures again: a style-1 button gets the filled capsule into its outline
        slots while enabled and keeps the outline capsule while disabled.
    */
    void setEnabled (bool shouldBeEnabled) override;

    void paintButton (juce::Graphics&, bool isMouseOverButton, bool isButtonDown) override;

    juce::Image outlineLeft, outlineMiddle, outlineRight;
    juce::Image filledLeft, filledMiddle, filledRight;

    juce::String caption;
    SxLabel* captionLabel = nullptr;

    /** 1: filled while enabled; 0: outline until pressed. */
    int style = 0;

    /** While true: the filled capsule at full opacity, whatever the state. */
    bool selected = false;

private:
    void loadPictures();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxThreeImageButton)
};
