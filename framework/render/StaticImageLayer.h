#pragma once

#include "core/layers/Layer.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

//==============================================================================
/**
    The base photo at index 0 of the layer stack: its output is the picture every other layer renders over,
    and it hands each render request the stack's shared mask. It has no settings, no pages and no saved
    form (the stack never saves or loads index 0).

    Threads: getRenderedImage runs on whichever thread renders the stack; the message thread changes image
    only while no render runs.

    Declared at global namespace scope: layer classes are named by their type information.
*/
class StaticImageLayer : public Layer
{
public:
    StaticImageLayer() = default;
    ~StaticImageLayer() override;

    /** A new empty base layer: no picture, no mask. */
    Layer* clone() override;

    /** Clips the request's region (in the request) to the picture, an unset region becoming the whole
        picture, zeroes the mask inside it and puts the mask into the request. Answers image itself, not a
        copy; null without a picture.
    */
    SxImageRgbaBytes* getRenderedImage (LayerRenderRequest& request) override;

    //==============================================================================
    /** The picture to show: the working picture, or the full-size base during a full-size render. Borrowed. */
    SxImageRgbaBytes* image = nullptr;

    /** The mask handed to every render request, of image's size; made again when the size changes. Owned;
        null until the first render.
    */
    SxImageAlphaByte* renderMask = nullptr;

private:
    void releaseRenderMask();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StaticImageLayer)
};
