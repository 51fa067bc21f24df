/*
 * Turns a Photoshop document's merged picture into an interleaved 8-bit raster. decodePsd walks
 * the bytes front to back with one Reader: the header, three length-prefixed sections, the
 * compression code, then the samples one channel after another. On the way readProfile picks the
 * ICC profile out of the second section, and unpackBits expands compressed rows. The Reader's u16
 * and u32 do not check bounds, so has must cover their bytes first. Data that runs out gives
 * notAPicture, not a partial picture.
 */
#include "core/platform/FormatDecoders.h"

#include "core/platform/PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Photoshop documents, read from their merged composite: 8- or 16-bit greyscale or RGB, raw or PackBits,
// with a channel past the colour ones taken as alpha. Layers are not read.

namespace
{
    struct Reader
    {
        const std::uint8_t* data;
        std::size_t size;
        std::size_t at = 0;

        // Taking the smaller of size and at keeps the subtraction from wrapping once the cursor
        // has passed the end, which padding in readProfile can cause. With size 10 and at 12 the
        // difference is 0, and the second test makes even has (0) false.
        bool has (std::size_t n) const noexcept     { return n <= size - std::min (size, at) && at <= size; }

        std::uint32_t u32() noexcept
        {
            const auto* p = data + at;
            at += 4;
            // Big-endian, first byte highest. The casts come before the shifts because a byte of
            // 128 or more, promoted to int, would overflow when shifted by 24.
            return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | p[3];
        }

        std::uint16_t u16() noexcept
        {
            const auto* p = data + at;
            at += 2;
            return (std::uint16_t) ((p[0] << 8) | p[1]);
        }
    };

    constexpr int modeGreyscale = 1;
    constexpr int modeRgb = 3;
    constexpr std::uint16_t iccProfileResource = 1039;

    // The embedded profile from the image resources, if any.
    void readProfile (const std::uint8_t* resources, std::size_t length, juce::MemoryBlock& profile)
    {
        Reader r { resources, length };

        // Seven bytes cover the signature, the id and the name's length byte, which are read
        // before the next check. A different signature ends the search without an error, and the
        // picture then has no profile.
        while (r.has (4 + 2 + 1) && std::memcmp (r.data + r.at, "8BIM", 4) == 0)
        {
            r.at += 4;
            const auto id = r.u16();
            const std::size_t nameLength = r.data[r.at];
            // An empty name takes 2 bytes, one of 3 letters takes 4 and one of 4 letters takes 6.
            // The step may pass the end of the resources; the check below catches that.
            r.at += (nameLength + 2) & ~(std::size_t) 1;  // length byte and name, padded to even

            if (! r.has (4))
                return;

            const std::size_t dataLength = r.u32();
            if (! r.has (dataLength))
                return;

            if (id == iccProfileResource)
            {
                profile.replaceAll (r.data + r.at, dataLength);
                return;
            }

            // Data is padded to even as well, so 5 bytes advance the cursor by 6.
            r.at += (dataLength + 1) & ~(std::size_t) 1;
        }
    }

    // Expands one PackBits row; false when the data runs out or does not fill the row exactly.
    bool unpackBits (const std::uint8_t* in, std::size_t inLength, std::uint8_t* out, std::size_t outLength) noexcept
    {
        std::size_t i = 0, o = 0;

        while (i < inLength && o < outLength)
        {
            // The control byte is signed. From 0 up it announces n + 1 literal bytes, so 2 copies
            // three; from -1 to -127 it repeats the next byte 1 - n times, so -2 writes it three
            // times; -128 does nothing.
            const auto n = (std::int8_t) in[i++];

            if (n >= 0)
            {
                const std::size_t count = (std::size_t) n + 1;
                // i and o never exceed their lengths, so comparing with what remains cannot wrap
                // as adding to them might.
                if (count > inLength - i || count > outLength - o)
                    return false;
                std::memcpy (out + o, in + i, count);
                i += count;
                o += count;
            }
            else if (n != -128)
            {
                const std::size_t count = (std::size_t) (1 - n);
                if (i >= inLength || count > outLength - o)
                    return false;
                std::memset (out + o, in[i++], count);
                o += count;
            }
        }

        // Input left over once the row is full is ignored; a row that falls short is a failure.
        return o == outLength;
    }
}

