#pragma once

#include "core/platform/DecodedRaster.h"

#include <cstdint>

// Conversion of a picture's embedded ICC profile to sRGB with Little CMS. Any thread.

/** Converts width x height pixels of samples (the raster's layout, packed rows) from the embedded profile
    to sRGB and writes the red, green and blue bytes of argb (packed rows of alpha, red, green, blue); the
    alpha bytes of argb are left as they are. For the argb layout samples and argb may be the same memory.
    False, with argb untouched, when the profile cannot be read or does not describe the layout's colour
    model (an RGB profile on a grey picture, say).
*/
bool convertProfileToSrgb (const juce::MemoryBlock& profile, RasterLayout layout, const std::uint8_t* samples,
                           std::uint8_t* argb, int width, int height);

/** True when the profile describes sRGB itself (same primaries, white point and tone curves), so its
    pixels need no conversion.
*/
bool isSrgbProfile (const juce::MemoryBlock& profile);
