#include "core/platform/FormatDecoders.h"

#include "core/platform/PictureLimits.h"

#include <algorithm>
#include <cstring>
#include <vector>

// GIF87a and GIF89a, first frame only, placed on the logical screen (uncovered pixels transparent), with the
// transparent index of its graphic control block. A frame whose compressed data breaks off keeps what was
// decoded; the rest stays transparent, as long as the data paints enough of a large canvas
// (isCanvasCoveredEnough).

namespace
{
    struct ByteReader
    {
        const std::uint8_t* data;
        std::size_t size;
        std::size_t at = 0;

        bool has (std::size_t n) const noexcept     { return at <= size && n <= size - at; }
        std::uint8_t byte() noexcept                { return data[at++]; }
        int le16() noexcept                         { const int v = data[at] | (data[at + 1] << 8); at += 2; return v; }

        // Skips a chain of sub-blocks up to and including its empty terminator; false when the data ends first.
        bool skipSubBlocks() noexcept
        {
            while (has (1))
            {
                const std::size_t n = byte();
                if (n == 0)
                    return true;
                if (! has (n))
                    return false;
                at += n;
            }
            return false;
        }
    };

    // Reads the variable-width codes of the compressed data, spread over sub-blocks.
    class CodeReader
    {
    public:
        explicit CodeReader (ByteReader& r) noexcept : reader (r) {}

        // The next code of width bits, or -1 when the data ends.
        int next (int width) noexcept
        {
            while (bitCount < width)
            {
                if (blockLeft == 0)
                {
                    if (finished || ! reader.has (1))
                        return -1;
                    blockLeft = reader.byte();
                    if (blockLeft == 0)
                    {
                        finished = true;
                        return -1;
                    }
                }

                if (! reader.has (1))
                    return -1;

                bits |= (std::uint32_t) reader.byte() << bitCount;
                bitCount += 8;
                --blockLeft;
            }

            const int code = (int) (bits & ((1u << width) - 1u));
            bits >>= width;
            bitCount -= width;
            return code;
        }

    private:
        ByteReader& reader;
        std::uint32_t bits = 0;
        int bitCount = 0;
        std::size_t blockLeft = 0;
        bool finished = false;
    };

    constexpr int maxCodes = 4096;

    // Decodes up to pixelCount colour indices into out, which grows as they come (a frame may claim far more
    // pixels than its data holds); returns how many were produced.
    std::size_t decompress (ByteReader& reader, int minimumCodeSize, std::vector<std::uint8_t>& out, std::size_t pixelCount)
    {
        const int clearCode = 1 << minimumCodeSize;
        const int endCode = clearCode + 1;

        std::vector<std::uint16_t> prefix (maxCodes);
        std::vector<std::uint8_t> suffix (maxCodes), stack (maxCodes + 1);

        for (int i = 0; i < clearCode; ++i)
            suffix[(std::size_t) i] = (std::uint8_t) i;

        CodeReader codes (reader);
        int width = minimumCodeSize + 1;
        int nextCode = endCode + 1;
        int previous = -1;
        std::uint8_t firstOfPrevious = 0;
        std::size_t produced = 0;

        const auto emit = [&out, &produced, pixelCount] (std::uint8_t index)
        {
            if (produced == out.size())
                out.resize (std::min (pixelCount, std::max<std::size_t> (out.size() * 2, 65536)));
            out[produced++] = index;
        };

        while (produced < pixelCount)
        {
            const int code = codes.next (width);
            if (code < 0 || code == endCode)
                break;

            if (code == clearCode)
            {
                width = minimumCodeSize + 1;
                nextCode = endCode + 1;
                previous = -1;
                continue;
            }

            if (previous < 0)
            {
                if (code >= clearCode)
                    break;  // the first code after a clear must be a plain index
                emit ((std::uint8_t) code);
                previous = code;
                firstOfPrevious = (std::uint8_t) code;
                continue;
            }

            if (code > nextCode)
                break;  // refers to a string that does not exist yet: damaged data

            // Unwind the string of code (or, for the code about to be defined, the previous string plus its
            // own first byte) onto the stack, last byte first.
            std::size_t depth = 0;
            int walk = code;

            if (code == nextCode)
            {
                stack[depth++] = firstOfPrevious;
                walk = previous;
            }

            while (walk >= clearCode && depth < stack.size())
            {
                stack[depth++] = suffix[(std::size_t) walk];
                walk = prefix[(std::size_t) walk];
            }

            if (depth >= stack.size())
                break;

            stack[depth++] = (std::uint8_t) walk;
            const std::uint8_t first = (std::uint8_t) walk;

            while (depth > 0 && produced < pixelCount)
                emit (stack[--depth]);

            if (nextCode < maxCodes)
            {
                prefix[(std::size_t) nextCode] = (std::uint16_t) previous;
                suffix[(std::size_t) nextCode] = first;
                ++nextCode;

                if (nextCode == (1 << width) && width < 12)
                    ++width;
            }

            previous = code;
            firstOfPrevious = first;
        }

        return produced;
    }

