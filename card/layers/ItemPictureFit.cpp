#include "card/layers/ItemPictureFit.h"

#include "core/image/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstdint>

void fitItemPicture (SxImageRgbaBytes& picture, int side)
{
    // width - 1 and height - 1 would divide by zero for a picture one pixel wide and give a side of 0 for
    // one a pixel tall.
    const std::int64_t w = std::max (1, picture.width - 1);
    const std::int64_t h = std::max (1, picture.height - 1);
    const std::int64_t target = side;

    std::int64_t newWidth = target, newHeight = h * target / w;

    if (newHeight > target)
    {
        newWidth = w * target / h;
        newHeight = target;
    }

    picture.resize ((int) std::max<std::int64_t> (1, newWidth), (int) std::max<std::int64_t> (1, newHeight), 1);
}
