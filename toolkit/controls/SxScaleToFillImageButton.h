#pragma once

#include "toolkit/controls/SxImageButton.h"
#include "toolkit/controls/SxImageFileDropCallback.h"

//==============================================================================
/**
    A picture button whose picture covers its whole area, centred, what does not fit cut off (when it
    rescales and keeps proportions); stretched when it rescales without keeping them; at its own size,
    centred, when it does not rescale. It can take dropped picture files when its owner switches that on.
    Message thread.

    Give it its pictures through SxImageButton::setImages, which keeps the options, opacities and overlays.
    The alpha threshold is tested here, against the picture where it was last drawn; JUCE's button never
    tests it. Before the first setImages the picture is neither rescaled nor kept in proportion.
*/
class SxScaleToFillImageButton : public SxImageButton,
                                 public juce::FileDragAndDropTarget
{
public:
    explicit SxScaleToFillImageButton (const juce::String& componentName = {});
    ~SxScaleToFillImageButton() override;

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
    /** The picture JUCE's image button would show now: down, over or normal. */
    juce::Image getShownImage() const;

    juce::Rectangle<int> imageBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxScaleToFillImageButton)
};
