#pragma once

#include "core/items/SxFunItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ArtworkItemOwner;

//==============================================================================
/**
    The artwork item: a shape of the shape library placed on the card, which can be mirrored, outlined with
    a coloured stroke, given the card's drop shadow, and anchored to the canvas so that it keeps its relative
    place when the working picture changes size.

    It renders a copy of its picture at its on-canvas size inside a transparent border (renderedImage, border
    imageBorder pixels); the owner layer draws that copy through the item's quad, showing getRenderMargin
    pixels of the border around the picture.

    Threads: renderItemImage and getRenderImage run on render threads and change only the picture,
    renderedImage and imageBorder; everything else runs on the message thread. loadFromPropertySet and
    copyFrom must never run while the item renders: the owner layer keeps them apart, and nothing here takes
    a lock.
*/
class DuskmoorItem : public SxFunItem,
                     public juce::Slider::Listener
{
public:
    DuskmoorItem() = default;

    /** Releases renderedImage; the base releases the picture. */
    ~DuskmoorItem() override;

    /** The base copy, then flips, anchor, stroke, border, picture path and owner layer; renderedImage is
        cloned (none stays none). The artwork fields are taken only from another DuskmoorItem.
    */
    void copyFrom (const SxFunItem& other) override;

    /** A new default DuskmoorItem, owned by the caller. */
    SxFunItem* clone() const override;

    /** Nothing. */
    void buildEditControls (SxComponent* content) override;

    /** A control named "objectBlendSlider" goes on to the owner layer's controlChanged; the call-out's close
        report is handled as by every item; any other sender is ignored.
    */
    void controlChanged (juce::Component* sender) override;

    /** The base keys, then anchor, flips and stroke. Without a working picture, or without a stored picture
        size, an anchored item keeps the base's placement. The picture and renderedImage are dropped, so the
        next render loads the picture again. A stroke colour whose alpha byte is 0 (or missing) is opaque
        white.
    */
    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override;

    /** The base keys, then "anchorToCanvas" (only when set), "flipHorizontal", "flipVertical",
        "strokeColor.red", "strokeColor.green", "strokeColor.blue", "strokeColor.alpha", "strokeSize".
    */
    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override;

    /** renderedImage; without one, a clone of the picture becomes renderedImage. Null with neither.
        Render thread.
    */
    SxImageRgbaBytes* getRenderImage() override;

    //==============================================================================
    /** Rebuilds renderedImage for the request's scale s: the shape (loaded through findShapeFile, mirrored
        as flagged; reloaded for a full-size render and dropped after it) bilinear-scaled into a transparent
        border of b = max (1, ceil (34 s)) pixels, outlined when strokeSize x 10 x s is at least 1, and given
        the owner layer's shadow. A size that is not finite and positive, or a buffer above the stored
        forms' picture cap, leaves no rendered image (null, border 0). Render thread.
    */
    virtual void renderItemImage (LayerRenderRequest& request);

    /** How far the drawn quad reaches into the border: 10 x scale pixels. */
    virtual float getRenderMargin (float renderScale);

    /** controlChanged with the slider. */
    void sliderValueChanged (juce::Slider* slider) override;

    /** The owner layer's shadow (radius factor 10, weight 0.4) on a picture rendered at renderScale; nothing
        without an owner layer. Render thread.
    */
    void applyOwnerShadow (SxImageRgbaBytes* picture, float renderScale);

    //==============================================================================
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool anchorToCanvas = false;

    /** Outline width factor: the outline is strokeSize x 10 x render scale pixels wide. */
    float strokeSize = 0.0f;
    SxPixel strokeColor = makeSxPixel (255, 255, 255, 255);

    /** The picture at its on-canvas size inside a transparent border, with outline and shadow; owned. */
    SxImageRgbaBytes* renderedImage = nullptr;

    /** The border around the picture in renderedImage, in pixels. */
    int imageBorder = 0;

    /** The shape's path in the shape library ("category/item"). */
    juce::String picturePath;

    /** The layer that draws the item; not owned. */
    ArtworkItemOwner* ownerLayer = nullptr;

private:
    void releaseRenderedImage() noexcept;

    /** Loads the shape from picturePath (owned) and mirrors it as flagged; no picture when none is found. */
    void loadPicture();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DuskmoorItem)
};
