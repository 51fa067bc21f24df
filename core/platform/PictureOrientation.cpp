#include "core/platform/PictureOrientation.h"

#include "core/platform/PictureLimits.h"

#include <cstring>

bool turnPixelsUpright (std::unique_ptr<std::uint8_t[]>& pixels, int& width, int& height, int orientation)
{
    if (orientation < 2 || orientation > 8 || pixels == nullptr || width <= 0 || height <= 0)
        return true;

    const bool swapsSides = orientation >= 5;
    const int outWidth = swapsSides ? height : width;
    const int outHeight = swapsSides ? width : height;

    auto out = allocatePictureBytes ((std::size_t) width * (std::size_t) height * 4);
    if (out == nullptr)
        return false;

    const std::uint8_t* src = pixels.get();
    std::uint8_t* dst = out.get();
    const std::size_t w = (std::size_t) width, h = (std::size_t) height;

    // For each upright pixel (dx, dy), the stored pixel (sx, sy) it comes from.
    for (std::size_t dy = 0; dy < (std::size_t) outHeight; ++dy)
    {
        auto* row = dst + dy * (std::size_t) outWidth * 4;

        for (std::size_t dx = 0; dx < (std::size_t) outWidth; ++dx)
        {
            std::size_t sx = dx, sy = dy;

            switch (orientation)
            {
                case 2:  sx = w - 1 - dx;  sy = dy;          break;  // mirrored left to right
                case 3:  sx = w - 1 - dx;  sy = h - 1 - dy;  break;  // turned half round
                case 4:  sx = dx;          sy = h - 1 - dy;  break;  // mirrored top to bottom
                case 5:  sx = dy;          sy = dx;          break;  // transposed
                case 6:  sx = dy;          sy = h - 1 - dx;  break;  // stored a quarter turn anticlockwise
                case 7:  sx = w - 1 - dy;  sy = h - 1 - dx;  break;  // transversed
                case 8:  sx = w - 1 - dy;  sy = dx;          break;  // stored a quarter turn clockwise
                default: break;
            }

            std::memcpy (row + dx * 4, src + (sy * w + sx) * 4, 4);
        }
    }

    pixels = std::move (out);
    width = outWidth;
    height = outHeight;
    return true;
}
