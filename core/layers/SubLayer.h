#pragma once

#include "core/layers/Layer.h"

//==============================================================================
/**
    The layer class of sub-layer effects: applied to a layer's source BEFORE its own work, or to its
    result AFTER it (Layer::getEffectPlacement). Owned by its parent layer. Message thread, except the two
    apply operations, which run on the render thread.
*/
class SubLayer : public Layer
{
public:
    SubLayer() = default;

    Layer* clone() override                         { return new SubLayer(); }

    virtual void subLayerHook (void* a, void* b, void* c)                                 { (void) a; (void) b; (void) c; }
    virtual void applyBeforeEffect (LayerRenderRequest& request, SxImageRgbaBytes* image)  { (void) request; (void) image; }
    virtual void applyAfterEffect (LayerRenderRequest& request, SxImageRgbaBytes* image)   { (void) request; (void) image; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubLayer)
};
