#pragma once

#include "toolkit/base/SxComponent.h"

//==============================================================================
/**
    The message of an alert: text in 17 px plain (250, 250, 250), left-justified in the whole component.
    Message thread.

    A text without line breaks is laid out as JUCE's fitted text on at most 8 lines, never squeezed
    sideways (what still does not fit ends in an ellipsis). Line breaks in the text start new lines; such
    a text wraps at the width and shows at most 8 lines and no line below the component, the last one
    shown ending in an ellipsis when text is left out. Either way the block is centred vertically when it
    fits and starts at the top when it does not.
*/
class SxAlertPaintComponent : public SxComponent
{
public:
    SxAlertPaintComponent();
    ~SxAlertPaintComponent() override;

    void paint (juce::Graphics&) override;

    /** The glyphs paint draws for text in a box of that size (for tests and measuring). */
    static juce::GlyphArrangement layOutText (const juce::String& text, float width, float height);

    static constexpr int maxLines = 8;
    static constexpr float fontHeight = 17.0f;

    /** The message; the alert assigns it directly and repaints. */
    juce::String text;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxAlertPaintComponent)
};
