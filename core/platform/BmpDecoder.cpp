/*
 * Turns a bitmap held in memory into a top-down raster of four bytes per pixel: alpha, red, green,
 * blue. The headers are read first and settle size, depth and row order; then come the channel
 * masks or the palette, and the stored rows are checked against the data size. Only after that is
 * the raster allocated and filled, so the pixel loop does no bounds checks and depends on the
 * checks before it. An embedded colour profile is copied last, and one that does not fit is left
 * out without failing the picture.
 */
#include "core/platform/FormatDecoders.h"

#include "core/platform/PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Windows and OS/2 bitmaps: uncompressed 1-, 4-, 8-, 16-, 24- and 32-bit rows and bit-field masks, stored
// bottom-up or top-down. Run-length and embedded JPEG/PNG forms are not read.

namespace
{
    std::uint32_t readLe32 (const std::uint8_t* p) noexcept
    {
        // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would
        // be shifted into the sign bit.
        return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) | ((std::uint32_t) p[3] << 24);
    }

    std::uint16_t readLe16 (const std::uint8_t* p) noexcept
    {
        return (std::uint16_t) (p[0] | (p[1] << 8));
    }

    constexpr std::uint32_t compressionNone = 0;
    constexpr std::uint32_t compressionBitFields = 3;
    constexpr std::uint32_t compressionAlphaBitFields = 6;
    constexpr std::uint32_t embeddedProfileTag = 0x4d424544;  // 'MBED'

    // One channel of a bit-field pixel: where its bits lie and how to stretch them to 8 bits.
    struct BitField
    {
        std::uint32_t mask = 0;
        int shift = 0;
        std::uint32_t maximum = 0;

        explicit BitField (std::uint32_t m = 0) noexcept : mask (m)
        {
            // An absent channel keeps maximum 0, so extract has to return before it divides by it.
            if (mask == 0)
                return;

            // Ends because the mask has at least one bit set.
            while (((mask >> shift) & 1u) == 0)
                ++shift;

            // The mask 0x03e0 gives shift 5 and maximum 31.
            maximum = mask >> shift;
        }

        // A mask of 0x05 fails, since 5 & 6 is 4. A full 32-bit mask passes, since maximum + 1
        // wraps to 0.
        bool isUsable() const noexcept
        {
            // Contiguous bits only: maximum + 1 must be a power of two.
            return mask == 0 || (maximum & (maximum + 1)) == 0;
        }

        std::uint8_t extract (std::uint32_t pixel, std::uint8_t whenAbsent) const noexcept
        {
            if (mask == 0)
                return whenAbsent;

            // 64 bits wide, because a wide mask's value times 255 does not fit in 32.
            const std::uint64_t v = (pixel & mask) >> shift;
            // Adding half the maximum rounds to nearest: 16 of 31 becomes (4080 + 15) / 31 = 132.
            return (std::uint8_t) ((v * 255 + maximum / 2) / maximum);
        }
    };
}

