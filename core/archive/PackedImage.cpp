/*
 * Turns a packed item, or a plain picture file, into a premultiplied JUCE image at full or reduced
 * size. Both packed paths check the header first, then inflate the alpha plane, undo its row
 * differences and join it with the colour picture stored in the same item. The full path writes
 * the alpha into the decoded picture itself, while the reduced path sums blocks of pixels and
 * builds a smaller image from those sums. A failed check on the way gives the null image, never a
 * partly filled one.
 */
#include "core/archive/PackedImage.h"

#include "core/archive/ContentArchiveFormat.h"
#include "core/platform/FormatDecoders.h"
#include "core/platform/ImageFormatLookup.h"
#include "core/platform/PictureLimits.h"
#include "core/platform/PictureReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

    // Reads by byte offset, so the item needs no alignment. The caller must already have made sure
    // that at least 24 bytes are there and that the tag matches; nothing is checked here.
    PackedImageHeader readHeader (const std::uint8_t* bytes) noexcept
    {
        return { (std::int32_t) juce::ByteOrder::littleEndianInt (bytes + 4),
                 juce::ByteOrder::littleEndianInt (bytes + 8),
                 juce::ByteOrder::littleEndianInt (bytes + 12),
                 juce::ByteOrder::littleEndianInt (bytes + 16),
                 juce::ByteOrder::littleEndianInt (bytes + 20) };
    }

    // Must pass before any pointer is formed from the two sizes or any memory is sized from width
    // and height. The side limit keeps width * height at or below 32768 * 32768 = 2^30 and lets
    // both sides be cast to int.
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
        // Bytes after the alpha stream are allowed: colour size 100 and alpha size 50 need 174
        // bytes, and an item of 180 passes too.
        return needed <= (std::uint64_t) itemSize;
    }

    /** Inflates exactly numBytes into plane; false when the stream holds fewer (further bytes are ignored). */
    bool inflateAlphaPlane (const std::uint8_t* compressed, size_t compressedSize, std::uint8_t* plane, size_t numBytes)
    {
        // Neither stream takes ownership: source reads the caller's bytes without copying them,
        // and inflater does not delete source. Source is declared first so that it outlives
        // inflater.
        juce::MemoryInputStream source (compressed, compressedSize, false);
        juce::GZIPDecompressorInputStream inflater (&source, false, juce::GZIPDecompressorInputStream::zlibFormat);

        size_t done = 0;

        while (done < numBytes)
        {
            // The read call takes an int count, so each request is capped at 1 MiB. It may deliver
            // less than was asked for, hence the loop.
            const auto wanted = (int) juce::jmin (numBytes - done, (size_t) 1 << 20);
            const auto got = inflater.read (plane + done, wanted);

            // Covers both a damaged stream and one that ends early. The plane is then only partly
            // filled, and the callers drop it.
            if (got <= 0)
                return false;

            done += (size_t) got;
        }

        return true;
    }

    // Works in place from the top down, because each row needs the row above already restored. The
    // first row is stored as it is. The sum wraps modulo 256: with 250 above, a stored 10 gives
    // 260, which becomes 4.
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

    // Scales a straight colour for alpha values 1 to 254, with a shift in place of a division by
    // 255. Colour 200 at alpha 128 gives (25600 + 127) >> 8 = 100. The result never exceeds alpha,
    // as a premultiplied pixel requires. At alpha 255 it would turn 255 into 254, so the callers
    // treat wholly opaque pixels separately.
    std::uint8_t premultiply (std::uint8_t colour, std::uint32_t alpha) noexcept
    {
        return (std::uint8_t) ((colour * alpha + 127) >> 8);
    }

    // Replaces the alpha of each pixel in place. The plane must hold width * height bytes without
    // row padding, while the image's own rows are reached through getLinePointer because they may
    // be padded. The image must still carry straight colour on entry, so running this twice would
    // darken it.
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

                // Clear pixels lose whatever colour the picture held there, since a premultiplied
                // pixel of alpha 0 has to be all zero.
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

        // The plane is laid out by the header's size but walked by the image's size, so a mismatch
        // would make applyAlphaPlane read the wrong rows or run past the end of the plane.
        if (! image.isValid() || image.getWidth() != (int) header.width || image.getHeight() != (int) header.height)
            return {};

        const size_t width = header.width, height = header.height;

        // The claim comes before the allocation, and a refusal ends the decoding. One byte per
        // pixel is claimed, which is the size of the alpha plane.
        if (! claimPixelBytes ((std::int64_t) (width * height)))
            return {};

        juce::HeapBlock<std::uint8_t> plane (width * height);

        if (! inflateAlphaPlane (colourData + header.colourSize, header.alphaSize, plane.get(), width * height))
            return {};

        undoRowDeltas (plane.get(), width, height);
        applyAlphaPlane (image, plane.get());
        return image;
    }

    // Looks only at the first three bytes, which open every JPEG stream; the decoder finds out
    // whether the rest holds up.
    bool isJpeg (const std::uint8_t* data, size_t size) noexcept
    {
        return size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
    }

    /** Per block of factor x factor pixels of an alpha plane (fewer at the right and bottom edges): its
        pixel count, the sum of its alpha and how many of its pixels are not wholly transparent.
    */
    struct AlphaBlocks
    {
        // Size of the grid in blocks, not pixels. The three vectors hold one entry per block, row
        // by row.
        size_t width = 0, height = 0;
        std::vector<std::uint32_t> count, sum, covered;
    };

    AlphaBlocks sumAlphaBlocks (const std::uint8_t* plane, size_t width, size_t height, size_t factor)
    {
        AlphaBlocks blocks;
        // Rounds up so that a partial block at the edge gets its own entry: width 10 with factor 4
        // gives (10 + 3) / 4 = 3 blocks, the last one 2 pixels wide.
        blocks.width = (width + factor - 1) / factor;
        blocks.height = (height + factor - 1) / factor;
        const auto numBlocks = blocks.width * blocks.height;
        blocks.count.assign (numBlocks, 0);
        blocks.sum.assign (numBlocks, 0);
        blocks.covered.assign (numBlocks, 0);

        // factor is a power of two: a shift, not a division, in this loop over every pixel.
        int shift = 0;

        // Finds the exponent of factor, so 8 gives 3, and pixel 13 then falls into block 13 >> 3 =
        // 1.
        while (((size_t) 1 << shift) < factor)
            ++shift;

        for (size_t y = 0; y < height; ++y)
        {
            const auto* alphaRow = plane + y * width;
            const auto rowStart = (y >> shift) * blocks.width;
            auto* sum = blocks.sum.data() + rowStart;
            auto* covered = blocks.covered.data() + rowStart;

            for (size_t x = 0; x < width; ++x)
            {
                sum[x >> shift] += alphaRow[x];
                covered[x >> shift] += alphaRow[x] != 0 ? 1u : 0u;
            }

            // Adds this row's share to the pixel counts. For width 10 and factor 4 the shares are
            // 4, 4 and min (10, 12) - 8 = 2, so edge blocks end up with their true count.
            for (size_t bx = 0; bx < blocks.width; ++bx)
                blocks.count[rowStart + bx] += (std::uint32_t) (std::min (width, (bx + 1) * factor) - bx * factor);
        }

        return blocks;
    }

    /** The mean straight colour of each block's pixels that are not wholly transparent, three bytes a block.
        A JPEG is decoded reduced by the library, whose block means count the clear pixels as the black the
        archive stores there: those means are scaled up to the covered pixels. Any other picture is decoded
        whole and its covered pixels averaged. Empty when the picture does not decode to the plane's size.
    */
    std::vector<std::uint8_t> coveredColour (const std::uint8_t* data, size_t size, const std::uint8_t* plane,
                                             size_t width, size_t height, size_t factor, const AlphaBlocks& blocks)
    {
        std::vector<std::uint8_t> colour;
        // The header check keeps both sides at 1 or more, so there is at least one block. A
        // successful result is therefore never empty, and the caller can take empty as failure.
        const auto numBlocks = blocks.width * blocks.height;

        if (isJpeg (data, size))
        {
            const auto decoded = decodeJpegReduced (data, size, (int) factor);
            const auto& raster = decoded.raster;

            // The reduced raster must match the block grid exactly, because one index i is used
            // for both below.
            if (decoded.status != PictureReadStatus::decoded || raster.layout != RasterLayout::argb
                 || (size_t) raster.width != blocks.width || (size_t) raster.height != blocks.height)
                return colour;

            // New elements are zero, so blocks without a covered pixel stay black and are skipped,
            // which also avoids dividing by zero.
            colour.resize (numBlocks * 3);

            // Mean times count gives back the block's colour sum, which is then divided by the
            // covered pixels alone. With one covered pixel of 200 among 4, the mean is 50 and 50 *
            // 4 / 1 gives 200. Half the divisor is added for rounding, and the cap at 255 catches
            // means that JPEG loss or rounding pushed too high. Samples are four to a pixel with
            // alpha first, hence the + 1.
            for (size_t i = 0; i < numBlocks; ++i)
                for (size_t c = 0; c < 3; ++c)
                    if (blocks.covered[i] != 0)
                        colour[i * 3 + c] = (std::uint8_t) std::min<std::uint32_t> (255u,
                            (raster.samples[i * 4 + 1 + c] * blocks.count[i] + blocks.covered[i] / 2) / blocks.covered[i]);

            return colour;
        }

        // Colour pictures are opaque, so the framework's premultiplied pixels are the straight colour.
        const auto whole = decodePictureFile (data, size);

        if (! whole.isValid() || (size_t) whole.getWidth() != width || (size_t) whole.getHeight() != height)
            return colour;

        const juce::Image::BitmapData bitmap (whole, juce::Image::BitmapData::readOnly);
        std::vector<std::uint32_t> sums (numBlocks * 3, 0);

        for (size_t y = 0; y < height; ++y)
        {
            for (size_t x = 0; x < width; ++x)
            {
                // Clear pixels are left out so that their colour cannot tint the edges of the
                // visible shape.
                if (plane[y * width + x] == 0)
                    continue;

                const auto& pixel = *reinterpret_cast<const juce::PixelARGB*> (bitmap.getPixelPointer ((int) x, (int) y));
                // Three sums per block. For width 10 and factor 4, pixel (9, 5) lies in block 1 *
                // 3 + 2 = 5, whose sums start at 15.
                auto* sum = sums.data() + ((y / factor) * blocks.width + x / factor) * 3;
                sum[0] += pixel.getRed();
                sum[1] += pixel.getGreen();
                sum[2] += pixel.getBlue();
            }
        }

        colour.resize (numBlocks * 3);

        // Rounds to the nearest value: a sum of 401 over 2 covered pixels gives (401 + 1) / 2 =
        // 201.
        for (size_t i = 0; i < numBlocks; ++i)
            for (size_t c = 0; c < 3; ++c)
                if (blocks.covered[i] != 0)
                    colour[i * 3 + c] = (std::uint8_t) ((sums[i * 3 + c] + blocks.covered[i] / 2) / blocks.covered[i]);

        return colour;
    }

    // Expects an item that isPackedImage has accepted and a factor of 2, 4 or 8. The alpha plane
    // is still inflated at full size; the saving is in the colour picture, when it is a JPEG, and
    // in the image returned.
    juce::Image decodePackedReduced (const std::uint8_t* bytes, size_t size, size_t factor)
    {
        const auto header = readHeader (bytes);

        if (! headerFits (header, size))
            return {};

        const size_t width = header.width, height = header.height;
        const auto* colourData = bytes + ContentArchiveFormat::packedImageHeaderSize;

        if (! claimPixelBytes ((std::int64_t) (width * height)))
            return {};

        juce::HeapBlock<std::uint8_t> plane (width * height);

        if (! inflateAlphaPlane (colourData + header.colourSize, header.alphaSize, plane.get(), width * height))
            return {};

        // Has to come before both block steps, which read the plane as real alpha values.
        undoRowDeltas (plane.get(), width, height);

        const auto blocks = sumAlphaBlocks (plane.get(), width, height, factor);
        const auto colour = coveredColour (colourData, header.colourSize, plane.get(), width, height, factor, blocks);

        if (colour.empty())
            return {};

        // The image is created without clearing its memory, so the loops below must write every
        // pixel, wholly transparent ones included.
        juce::Image image (juce::Image::ARGB, (int) blocks.width, (int) blocks.height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);

        for (size_t by = 0; by < blocks.height; ++by)
        {
            auto* line = bitmap.getLinePointer ((int) by);

            for (size_t bx = 0; bx < blocks.width; ++bx)
            {
                const auto i = by * blocks.width + bx;
                auto& pixel = *reinterpret_cast<juce::PixelARGB*> (line + bx * (size_t) bitmap.pixelStride);
                const auto* rgb = colour.data() + i * 3;
                // Alpha is averaged over all pixels of the block, clear ones too, while the colour
                // comes from the covered ones only; a shape's edge thus fades without darkening.
                // Two opaque and two clear pixels give (510 + 2) / 4 = 128. A very faint block can
                // round to 0 and is then written as wholly clear.
                const std::uint32_t alpha = blocks.covered[i] == 0 ? 0u : (blocks.sum[i] + blocks.count[i] / 2) / blocks.count[i];

                if (alpha == 0)
                    pixel.setARGB (0, 0, 0, 0);
                else if (alpha == 255)
                    pixel.setARGB (255, rgb[0], rgb[1], rgb[2]);
                else
                    pixel.setARGB ((juce::uint8) alpha, premultiply (rgb[0], alpha), premultiply (rgb[1], alpha),
                                   premultiply (rgb[2], alpha));
            }
        }

        return image;
    }
}

