#pragma once

#include "core/layers/LayerCallback.h"
#include "core/layers/LayerManagerCallback.h"

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The owner of a private stack that draws preset previews: every layer of it sees one photo as both its
    source and its full-size picture, renders at one fixed scale, and asks for nothing else (no renders of
    its own, no undo states, no canvas). Any thread; the photo is borrowed and outlives the stack.
*/
class PresetRenderingLayerCallback : public LayerCallback,
                                     public LayerManagerCallback
{
public:
    PresetRenderingLayerCallback (SxImageRgbaBytes* photoToUse, float renderScaleToUse) noexcept
        : photo (photoToUse), renderScale (renderScaleToUse) {}

    SxImageRgbaBytes* getSourceImage() override         { return photo; }
    SxImageRgbaBytes* getOriginalImage() override       { return photo; }
    float getRenderScale() override                     { return renderScale; }

private:
    SxImageRgbaBytes* const photo;
    const float renderScale;

    JUCE_DECLARE_NON_COPYABLE (PresetRenderingLayerCallback)
};
