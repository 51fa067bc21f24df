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

/** The direction of convertArgbWithProfile. */
enum class ProfileDirection
{
    profileToSrgb,
    srgbToProfile
};

/** Converts width x height packed pixels of alpha, red, green, blue from the RGB profile to sRGB or back,
    reading source and writing destination (which may not overlap), in one transform over the whole
    picture (perceptual intent). The alpha bytes of destination are left as they are, so a destination
    that starts as a copy of the source keeps the source's alpha. False, with destination untouched, when
    the profile is empty, cannot be read or is no RGB profile.
*/
bool convertArgbWithProfile (const juce::MemoryBlock& profile, ProfileDirection direction,
                             const std::uint8_t* source, std::uint8_t* destination, int width, int height);

/** True when the profile describes sRGB itself (same primaries, white point and tone curves), so its
    pixels need no conversion.
*/
bool isSrgbProfile (const juce::MemoryBlock& profile);