juce::Image decodePackedImage (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);

    // The size is tested first so that neither the tag comparison nor readHeader can run past the
    // end. Data without the tag is taken as an ordinary picture file.
    if (size <= (size_t) ContentArchiveFormat::packedImageHeaderSize
         || std::memcmp (bytes, ContentArchiveFormat::packedImageTag, sizeof (ContentArchiveFormat::packedImageTag)) != 0)
        return decodePictureFile (data, size);

    return decodePacked (bytes, size);
}

// Sides are rounded up, so 101 pixels at factor 4 become 26. Another factor, or data that is not
// packed, gives the full-size picture instead, so callers must take the size from the returned
// image.
juce::Image decodePackedImageReduced (const void* data, size_t size, int factor)
{
    if (factor != 2 && factor != 4 && factor != 8)
        return decodePackedImage (data, size);

    if (! isPackedImage (data, size))
        return decodePackedImage (data, size);

    return decodePackedReduced (static_cast<const std::uint8_t*> (data), size, (size_t) factor);
}

bool isPackedImage (const void* data, size_t size) noexcept
{
    return data != nullptr && size > (size_t) ContentArchiveFormat::packedImageHeaderSize
            && std::memcmp (data, ContentArchiveFormat::packedImageTag, sizeof (ContentArchiveFormat::packedImageTag)) == 0;
}

// Reads the header alone, without decoding anything, so true does not promise that the item will
// decode. On false, width and height keep the values they had.
bool readPackedImageSize (const void* data, size_t size, int& width, int& height) noexcept
{
    if (! isPackedImage (data, size))
        return false;

    const auto header = readHeader (static_cast<const std::uint8_t*> (data));

    if (! headerFits (header, size))
        return false;

    width = (int) header.width;
    height = (int) header.height;
    return true;
}
