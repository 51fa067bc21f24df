/*
 * Makes a card layer with fixed settings, places the photo on it and renders it directly, without
 * a layer stack. Callers change fields or place the photo again after makeGalleryCard, then call
 * renderGalleryCard with the same photo.
 */
#include "CardGalleryCards.h"

#include "core/items/DuskmoorItem.h"
#include "core/layers/LayerRenderRequest.h"

#include <algorithm>
#include <cmath>

std::unique_ptr<GlintwoodEffect> makeGalleryCard (SxImageRgbaBytes& photo)
{
    auto card = std::make_unique<GlintwoodEffect>();
    card->workingImageChanged (&photo, false);

    card->paperStrength = 0.25f;
    card->toneColorStrength = 0.2f;
    card->toneColor = makeSxPixel (255, 255, 70, 30);
    card->saturationStrength = 0.85f;
    card->contrastStrength = 0.5f;
    card->snowStrength = 0.75f;
    card->snowFileName = "1";
    card->backgroundStyle = 1;
    card->backgroundPaper = "01_t";
    card->backgroundPaperTintStrength = 0.0f;
    card->renderShadows = true;
    card->shadowDirection = 2;
    card->shadowOpacity = 0.6f;
    card->shadowSoftness = 0.5f;
    card->shadowDistance = 0.5f;

    placeGalleryPhoto (*card, photo, 0.78f);
    return card;
}

void placeGalleryPhoto (GlintwoodEffect& card, const SxImageRgbaBytes& photo, float fraction,
                        float offsetX, float offsetY, float degrees)
{
    auto& item = *card.photoItem;
    item.center.x = (float) photo.width * (0.5f + offsetX);
    item.center.y = (float) photo.height * (0.5f + offsetY);
    item.scale.x = (float) photo.width * fraction;
    // One fraction for both sides keeps the photo's proportions: 0.78 of 1400 x 933 is about 1092
    // x 728.
    item.scale.y = (float) photo.height * fraction;
    item.orientation = degrees * 3.14159265358979 / 180.0;
    item.updateCorners();
}

std::unique_ptr<SxImageRgbaBytes> renderGalleryCard (GlintwoodEffect& card, SxImageRgbaBytes& photo, bool fullSize)
{
    LayerRenderRequest request;
    request.scale = (float) std::max (photo.width, photo.height) / 1024.0f;
    request.currentImage = &photo;
    request.baseImage = &photo;
    request.fullSize = fullSize;

    // Callers set fields directly, so the layer is told of the change before it is asked for a
    // picture.
    card.layerChanged (nullptr);
    auto* rendered = card.getRenderedImage (request);

    if (rendered == nullptr)
        return nullptr;

    // A copy, so the caller may destroy the card and keep the picture, as the full-size sheet
    // does.
    return std::unique_ptr<SxImageRgbaBytes> (SxImageRgbaBytes::clone (*rendered));
}