DecodeResult decodePsd (const std::uint8_t* data, std::size_t size)
{
    Reader r { data, size };

    // The fixed header is 26 bytes, so this one check covers all the header reads below.
    if (! r.has (26) || std::memcmp (data, "8BPS", 4) != 0)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    r.at = 4;
    const auto version = r.u16();
    // Skips the six reserved bytes between the version and the channel count.
    r.at += 6;
    const int channels = r.u16();
    const std::uint32_t height = r.u32();
    const std::uint32_t width = r.u32();
    const int depth = r.u16();
    const int mode = r.u16();

    if (version != 1 || (depth != 8 && depth != 16) || (mode != modeGreyscale && mode != modeRgb)
        || ! isPictureSizeAllowed (width, height))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    const int colourChannels = mode == modeRgb ? 3 : 1;
    if (channels < colourChannels || channels > 56)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    const bool hasAlpha = channels > colourChannels;
    // Only the first extra channel is used: an RGB document with 5 channels yields 4, and the
    // fifth is never read.
    const int wantedChannels = colourChannels + (hasAlpha ? 1 : 0);

    DecodeResult result;

    // Colour mode data (empty for these modes), image resources, layer and mask information.
    for (int section = 0; section < 3; ++section)
    {
        if (! r.has (4))
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        const std::size_t length = r.u32();
        if (! r.has (length))
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        if (section == 1)
            readProfile (data + r.at, length, result.raster.iccProfile);

        // readProfile works on a Reader of its own, so this cursor moves by the stated length
        // however far the search went.
        r.at += length;
    }

    if (! r.has (2))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    const int compression = r.u16();
    if (compression != 0 && compression != 1)
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    const std::size_t bytesPerSample = (std::size_t) depth / 8;
    const std::size_t rowBytes = (std::size_t) width * bytesPerSample;

    RasterLayout layout = RasterLayout::grey;
    if (mode == modeRgb)  layout = hasAlpha ? RasterLayout::rgba : RasterLayout::rgb;
    else                  layout = hasAlpha ? RasterLayout::greyAlpha : RasterLayout::grey;

    if (! result.raster.allocate ((int) width, (int) height, layout))
        return DecodeResult::failure (PictureReadStatus::outOfMemory);

    // Row byte counts of every row of every channel come first in the PackBits form.
    std::vector<std::uint16_t> rowLengths;
    if (compression == 1)
    {
        // The table covers the unwanted channels too, so it must be read whole to reach the
        // samples. Its size is checked against the file before the vector grows.
        const std::size_t rows = (std::size_t) channels * height;
        if (! r.has (rows * 2))
            return DecodeResult::failure (PictureReadStatus::notAPicture);

        rowLengths.resize (rows);
        for (auto& length : rowLengths)
            length = r.u16();
    }

    std::vector<std::uint8_t> row (rowBytes);
    std::uint8_t* const samples = result.raster.samples.get();

    // Channels are stored as whole planes, colour first, so stopping after the wanted ones leaves
    // the rest unread at the end.
    for (int channel = 0; channel < wantedChannels; ++channel)
    {
        for (std::uint32_t y = 0; y < height; ++y)
        {
            const std::uint8_t* stored = nullptr;

            if (compression == 0)
            {
                if (! r.has (rowBytes))
                    return DecodeResult::failure (PictureReadStatus::notAPicture);
                stored = data + r.at;
                r.at += rowBytes;
            }
            else
            {
                // The table runs through all rows of one channel before the next: with a height of
                // 100, row 5 of channel 1 is entry 105.
                const std::size_t length = rowLengths[(std::size_t) channel * height + y];
                if (! r.has (length) || ! unpackBits (data + r.at, length, row.data(), rowBytes))
                    return DecodeResult::failure (PictureReadStatus::notAPicture);
                stored = row.data();
                r.at += length;
            }

            // Finds the channel's place in the row's first pixel; the loop then steps over the
            // other channels. With width 10 and 4 channels, row 2 of channel 1 starts at 81.
            std::uint8_t* out = samples + ((std::size_t) y * width) * (std::size_t) wantedChannels + (std::size_t) channel;

            // 16-bit samples are stored high byte first and reduced to 8 bits by roundSample16, so
            // the raster has one byte per sample at either depth.
            for (std::uint32_t x = 0; x < width; ++x, out += wantedChannels)
                *out = depth == 8 ? stored[x] : roundSample16 ((unsigned) (stored[x * 2] << 8) | stored[x * 2 + 1]);
        }
    }

    // Reached only when every wanted row has been filled; each earlier exit returns a failure and
    // drops the raster.
    result.status = PictureReadStatus::decoded;
    return result;
}
