#include "resources/archive-builder/PackedImageEncoder.h"

#include "core/archive/ContentArchiveFormat.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace
{
    constexpr float colourQuality = 0.95f;

    /** The picture's pixels: alpha, red, green, blue, straight. */
    const std::uint8_t* pixelAt (const PlatformPicture& picture, int x, int y) noexcept
    {
        return picture.pixels.get() + ((size_t) y * (size_t) picture.width + (size_t) x) * 4;
    }

    juce::Image straightColour (const PlatformPicture& picture)
    {
        juce::Image colour (juce::Image::RGB, picture.width, picture.height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData bitmap (colour, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < picture.height; ++y)
        {
            for (int x = 0; x < picture.width; ++x)
            {
                const auto* argb = pixelAt (picture, x, y);
                reinterpret_cast<juce::PixelRGB*> (bitmap.getPixelPointer (x, y))->setARGB (255, argb[1], argb[2], argb[3]);
            }
        }

        return colour;
    }

    /** The alpha plane, each row after the first stored as its difference from the row above. */
    std::vector<std::uint8_t> alphaRowDeltas (const PlatformPicture& picture)
    {
        const auto width = (size_t) picture.width, height = (size_t) picture.height;
        std::vector<std::uint8_t> plane (width * height);

        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = picture.pixels[i * 4];

        // Bottom row first, so every row still sees the row above as it was.
        for (size_t y = height; y-- > 1;)
            for (size_t x = 0; x < width; ++x)
                plane[y * width + x] = (std::uint8_t) (plane[y * width + x] - plane[(y - 1) * width + x]);

        return plane;
    }
}

bool hasTransparency (const PlatformPicture& picture)
{
    if (! picture.isDecoded())
        return false;

    const auto numPixels = (size_t) picture.width * (size_t) picture.height;

    for (size_t i = 0; i < numPixels; ++i)
        if (picture.pixels[i * 4] < 255)
            return true;

    return false;
}

bool encodePackedImage (const PlatformPicture& picture, juce::MemoryBlock& output)
{
    if (! picture.isDecoded() || picture.width < 1 || picture.height < 1
         || (std::uint32_t) picture.width > ContentArchiveFormat::packedImageMaximumSide
         || (std::uint32_t) picture.height > ContentArchiveFormat::packedImageMaximumSide)
        return false;

    juce::MemoryOutputStream colourData;
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (colourQuality);

    if (! jpeg.writeImageToStream (straightColour (picture), colourData))
        return false;

    const auto alpha = alphaRowDeltas (picture);
    juce::MemoryOutputStream alphaData;
    {
        // Default window: a zlib stream with its header. Level 6: level 9 takes many times as long on the
        // long runs of equal rows a shape's alpha holds, for a few per cent of its size.
        juce::GZIPCompressorOutputStream zlib (alphaData, 6);
        zlib.write (alpha.data(), alpha.size());
        zlib.flush();
    }

    juce::MemoryOutputStream packed;
    packed.write (ContentArchiveFormat::packedImageTag, sizeof (ContentArchiveFormat::packedImageTag));
    packed.writeInt (ContentArchiveFormat::packedImageVersion);  // all little-endian
    packed.writeInt (picture.width);
    packed.writeInt (picture.height);
    packed.writeInt ((int) colourData.getDataSize());
    packed.writeInt ((int) alphaData.getDataSize());
    packed << colourData.getMemoryBlock() << alphaData.getMemoryBlock();

    output.append (packed.getData(), packed.getDataSize());
    return true;
}
