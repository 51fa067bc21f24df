// The cards of the gallery: the card layer with one fixed look (no random draws) on the synthetic photo, and
// its render for the whole picture as the layer stack asks for it. Main thread of the gallery program.
#pragma once

#include "card/layers/GlintwoodEffect.h"
#include "core/image/SxImageRgbaBytes.h"

#include <memory>

/** A card layer on a picture of photo's size with the gallery's look: the photo at 78 % of the card, centred,
    on paper "01_t" with a soft shadow down-right, snow "1", a light tone, paper texture 0.25. Change a field,
    then render.
*/
std::unique_ptr<GlintwoodEffect> makeGalleryCard (SxImageRgbaBytes& photo);

/** The photo's placement on the card: fraction of the card's size, centre offset in fractions, turn in
    degrees.
*/
void placeGalleryPhoto (GlintwoodEffect& card, const SxImageRgbaBytes& photo, float fraction,
                        float offsetX = 0.0f, float offsetY = 0.0f, float degrees = 0.0f);

/** The card for the whole picture, as the stack asks for it (scale = larger side / 1024), copied; null when
    the layer gave nothing.
*/
std::unique_ptr<SxImageRgbaBytes> renderGalleryCard (GlintwoodEffect& card, SxImageRgbaBytes& photo,
                                                     bool fullSize = false);
