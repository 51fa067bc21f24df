#pragma once

// Random pictures and masks for the pixel-operation tests, and a switch to the plain per-pixel paths.
// Message thread (tests).

#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxVectorPaths.h"
#include "tests/support/SamePixels.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using RgbaPtr = std::unique_ptr<SxImageRgbaBytes>;
using AlphaPtr = std::unique_ptr<SxImageAlphaByte>;

/** Random bytes; with at least 256 pixels every alpha value 0..255 occurs, at random places, and alphas 0 and
    255 are common so both fast cases and the division show.
*/
inline RgbaPtr makeRandomPicture (int width, int height, unsigned seed)
{
    RgbaPtr image (new SxImageRgbaBytes (width, height));
    std::mt19937 random (seed);
    const size_t count = (size_t) width * (size_t) height;

    for (size_t i = 0; i < image->getNumBytes(); ++i)
        image->pixels[i] = (std::uint8_t) random();

    for (size_t i = 0; i < count; ++i)
    {
        const unsigned r = random() % 4;
        if (r == 0) image->pixels[i * 4] = 0;
        if (r == 1) image->pixels[i * 4] = 255;
    }

    if (count >= 256)
    {
        std::vector<size_t> places (count);
        for (size_t i = 0; i < count; ++i)
            places[i] = i;
        std::shuffle (places.begin(), places.end(), random);
        for (size_t a = 0; a < 256; ++a)
            image->pixels[places[a] * 4] = (std::uint8_t) a;
    }

    return image;
}

inline AlphaPtr makeRandomMask (int width, int height, unsigned seed)
{
    AlphaPtr mask (new SxImageAlphaByte (width, height));
    std::mt19937 random (seed);

    for (size_t i = 0; i < mask->getNumBytes(); ++i)
    {
        const unsigned r = random() % 4;
        mask->pixels[i] = r == 0 ? 0 : (r == 1 ? 255 : (std::uint8_t) random());
    }

    return mask;
}

inline RgbaPtr copyOf (const SxImageRgbaBytes& image)
{
    return RgbaPtr (new SxImageRgbaBytes (image));
}

/** "(x, y) a -> b" for the first differing pixel, or an empty string. */
inline std::string firstDifference (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    if (a.width != b.width || a.height != b.height)
        return "sizes differ";

    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (std::memcmp (a.pixels + ((size_t) y * (size_t) a.width + (size_t) x) * 4,
                             b.pixels + ((size_t) y * (size_t) b.width + (size_t) x) * 4, 4) != 0)
            {
                const std::uint8_t* p = a.pixels + ((size_t) y * (size_t) a.width + (size_t) x) * 4;
                const std::uint8_t* q = b.pixels + ((size_t) y * (size_t) b.width + (size_t) x) * 4;
                return "(" + std::to_string (x) + ", " + std::to_string (y) + ") "
                     + std::to_string (p[0]) + "," + std::to_string (p[1]) + "," + std::to_string (p[2]) + "," + std::to_string (p[3])
                     + " vs " + std::to_string (q[0]) + "," + std::to_string (q[1]) + "," + std::to_string (q[2]) + "," + std::to_string (q[3]);
            }

    return {};
}

inline const std::uint8_t* pixelAt (const SxImageRgbaBytes& image, int x, int y)
{
    return image.pixels + ((size_t) y * (size_t) image.width + (size_t) x) * 4;
}

/** Runs the plain per-pixel paths while it lives. */
struct PlainPathsOnly
{
    PlainPathsOnly() : previous (sxSetVectorPathsEnabled (false)) {}
    ~PlainPathsOnly() { sxSetVectorPathsEnabled (previous); }
    bool previous;
};
