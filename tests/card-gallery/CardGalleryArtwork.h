// The artwork sheet of the card gallery: one card with two placed items and three artwork layers (outline,
// flips, the three shadow directions, one at half opacity, the paper texture on them), rendered through the
// layer stack at working size and at full size. Main thread of the gallery program.
#pragma once

#include "CardGallerySheet.h"

CardGallerySheet artworkSheet (SxImageRgbaBytes& photo);
