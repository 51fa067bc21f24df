#include "core/platform/FormatDecoders.h"

#include "core/platform/PictureLimits.h"

#include <juce_graphics/juce_graphics.h>

namespace
{
    // Walks the file up to its first picture and checks what the decoder will trust: the sizes (it
    // allocates the picture from them) and the code size of the compressed data.
    bool isFirstFrameSound (const std::uint8_t* data, std::size_t size)
    {
        if (size < 13)
            return false;

        const auto readShort = [data] (std::size_t at) { return (int) (data[at] | (data[at + 1] << 8)); };

        if (readShort (6) == 0 || readShort (8) == 0)
            return false;

        std::size_t at = 13;
        if ((data[10] & 0x80) != 0)
            at += 3u * (2u << (data[10] & 7));

        while (at < size)
        {
            const auto marker = data[at++];

            if (marker == ';')
                return false;

            if (marker == '!')
            {
                ++at;  // extension label
                while (at < size && data[at] != 0)
                    at += 1u + data[at];
                ++at;
                continue;
            }

            if (marker != ',')
                continue;

            if (at + 9 > size)
                return false;

            const int width = readShort (at + 4), height = readShort (at + 6);
            const auto flags = data[at + 8];
            at += 9;

            if ((flags & 0x80) != 0)
                at += 3u * (2u << (flags & 7));

            return at < size && isPictureSizeAllowed (width, height) && data[at] >= 2 && data[at] <= 8;
        }

        return false;
    }
}

DecodeResult decodeGif (const std::uint8_t* data, std::size_t size)
{
    if (! isFirstFrameSound (data, size))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    juce::MemoryInputStream input (data, size, false);
    juce::GIFImageFormat format;
    const auto image = format.decodeImage (input);

    if (! image.isValid() || ! isPictureSizeAllowed (image.getWidth(), image.getHeight()))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    DecodeResult result;
    if (! result.raster.allocate (image.getWidth(), image.getHeight(), RasterLayout::argb))
        return DecodeResult::failure (PictureReadStatus::outOfMemory);

    // GIF transparency is all or nothing, so JUCE's premultiplied pixels are already straight colour.
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    std::uint8_t* out = result.raster.samples.get();

    for (int y = 0; y < bitmap.height; ++y)
    {
        for (int x = 0; x < bitmap.width; ++x, out += 4)
        {
            const auto colour = bitmap.getPixelColour (x, y);
            out[0] = colour.getAlpha();
            out[1] = colour.getRed();
            out[2] = colour.getGreen();
            out[3] = colour.getBlue();
        }
    }

    result.status = PictureReadStatus::decoded;
    return result;
}
