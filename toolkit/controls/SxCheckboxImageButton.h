#pragma once

#include "toolkit/controls/SxImageButton.h"

//==============================================================================
/**
    The checkbox's picture button: JUCE's image button drawing, but the picture is drawn at 65 % of the area
    it is fitted into, centred in that area, and a fit that keeps proportions starts at the left edge rather
    than in the middle. Message thread.

    Give it its pictures through SxImageButton::setImages, which keeps the options the drawing needs.
*/
class SxCheckboxImageButton : public SxImageButton
{
public:
    explicit SxCheckboxImageButton (const juce::String& componentName = {});
    ~SxCheckboxImageButton() override;

    /** Where the picture of the given size lands in a button of the given size: the fitted area shrunk to
        65 % (sizes and offset rounded to nearest, ties to even). Any thread (pure).
    */
    static juce::Rectangle<int> getDrawnArea (int imageWidth, int imageHeight, int buttonWidth, int buttonHeight,
                                              bool rescale, bool preserveProportions);

    /** The area the picture was last drawn into; empty before the first paint. */
    juce::Rectangle<int> getImageBounds() const noexcept       { return imageBounds; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<int> imageBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCheckboxImageButton)
};
