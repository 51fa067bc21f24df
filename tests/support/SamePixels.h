#pragma once

// Whether two pictures are the same, for the tests that compare renders byte for byte. One definition for the
// support headers of several test folders, which a test program may compile into one translation unit.

#include "core/image/SxImageRgbaBytes.h"

#include <cstring>

/** Same size and the same bytes. */
inline bool samePixels (const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    return a.width == b.width && a.height == b.height
        && (a.getNumBytes() == 0 || std::memcmp (a.pixels, b.pixels, a.getNumBytes()) == 0);
}
