#pragma once

// What an artwork item asks of the layer that draws it (the card layer implements it). The calls come from
// the thread that renders the item, except controlChanged (message thread).

namespace juce { class Component; }
struct LayerRenderRequest;
class SxImageRgbaBytes;
class SxTransform;

//==============================================================================
/** The owner layer of an artwork item. Every operation does nothing by default. Not owned by the item. */
class ArtworkItemOwner
{
public:
    virtual ~ArtworkItemOwner() = default;

    /** Called with the render request at the start of every item render. */
    virtual void reservedHook116 (LayerRenderRequest& request)      { (void) request; }

    /** Adds the layer's drop shadow to an item's rendered picture in place, turned into the item's frame
        (item may be null), at render scale, with the blur radius times radiusFactor and the shadow's
        strength times weight / 0.4.
    */
    virtual void addItemShadow (SxImageRgbaBytes* image, SxTransform* item, float scale, float radiusFactor,
                                float weight)
    {
        (void) image; (void) item; (void) scale; (void) radiusFactor; (void) weight;
    }

    /** The layer's control handler; an item's blend slider reports here. */
    virtual void controlChanged (juce::Component* sender)           { (void) sender; }
};
