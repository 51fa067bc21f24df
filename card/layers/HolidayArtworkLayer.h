#pragma once

#include "card/layers/GlintwoodEffect.h"

//==============================================================================
/**
    The layer of one piece of artwork: a shape of the shape library placed on the card above the card layer,
    with its own drop shadow, stroke, flips and opacity. A card layer whose isArtworkLayer answers true; that
    answer switches the inherited behaviour (name, panels, keys) to the artwork's.

    Message thread, except getRenderedImage (render thread). Declared at global namespace scope: the class
    name is saved.
*/
class HolidayArtworkLayer : public GlintwoodEffect
{
public:
    HolidayArtworkLayer() = default;
    ~HolidayArtworkLayer() override;

    /** A new artwork layer, without drop shadow until the user turns it on. */
    Layer* clone() override;

    /** Nothing: an artwork layer's settings are neither reset nor randomized (the card's reset ran when it
        was built).
    */
    void resetToDefaults() override;
    void randomize() override;

    /** True. */
    bool isArtworkLayer() override;

    /** The picture below with the artwork drawn over it: only the first item, its rendered copy rebuilt
        (with this layer's shadow) when the layer is dirty, the buffer was made anew, the render is at full
        size or there is no copy yet; drawn with the layer's opacity inside the item's bounds grown by twice
        the copy's border, so stroke and shadow show. The copy is dropped after a full-size render. Without
        an item the picture below is returned as it is. Render thread.
    */
    SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolidayArtworkLayer)
};

//==============================================================================
/** What the library shelf does with a chosen shape: a new artwork layer named after the shape (the path's
    last part without its extension), without drop shadow, holding the shape as its one item, put into the
    stack through the layers panel directly above the selected layer (on top without a selection), then
    rendered. Null, adding nothing, without an application component, its stack or layers panel, without a
    working picture, while a render runs, for an empty path or a shape the library does not hold, or when
    the panel does not take the layer. Message thread.
*/
HolidayArtworkLayer* addArtworkFromLibrary (const juce::String& path);
