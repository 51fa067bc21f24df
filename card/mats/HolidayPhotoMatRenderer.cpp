#include "card/mats/HolidayPhotoMatRenderer.h"

namespace HolidayPhotoMat
{
    void renderMat (GlintwoodEffect*, SxImageRgbaBytes*, SxImageRgbaBytes*, const Spec&, LayerRenderRequest&, int) {}
}