    // The stored row of output row i of an interlaced frame.
    int interlacedRow (int i, int height) noexcept
    {
        const int pass1 = (height + 7) / 8, pass2 = (height + 3) / 8, pass3 = (height + 1) / 4;
        if (i < pass1)  return i * 8;
        i -= pass1;
        if (i < pass2)  return 4 + i * 8;
        i -= pass2;
        if (i < pass3)  return 2 + i * 4;
        i -= pass3;
        return 1 + i * 2;
    }
}

DecodeResult decodeGif (const std::uint8_t* data, std::size_t size)
{
    ByteReader r { data, size };

    if (! r.has (13) || (std::memcmp (data, "GIF87a", 6) != 0 && std::memcmp (data, "GIF89a", 6) != 0))
        return DecodeResult::failure (PictureReadStatus::notAPicture);

    r.at = 6;
    const int screenWidth = r.le16();
    const int screenHeight = r.le16();
    const std::uint8_t screenFlags = r.byte();
    r.at += 2;  // background index, aspect ratio

    std::vector<std::uint8_t> globalTable;
    if ((screenFlags & 0x80) != 0)
    {
        const std::size_t bytes = 3u * (2u << (screenFlags & 7));
        if (! r.has (bytes))
            return DecodeResult::failure (PictureReadStatus::notAPicture);
        globalTable.assign (data + r.at, data + r.at + bytes);
        r.at += bytes;
    }

    int transparentIndex = -1;

    while (r.has (1))
    {
        const std::uint8_t marker = r.byte();

        if (marker == ';')
            break;

        if (marker == '!')
        {
            if (! r.has (1))
                break;
            const std::uint8_t label = r.byte();

            if (label == 0xf9 && r.has (6) && data[r.at] == 4)
            {
                if ((data[r.at + 1] & 1) != 0)
                    transparentIndex = data[r.at + 4];
            }

            if (! r.skipSubBlocks())
                break;
            continue;
        }

        if (marker != ',' || ! r.has (9))
            break;

        const int left = r.le16(), top = r.le16(), width = r.le16(), height = r.le16();
        const std::uint8_t flags = r.byte();

        std::vector<std::uint8_t> table = globalTable;
        if ((flags & 0x80) != 0)
        {
            const std::size_t bytes = 3u * (2u << (flags & 7));
            if (! r.has (bytes))
                break;
            table.assign (data + r.at, data + r.at + bytes);
            r.at += bytes;
        }

        const int canvasWidth = screenWidth > 0 ? screenWidth : left + width;
        const int canvasHeight = screenHeight > 0 ? screenHeight : top + height;

        if (table.empty() || ! isPictureSizeAllowed (width, height) || ! isPictureSizeAllowed (canvasWidth, canvasHeight)
            || ! r.has (1))
            break;

        const int minimumCodeSize = r.byte();
        if (minimumCodeSize < 2 || minimumCodeSize > 8)
            break;

        std::vector<std::uint8_t> indices;
        DecodeResult result;
        std::size_t decoded = 0;

        try
        {
            decoded = decompress (r, minimumCodeSize, indices, (std::size_t) width * (std::size_t) height);
        }
        catch (const std::bad_alloc&)
        {
            return DecodeResult::failure (PictureReadStatus::outOfMemory);
        }

        if (decoded == 0)
            break;

        // A large canvas (or frame) of which the data paints only a sliver is a few bytes asking for a
        // screenful of transparent memory: refused.
        if (! isCanvasCoveredEnough ((std::int64_t) canvasWidth * canvasHeight, (std::int64_t) decoded))
            break;

        if (! result.raster.allocate (canvasWidth, canvasHeight, RasterLayout::argb))
            return DecodeResult::failure (PictureReadStatus::outOfMemory);

        std::uint8_t* const canvas = result.raster.samples.get();
        std::memset (canvas, 0, (std::size_t) canvasWidth * (std::size_t) canvasHeight * 4);

        const std::size_t entries = table.size() / 3;
        const bool interlaced = (flags & 0x40) != 0;

        for (std::size_t i = 0; i < decoded; ++i)
        {
            const int row = (int) (i / (std::size_t) width);
            const int x = left + (int) (i % (std::size_t) width);
            const int y = top + (interlaced ? interlacedRow (row, height) : row);

            if (x >= canvasWidth || y >= canvasHeight)
                continue;

            const unsigned index = indices[i];
            if ((int) index == transparentIndex)
                continue;

            std::uint8_t* p = canvas + ((std::size_t) y * (std::size_t) canvasWidth + (std::size_t) x) * 4;
            p[0] = 255;
            if (index < entries)
                std::memcpy (p + 1, table.data() + index * 3, 3);
        }

        result.status = PictureReadStatus::decoded;
        return result;
    }

    return DecodeResult::failure (PictureReadStatus::notAPicture);
}
