#pragma once

#include <juce_graphics/juce_graphics.h>

// JUCE's PNG format on the program's own libpng reader and writer. The writer stores the image's resolution
// (the "resX" and "resY" properties, ImageResolutionProperties) in a pHYs chunk, which JUCE's writer leaves
// out; the reader survives damaged files, which JUCE's does not. Stateless; any thread.

class SxPNGImageFormat : public juce::PNGImageFormat
{
public:
    SxPNGImageFormat() = default;

    juce::Image decodeImage (juce::InputStream& input) override;

    /** 8-bit samples, RGB for RGB images and RGB with straight alpha for the others, significant bits 8, no
        interlacing, and pHYs by getPngPixelsPerMetre ("resX", "resY"; 72 each by default).
    */
    bool writeImageToStream (const juce::Image& image, juce::OutputStream& output) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPNGImageFormat)
};
