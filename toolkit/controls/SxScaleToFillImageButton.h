#pragma once

#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageFileDropCallback.h"

//==============================================================================
/**
    A picture button whose picture covers its whole area, centred, what does not fit cut off (when it
    rescales and keeps proportions); stretched when it rescales without keeping them; at its own size,
    centred, when it does not rescale. It can take dropped picture files when its owner switches that on.
    Message thread.

    Give it its pictures through its own setImages: JUCE keeps the options, opacities and overlays private,
    so this class keeps its copy of them.
*/
class SxScaleToFillImageButton : public SxImageButton,
                                 public juce::FileDragAndDropTarget
{
public:
    explicit SxScaleToFillImageButton (const juce::String& componentName = {});
    ~SxScaleToFillImageButton() override;

    /** juce::ImageButton::setImages, with the options and the three looks kept here for painting. */
    void setImages (bool resizeButtonNowToFitThisImage, bool rescaleImagesWhenButtonSizeChanges,
                    bool preserveImageProportions,
                    const juce::Image& normalImage, float imageOpacityWhenNormal, juce::Colour overlayColourWhenNormal,
                    const juce::Image& overImage, float imageOpacityWhenOver, juce::Colour overlayColourWhenOver,
                    const juce::Image& downImage, float imageOpacityWhenDown, juce::Colour overlayColourWhenDown,
                    float hitTestAlphaThreshold = 0.0f);

    /** Where the last paint drew the picture, in the button's coordinates; may reach outside the button. */
    juce::Rectangle<int> getImageBounds() const noexcept    { return imageBounds; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** With an alpha threshold, a hit needs a picture pixel above it where the picture was last drawn. */
    bool hitTest (int x, int y) override;

    /** False unless acceptsFileDrops is set; then true when a name of the list is a picture's. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** imageFileDropped on dropListener with the first path of the list. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Set both to take drops; off and null after construction. dropListener is not owned. */
    bool acceptsFileDrops = false;
    SxImageFileDropCallback* dropListener = nullptr;

private:
    struct Look
    {
        float opacity = 1.0f;
        juce::Colour overlay;
    };

    /** The picture JUCE's image button would show now: down, over or normal. */
    juce::Image getShownImage() const;

    bool rescales = false;
    bool keepsProportions = false;
    Look normalLook, overLook, downLook;
    juce::Rectangle<int> imageBounds;
    std::uint8_t alphaThreshold = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScaleToFillImageButton)
};
