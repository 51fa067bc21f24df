#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// The image properties that the program's JPEG and PNG writers read from a JUCE image (its getProperties()),
// and the rules that turn a resolution into what each file format stores. Nothing in the program sets the
// properties, so its own thumbnails and shared pictures carry 72 dpi. Any thread.

namespace ImageResolutionProperties
{
    constexpr const char* resX = "resX";              // number, dots per inch, default 72
    constexpr const char* resY = "resY";              // number, dots per inch, default 72
    constexpr const char* fullChroma = "fullChroma";  // bool: JPEG without chroma subsampling (4:4:4)
    constexpr const char* markerCount = "markerCount";
    constexpr const char* marker = "Marker";          // + index in decimal: the marker code (int)
    constexpr const char* markerData = "MarkerData";  // + index in decimal: the payload (juce::MemoryBlock)

    constexpr double defaultDpi = 72.0;

    /** The property of the image, or fallback when the image has none (a null image has none at all). */
    juce::var getProperty (const juce::Image& image, const juce::String& key, const juce::var& fallback);

    /** The JFIF density for a resolution: each value rounded to the nearest whole number; when both lie in
        1 to 65535 they are used, otherwise both are 72.
    */
    void getJpegDensity (double dpiX, double dpiY, int& densityX, int& densityY) noexcept;

    /** The PNG pHYs pixels per metre for a resolution: truncate (dpi x 39.3701 + 0.5) each; when either
        comes out 0 or less (or does not fit the chunk), both are 2835 (72 dpi).
    */
    void getPngPixelsPerMetre (double dpiX, double dpiY, std::uint32_t& perMetreX, std::uint32_t& perMetreY) noexcept;
}
