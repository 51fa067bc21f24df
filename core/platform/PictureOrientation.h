#pragma once

#include <cstdint>
#include <memory>

// Turning decoded pixels upright for their EXIF orientation. Any thread.

/** Rewrites pixels (width x height, four bytes a pixel, packed rows) so that a picture stored with the
    EXIF orientation (1 to 8) comes out upright; for orientations 5 to 8 width and height are swapped.
    Orientation 1 and values outside 1..8 leave everything as it is. False, with nothing changed, when
    the new pixel block cannot be allocated.
*/
bool turnPixelsUpright (std::unique_ptr<std::uint8_t[]>& pixels, int& width, int& height, int orientation);