DecodeResult decodeBmp (const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t fileHeaderSize = 14;
    // These 26 bytes cover the file header and the smallest info header, so the reads up to the
    // depth field stay inside the data.
    if (size < fileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M')
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    const std::uint32_t pixelOffset = readLe32 (data + 10);
    const std::uint8_t* info = data + fileHeaderSize;
    const std::uint32_t infoSize = readLe32 (info);

    if (infoSize < 12 || fileHeaderSize + infoSize > size)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    std::int64_t width = 0, height = 0;
    int bitsPerPixel = 0;
    std::uint32_t compression = compressionNone, coloursUsed = 0;
    bool coreHeader = infoSize == 12;

    if (coreHeader)
    {
        // The 12-byte header stores its width and height in 16 bits each; the longer ones use 32.
        width = readLe16 (info + 4);
        height = (std::int16_t) readLe16 (info + 6);
        bitsPerPixel = readLe16 (info + 10);
    }
    else
    {
        // The fields read below reach byte 36 of the header, so lengths from 13 to 39 are refused.
        if (infoSize < 40)
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        width = (std::int32_t) readLe32 (info + 4);
        height = (std::int32_t) readLe32 (info + 8);
        bitsPerPixel = readLe16 (info + 14);
        compression = readLe32 (info + 16);
        coloursUsed = readLe32 (info + 32);
    }

    const bool topDown = height < 0;
    // Held in 64 bits, so even the lowest 32-bit height, -2147483648, can be negated.
    height = topDown ? -height : height;

    // Checked before the size is used in the stride, the row bounds and the allocation.
    if (! isPictureSizeAllowed (width, height))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    // Bit fields: in the header from version 3 on, else in the masks that follow a 40-byte header.
    BitField red, green, blue, alpha;
    bool useBitFields = false;

    if (compression == compressionBitFields || compression == compressionAlphaBitFields)
    {
        if (bitsPerPixel != 16 && bitsPerPixel != 32)
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        // Byte 54 is right in both cases: the masks either follow a 40-byte header or are the next
        // fields of a longer one.
        const std::size_t masksAt = fileHeaderSize + 40;
        const int maskCount = infoSize >= 56 || compression == compressionAlphaBitFields ? 4 : 3;

        if (masksAt + (std::size_t) maskCount * 4 > size)
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        red = BitField (readLe32 (data + masksAt));
        green = BitField (readLe32 (data + masksAt + 4));
        blue = BitField (readLe32 (data + masksAt + 8));
        // A zero mask makes extract return its fallback, so a picture without an alpha mask comes
        // out opaque.
        alpha = BitField (maskCount == 4 ? readLe32 (data + masksAt + 12) : 0);
        useBitFields = true;
    }
    else if (compression != compressionNone)
    {
        return DecodeResult::failure (PictureReadStatus::notAPicture);
    }
    else if (bitsPerPixel == 16)
    {
        // Plain 16-bit rows are five bits each of red, green and blue.
        red = BitField (0x7c00);
        green = BitField (0x03e0);
        blue = BitField (0x001f);
        useBitFields = true;
    }

    // Fields that were never set have mask 0 and pass, so this matters only for pictures that use
    // masks.
    if (! (red.isUsable() && green.isUsable() && blue.isUsable() && alpha.isUsable()))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24
        && bitsPerPixel != 32)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    // The palette follows the header (and its masks): four bytes an entry (blue, green, red, unused),
    // three in the old OS/2 form.
    std::vector<std::uint8_t> palette;  // red, green, blue per entry
    if (bitsPerPixel <= 8)
    {
        const std::size_t entrySize = coreHeader ? 3 : 4;
        const std::size_t maxEntries = (std::size_t) 1 << bitsPerPixel;
        // A count of 0 stands for the full table, and a larger count than the depth can index is
        // cut to it: at 4 bits, at most 16 entries.
        std::size_t entries = coloursUsed == 0 || coloursUsed > maxEntries ? maxEntries : coloursUsed;
        std::size_t paletteAt = fileHeaderSize + infoSize;
        if (compression == compressionBitFields && infoSize == 40)
            paletteAt += 12;

        if (paletteAt > size)
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        // A palette cut short by the end of the data is accepted with the entries that are there.
        entries = std::min (entries, (size - paletteAt) / entrySize);
        // Sized for the highest index the depth can hold, not for the stored count, so the pixel
        // loop can look up an index unchecked.
        palette.assign (maxEntries * 3, 0);  // indices beyond the stored entries read as black

        for (std::size_t i = 0; i < entries; ++i)
        {
            const std::uint8_t* e = data + paletteAt + i * entrySize;
            palette[i * 3] = e[2];
            palette[i * 3 + 1] = e[1];
            palette[i * 3 + 2] = e[0];
        }
    }

    // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 words, so 32 bytes for 30 of data.
    const std::size_t stride = (((std::size_t) width * (std::size_t) bitsPerPixel + 31) / 32) * 4;
    // The offset is tested first, so the subtraction cannot wrap below zero.
    if (pixelOffset > size || stride * (std::size_t) height > size - pixelOffset)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    DecodeResult result;
    if (! result.raster.allocate ((int) width, (int) height, RasterLayout::argb))
        return DecodeResult::failure (PictureReadStatus::outOfMemory);

    for (std::int64_t y = 0; y < height; ++y)
    {
        // In a bottom-up picture of height 3, output row 0 comes from stored row 2.
        const std::int64_t storedRow = topDown ? y : height - 1 - y;
        const std::uint8_t* in = data + pixelOffset + (std::size_t) storedRow * stride;
        std::uint8_t* out = result.raster.samples.get() + (std::size_t) y * (std::size_t) width * 4;

        for (std::int64_t x = 0; x < width; ++x, out += 4)
        {
            if (bitsPerPixel <= 8)
            {
                const std::size_t bit = (std::size_t) x * (std::size_t) bitsPerPixel;
                // The leftmost pixel sits in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1
                // by 0.
                const unsigned shift = 8u - (unsigned) bitsPerPixel - (unsigned) (bit & 7);
                const unsigned index = (in[bit >> 3] >> shift) & ((1u << bitsPerPixel) - 1u);
                out[0] = 255;
                out[1] = palette[index * 3];
                out[2] = palette[index * 3 + 1];
                out[3] = palette[index * 3 + 2];
            }
            else if (useBitFields)
            {
                const std::uint32_t pixel = bitsPerPixel == 16 ? readLe16 (in + x * 2) : readLe32 (in + x * 4);
                out[0] = alpha.extract (pixel, 255);
                out[1] = red.extract (pixel, 0);
                out[2] = green.extract (pixel, 0);
                out[3] = blue.extract (pixel, 0);
            }
            else
            {
                // 24 bits, or 32 bits whose fourth byte carries nothing.
                const std::uint8_t* p = in + x * (bitsPerPixel / 8);
                out[0] = 255;
                out[1] = p[2];
                out[2] = p[1];
                out[3] = p[0];
            }
        }
    }

    // A version 5 header may carry the picture's own colour profile.
    if (infoSize >= 124 && readLe32 (info + 56) == embeddedProfileTag)
    {
        // The stored offset counts from the info header, so the 14 bytes of the file header are
        // added. The header length tested above keeps both fields readable.
        const std::size_t profileAt = fileHeaderSize + (std::size_t) readLe32 (info + 112);
        const std::size_t profileSize = readLe32 (info + 116);

        if (profileAt <= size && profileSize <= size - profileAt)
            result.raster.iccProfile.replaceAll (data + profileAt, profileSize);
    }

    result.status = PictureReadStatus::decoded;
    return result;
}
