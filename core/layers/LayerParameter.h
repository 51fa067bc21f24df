#pragma once

#include "core/layers/LayerRenderRequest.h"

namespace juce { class Component; }
class Layer;
class SxImageRgbaBytes;
class SxPropertySet;

//==============================================================================
/**
    A self-contained control model that a layer class may attach with Layer::addParameter; the layer
    forwards its own operations to it. Owned by the layer. Message thread, except prepareRender, which runs
    on the render thread.
*/
class LayerParameter
{
public:
    virtual ~LayerParameter() = default;

    virtual void update()                                                               {}
    virtual void controlChanged (juce::Component* sender)                              { (void) sender; }
    virtual void createTools (Layer* layer)                                             { (void) layer; }
    virtual void loadFromPropertySet (SxPropertySet& set, PropertySetFlags* flags)     { (void) set; (void) flags; }
    virtual void saveToPropertySet (SxPropertySet& set, PropertySetFlags* flags)       { (void) set; (void) flags; }
    virtual void workingImageChanged (SxImageRgbaBytes* image, bool remap)             { (void) image; (void) remap; }
    virtual void destroyControls()                                                      {}
    virtual void remapToImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to)           { (void) from; (void) to; }
    virtual void remapBackFromImage (SxImageRgbaBytes* from, SxImageRgbaBytes* to)     { (void) from; (void) to; }
    virtual void prepareRender (const LayerRenderRequest& request)                      { (void) request; }
};
