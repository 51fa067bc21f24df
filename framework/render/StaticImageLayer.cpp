/*
 * Answers a render request with the picture itself and lends it a mask of the same size, which is
 * kept between renders and replaced when the picture's size changes.
 */
#include "framework/render/StaticImageLayer.h"

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"

StaticImageLayer::~StaticImageLayer()
{
    releaseRenderMask();
}

void StaticImageLayer::releaseRenderMask()
{
    if (renderMask != nullptr)
        renderMask->release();

    renderMask = nullptr;
}

Layer* StaticImageLayer::clone()
{
    return new StaticImageLayer();
}

SxImageRgbaBytes* StaticImageLayer::getRenderedImage (LayerRenderRequest& request)
{
    dirty = false;

    if (image == nullptr)
        return nullptr;

    // The mask follows the picture: a switch to the full-size base and back makes a new one each time.
    if (renderMask != nullptr && (renderMask->width != image->width || renderMask->height != image->height))
        releaseRenderMask();

    if (renderMask == nullptr)
        renderMask = new SxImageAlphaByte (image->width, image->height);

    // The last column is width - 1 and the last row height - 1, so an 800 by 600 picture gives
    // bounds of 0..799 and 0..599.
    clipRectToBounds (request.region, { 0.0f, 0.0f, (float) (image->width - 1), (float) (image->height - 1) });
    renderMask->fillRect (request.region, 0);

    request.mask = renderMask;
    return image;
}
