/*
 * Turns a stream, a memory block or a file into a JUCE image by asking a fixed list of formats in
 * turn and decoding with the first that recognises the data. The memory and file entry points wrap
 * their source in a stream and join the same lookup, so a source nothing recognises ends as a null
 * image. The last two functions carry the picture reader's ARGB bytes over into JUCE's
 * premultiplied pixels.
 */
#include "core/platform/ImageFormatLookup.h"

#include "core/platform/PictureLimits.h"
#include "core/platform/PictureReader.h"
#include "core/platform/RAWJuceImageFormat.h"
#include "core/platform/SxGIFImageFormat.h"
#include "core/platform/SxJPEGImageFormat.h"
#include "core/platform/SxPNGImageFormat.h"

#include <array>
#include <memory>

namespace
{
    // Built on first use, in the order the lookup tries them; never destroyed before exit.
    struct DefaultFormats
    {
        SxPNGImageFormat png;
        SxJPEGImageFormat jpeg;  // quality -1: the writer's default
        SxGIFImageFormat gif;
        RAWJuceImageFormat jra;

        // These point at members of this same object, so a copy of the struct would still refer to
        // the original's formats.
        std::array<juce::ImageFileFormat*, 4> inOrder { &png, &jpeg, &gif, &jra };
    };

    DefaultFormats& getDefaultFormats()
    {
        static DefaultFormats formats;
        return formats;
    }
}

juce::ImageFileFormat* findImageFormatForStream (juce::InputStream& input)
{
    const auto start = input.getPosition();

    for (auto* format : getDefaultFormats().inOrder)
    {
        const bool understood = format->canUnderstand (input);
        // Rewound before the answer is looked at: the next format, or the decoder after a match,
        // must start at the picture's first byte.
        input.setPosition (start);

        if (understood)
            return format;
    }

    return nullptr;
}

juce::Image loadImageFromStream (juce::InputStream& input)
{
    if (auto* format = findImageFormatForStream (input))
        return format->decodeImage (input);

    return {};
}

juce::Image loadImageFromMemory (const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    juce::MemoryInputStream input (data, size, false);
    return loadImageFromStream (input);
}

juce::Image loadImageFromFile (const juce::File& file)
{
    juce::FileInputStream input (file);
    return input.openedOk() ? loadImageFromStream (input) : juce::Image();
}

juce::Image createJuceImageFromPicture (const PlatformPicture& picture)
{
    // Multiplied in 64 bits: 30000 x 30000 pixels need 3,600,000,000 bytes, more than an int
    // holds. The claim comes last, so a picture without pixels claims nothing.
    if (! picture.isDecoded() || picture.width <= 0 || picture.height <= 0
         || ! claimPixelBytes ((std::int64_t) picture.width * picture.height * 4))
        return {};

    juce::Image image (juce::Image::ARGB, picture.width, picture.height, false);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
    const auto* argb = picture.pixels.get();

    // JUCE's own premultiply: opaque pixels keep their colour exactly, which (c x 255 + 127) >> 8 would not.
    for (int y = 0; y < picture.height; ++y)
    {
        auto* line = bitmap.getLinePointer (y);

        for (int x = 0; x < picture.width; ++x, argb += 4, line += bitmap.pixelStride)
        {
            auto& pixel = *reinterpret_cast<juce::PixelARGB*> (line);
            pixel.setARGB (argb[0], argb[1], argb[2], argb[3]);
            pixel.premultiply();
        }
    }

    return image;
}

juce::Image decodeImageWithPictureReader (juce::InputStream& input)
{
    try
    {
        juce::MemoryBlock bytes;
        input.readIntoMemoryBlock (bytes);
        return createJuceImageFromPicture (decodePictureData (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()));
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}
