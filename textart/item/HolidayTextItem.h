#pragma once

#include "core/items/DuskmoorItem.h"
#include "textart/engine/QuilTextArtLayout.h"
#include "textart/engine/QuilTextArtRender.h"

//==============================================================================
/**
    One piece of text art placed on the card: an artwork item whose picture is drawn from a style record.
    It keeps the record the user edits (spec), the layout last built from it, that layout's outer bounds
    (textBounds, in layout units) and a render copy of the record. The placement quad is textBounds
    stretched onto the placement, so placement size / textBounds size is the text's scale on the canvas.

    Threads: spec, the placement, the preview, setLayout, fitToDocument and the mapping belong to the
    message thread. renderItemImage and getRenderImage run on render threads: they read only renderSpec,
    layout and the placement's size, copied under renderLock, which setLayout holds while it publishes a new
    layout together with the size and centre that go with it.
*/
class HolidayTextItem : public DuskmoorItem
{
public:
    /** Artwork defaults; a default record ("Happy Holidays"), an empty layout and zero bounds; no delete or
        duplicate button; free-form aspect.
    */
    HolidayTextItem();
    ~HolidayTextItem() override;

    /** The artwork part always; from another text item also its record and bounds, then a layout built
        from that record is stored and the preview remade.
    */
    void copyFrom (const SxFunItem& other) override;

    /** A new default text item, owned by the caller. */
    SxFunItem* clone() const override;

    /** The artwork keys, the record's keys, then "textBoundsX", "textBoundsY", "textBoundsWidth" and
        "textBoundsHeight" (default 0). Bounds with a side below 0.001 units or any value that is not finite
        count as missing: all four 0. No layout is built; the layer does that next.
    */
    void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags) override;

    /** The artwork keys, the record's 45 keys, then the four bounds as numbers. */
    void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags) override;

    /** Renders the published record and layout at the placement's size (at least 1 x 1, as the rasteriser's
        cap allows) into renderedImage inside a transparent border of max (1, ceil (34 x scale)) pixels, and
        gives it the owner layer's shadow. Render thread.
    */
    void renderItemImage (LayerRenderRequest& request) override;

    /** 0: the text fills the item's own box. */
    float getRenderMargin (float renderScale) override;

    //==============================================================================
    /** A point in layout units to the document, through the quad (0.5 on an axis without bounds). */
    juce::Point<float> textToCanvas (juce::Point<float> textPoint);

    /** A document point to layout units. */
    juce::Point<float> canvasToText (juce::Point<float> documentPoint);

    /** Publishes a layout built from spec: renderSpec becomes spec, and unless the bounds or the placement
        have no usable size, the placement is resized to keep the text's scale and moved so that the text
        origin stays where it was on the document; then the new bounds are taken.
    */
    void setLayout (const QuilTextArt::Layout& newLayout);

    /** Replaces the picture by a preview of spec and layout, 240 pixels on its long side (at least 4 x 4). */
    void updatePreviewImage();

    /** Places a new text in the middle of a document of that size: at most fraction of its width and 0.45 of
        its height, unturned, the text origin on the document's middle; then publishes and previews.
    */
    void fitToDocument (float documentWidth, float documentHeight, float widthFraction);

    /** A new picture of the bitmap's size plus border on each side, transparent, with the bitmap at (border,
        border): each pixel's red, green, blue, alpha bytes become alpha, red, green, blue (straight alpha on
        both sides). A bitmap with too few pixels leaves it transparent.
    */
    static SxImageRgbaBytes* createPictureFromBitmap (const QuilTextArt::Bitmap& bitmap, int border);

    //==============================================================================
    QuilTextArt::Spec spec;
    QuilTextArt::Layout layout;
    juce::Rectangle<float> textBounds;
    QuilTextArt::Spec renderSpec;
    juce::CriticalSection renderLock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolidayTextItem)
};
