#include "card/layers/GlintwoodEffect.h"

#include "card/mats/HolidayPhotoMatRenderer.h"

// The card's render. For now the layer renders as the base layer does.

void GlintwoodEffect::render (LayerRenderRequest& request)
{
    Layer::render (request);
}

SxImageRgbaBytes* GlintwoodEffect::getRenderedImage (LayerRenderRequest& request)
{
    return Layer::getRenderedImage (request);
}

void GlintwoodEffect::renderSnow (SxImageRgbaBytes*, LayerRenderRequest&) {}
void GlintwoodEffect::renderItems (LayerRenderRequest&) {}
