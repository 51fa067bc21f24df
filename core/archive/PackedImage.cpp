#include "core/archive/PackedImage.h"

#include "core/archive/ContentArchiveFormat.h"
#include "core/platform/ImageFormatLookup.h"
#include "core/platform/PictureLimits.h"
#include "core/platform/PictureReader.h"

#include <cstdint>
#include <cstring>

namespace
{
    /** A picture file as a JUCE ARGB image, premultiplied as JUCE's own decoders hand pictures out. The
        program's picture decoders are used rather than JUCE's image formats: with Debian's system libpng and
        libjpeg, JUCE's error handlers return into the libraries, and a damaged file crashes the process.
    */
    juce::Image decodePictureFile (const void* data, size_t size)
    {
        return createJuceImageFromPicture (decodePictureData (static_cast<const std::uint8_t*> (data), size));
    }

    struct PackedImageHeader
    {
        std::int32_t version;
        std::uint32_t width, height, colourSize, alphaSize;
    };

    PackedImageHeader readHeader (const std::uint8_t* bytes) noexcept
    {
        return { (std::int32_t) juce::ByteOrder::littleEndianInt (bytes + 4),
                 juce::ByteOrder::littleEndianInt (bytes + 8),
                 juce::ByteOrder::littleEndianInt (bytes + 12),
                 juce::ByteOrder::littleEndianInt (bytes + 16),
                 juce::ByteOrder::littleEndianInt (bytes + 20) };
    }

    bool headerFits (const PackedImageHeader& header, size_t itemSize) noexcept
    {
        constexpr auto maximumSide = ContentArchiveFormat::packedImageMaximumSide;

        if (header.version != ContentArchiveFormat::packedImageVersion
             || header.width < 1 || header.width > maximumSide
             || header.height < 1 || header.height > maximumSide)
            return false;

        // In 64 bits: two 32-bit sizes near 2^32 would wrap around to a small sum and pass.
        const auto needed = (std::uint64_t) header.colourSize + (std::uint64_t) header.alphaSize
                              + (std::uint64_t) ContentArchiveFormat::packedImageHeaderSize;
        return needed <= (std::uint64_t) itemSize;
    }

    /** Inflates exactly numBytes into plane; false when the stream holds fewer (further bytes are ignored). */
    bool inflateAlphaPlane (const std::uint8_t* compressed, size_t compressedSize, std::uint8_t* plane, size_t numBytes)
    {
        juce::MemoryInputStream source (compressed, compressedSize, false);
        juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);

        size_t done = 0;

        while (done < numBytes)
        {
            const auto wanted = (int) juce::jmin (numBytes - done, (size_t) 1 << 20);
            const auto got = inflater.read (plane + done, wanted);

            if (got <= 0)
                return false;

            done += (size_t) got;
        }

        return true;
    }

    void undoRowDeltas (std::uint8_t* plane, size_t width, size_t height) noexcept
    {
        for (size_t y = 1; y < height; ++y)
        {
            auto* row = plane + y * width;
            const auto* above = row - width;

            for (size_t x = 0; x < width; ++x)
                row[x] = (std::uint8_t) (row[x] + above[x]);
        }
    }

    std::uint8_t premultiply (std::uint8_t colour, std::uint32_t alpha) noexcept
    {
        return (std::uint8_t) ((colour * alpha + 127) >> 8);
    }

    void applyAlphaPlane (juce::Image& image, const std::uint8_t* plane)
    {
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < bitmap.height; ++y)
        {
            auto* line = bitmap.getLinePointer (y);
            const auto* alphaRow = plane + (size_t) y * (size_t) bitmap.width;

            for (int x = 0; x < bitmap.width; ++x)
            {
                auto& pixel = *reinterpret_cast<juce::PixelARGB*> (line + x * bitmap.pixelStride);
                const std::uint32_t alpha = alphaRow[x];

                if (alpha == 0)
                    pixel.setARGB (0, 0, 0, 0);
                else if (alpha == 255)
                    pixel.setARGB (255, pixel.getRed(), pixel.getGreen(), pixel.getBlue());
                else
                    pixel.setARGB ((juce::uint8) alpha,
                                   premultiply (pixel.getRed(), alpha),
                                   premultiply (pixel.getGreen(), alpha),
                                   premultiply (pixel.getBlue(), alpha));
            }
        }
    }

    juce::Image decodePacked (const std::uint8_t* bytes, size_t size)
    {
        const auto header = readHeader (bytes);

        if (! headerFits (header, size))
            return {};

        const auto* colourData = bytes + ContentArchiveFormat::packedImageHeaderSize;
        auto image = decodePictureFile (colourData, header.colourSize);

        if (! image.isValid() || image.getWidth() != (int) header.width || image.getHeight() != (int) header.height)
            return {};

        const size_t width = header.width, height = header.height;

        if (! claimPixelBytes ((std::int64_t) (width * height)))
            return {};

        juce::HeapBlock<std::uint8_t> plane (width * height);

        if (! inflateAlphaPlane (colourData + header.colourSize, header.alphaSize, plane.get(), width * height))
            return {};

        undoRowDeltas (plane.get(), width, height);
        applyAlphaPlane (image, plane.get());
        return image;
    }
}

juce::Image decodePackedImage (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (size <= (size_t) ContentArchiveFormat::packedImageHeaderSize
         || std::memcmp (bytes, ContentArchiveFormat::packedImageTag, sizeof (ContentArchiveFormat::packedImageTag)) != 0)
        return decodePictureFile (data, size);

    return decodePacked (bytes, size);
}
