// The photo mat sheets of the card gallery: every ready-made style as the mat panel applies it, and every
// window, edge, trim, extra and setting on its own. Main thread of the gallery program.
#pragma once

#include "CardGallerySheet.h"

/** The fourteen ready-made styles and "None", each with the photo tilt its style asks for. */
CardGallerySheet matStyles (SxImageRgbaBytes& photo);

/** Each window, edge, trim and extra alone, papers, bevel, lift, caption, emboss, light and a turned photo. */
CardGallerySheet matOptions (SxImageRgbaBytes& photo);
