#pragma once

#include "card/mats/HolidayPhotoMat.h"

class GlintwoodEffect;
class SxImageRgbaBytes;
struct LayerRenderRequest;

namespace HolidayPhotoMat
{
    /** Draws the mat of spec around the card's photo into destination, inside the request's region, in the
        frame of the card's photo placement. Pass 0 draws the mounted photo (photo may be null: the window
        then shows grey); pass 1 lays the embossed frame over what is there. Render thread.
    */
    void renderMat (GlintwoodEffect* card, SxImageRgbaBytes* destination, SxImageRgbaBytes* photo,
                    const Spec& spec, LayerRenderRequest& request, int pass);
}
