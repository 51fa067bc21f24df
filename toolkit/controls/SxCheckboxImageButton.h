#pragma once

#include "toolkit/controls/SxImageButton.h"

//==============================================================================
/**
    The checkbox's picture button: JUCE's image button drawing, but the picture is drawn at 65 % of the area
    it is fitted into, centred in that area, and a fit that keeps proportions starts at the left edge rather
    than in the middle. Message thread.

    JUCE keeps the image options private, so setImages is declared again here: it records the options the
    drawing needs and passes everything on. Call it through this class.
*/
class SxCheckboxImageButton : public SxImageButton
{
public:
    explicit SxCheckboxImageButton (const juce::String& componentName = {});
    ~SxCheckboxImageButton() override;

    /** JUCE's setImages, with the options kept for paintButton. */
    void setImages (bool resizeButtonNowToFitThisImage, bool rescaleImagesWhenButtonSizeChanges,
                    bool preserveImageProportions,
                    const juce::Image& normalImage, float imageOpacityWhenNormal, juce::Colour overlayColourWhenNormal,
                    const juce::Image& overImage, float imageOpacityWhenOver, juce::Colour overlayColourWhenOver,
                    const juce::Image& downImage, float imageOpacityWhenDown, juce::Colour overlayColourWhenDown,
                    float hitTestAlphaThreshold = 0.0f);

    /** Where the picture of the given size lands in a button of the given size: the fitted area shrunk to
        65 % (sizes and offset rounded to nearest, ties to even). Any thread (pure).
    */
    static juce::Rectangle<int> getDrawnArea (int imageWidth, int imageHeight, int buttonWidth, int buttonHeight,
                                              bool rescale, bool preserveProportions);

    /** The area the picture was last drawn into; empty before the first paint. */
    juce::Rectangle<int> getImageBounds() const noexcept       { return imageBounds; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    struct StateLook
    {
        float opacity = 1.0f;
        juce::Colour overlay;
    };

    bool rescaleImages = true;
    bool preserveProportions = true;
    StateLook normalLook, overLook, downLook;
    juce::Rectangle<int> imageBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxCheckboxImageButton)
};
