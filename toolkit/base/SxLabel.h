#pragma once

#include "framework/juce-additions/ComponentHooks.h"

//==============================================================================
/**
    A JUCE label that can measure its text, so owners can size it to fit. Message thread.

    Callers set font, justification, colours and editability with JUCE's label calls.
*/
class SxLabel : public WithComponentHooks<juce::Label>
{
public:
    /** A label named componentName showing text (set without a change notification). */
    SxLabel (const juce::String& componentName, const juce::String& text);
    ~SxLabel() override;

    /** Nothing; a place for subclasses. */
    virtual void labelHook();

    /** The width in pixels the current text needs: the bounding box of the text laid out on one line in the
        label's font, trailing white space included, truncated, plus the label's left border (5 unless the
        owner changed it; JUCE's border is the same on both sides).
    */
    virtual int getTextWidth();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxLabel)
};
