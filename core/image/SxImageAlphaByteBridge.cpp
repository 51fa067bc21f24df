// SxImageAlphaByte: the mask as a JUCE image.
#include "core/image/SxImageAlphaByte.h"

// Takes a row as exactly width bytes with no padding, and sets every pixel of the software image,
// which is why that image can start out uncleared.
juce::Image SxImageAlphaByte::createJuceImage() const
{
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());

    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* row = pixels + (std::size_t) y * (std::size_t) width;

        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (row[x], row[x], row[x]));
    }

    return image;
}
