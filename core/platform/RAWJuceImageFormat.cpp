/*
 * Reads and writes pictures as raw pixel rows behind a 15-byte header. Decoding checks the header,
 * then the length the stream reports, then collects the rows in a block and copies them into a new
 * image. Writing sends the header first and then each row through one padded buffer. Both
 * directions take the row length from getRowStride, so a change there alters the file layout for
 * reader and writer alike.
 */
#include "core/platform/RAWJuceImageFormat.h"

#include "core/platform/PictureLimits.h"

#include <cstring>
#include <vector>

namespace
{
    constexpr char magic[] = { 'J', 'R', 'A' };
    // Three magic bytes and three 4-byte integers: 3 + 3 x 4 = 15, with no padding between them.
    constexpr int headerSize = 15;

    int getBytesPerPixel (bool hasAlpha) noexcept
    {
        return hasAlpha ? 4 : 3;
    }

    // Reads count bytes into a block that grows only as the data arrives, for streams that cannot say how
    // long they are: a header claiming a huge picture costs nothing until the bytes are really there.
    bool readExactly (juce::InputStream& input, juce::MemoryBlock& block, std::uint64_t count)
    {
        constexpr std::uint64_t chunk = 1 << 20;

        while (block.getSize() < count)
        {
            const auto start = block.getSize();
            // The last piece may be shorter: a count of 2,500,000 is read as 1,048,576, 1,048,576
            // and 402,848 bytes.
            const auto wanted = (int) std::min<std::uint64_t> (chunk, count - start);
            block.setSize (start + (std::size_t) wanted, false);

            if (input.read (static_cast<char*> (block.getData()) + start, wanted) != wanted)
                return false;
        }

        return true;
    }

    // The rows of the file (stride apart) into the image, width pixels of the image's size each.
    void copyRowsIntoImage (const std::uint8_t* rows, std::size_t stride, juce::Image& image)
    {
        const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::writeOnly);
        const auto rowBytes = (std::size_t) bitmap.width * (std::size_t) bitmap.pixelStride;

        // The source advances by the padded stride but only rowBytes are copied, so the padding
        // never reaches the image.
        for (int y = 0; y < bitmap.height; ++y)
            std::memcpy (bitmap.getLinePointer (y), rows + (std::size_t) y * stride, rowBytes);
    }
}

juce::String RAWJuceImageFormat::getFormatName()
{
    return "JRA";
}

bool RAWJuceImageFormat::usesFileExtension (const juce::File& file)
{
    return file.hasFileExtension ("jra");
}

bool RAWJuceImageFormat::canUnderstand (juce::InputStream& input)
{
    // This consumes three bytes, and decodeImage expects the magic at its own starting position,
    // so the stream must be rewound between the two calls.
    char header[3];
    return input.read (header, 3) == 3 && std::memcmp (header, magic, 3) == 0;
}

std::size_t RAWJuceImageFormat::getRowStride (int width, bool hasAlpha) noexcept
{
    const auto bytes = (std::size_t) std::max (0, width) * (std::size_t) getBytesPerPixel (hasAlpha);
    // Rounds up to a multiple of 4: an RGB row of 5 pixels has 15 bytes, and (15 + 3) with its low
    // two bits cleared gives 16.
    return (bytes + 3) & ~(std::size_t) 3;
}

juce::Image RAWJuceImageFormat::decodeImage (juce::InputStream& input)
{
    std::uint8_t header[headerSize];
    if (input.read (header, headerSize) != headerSize || std::memcmp (header, magic, 3) != 0)
        return {};

    const auto width = (std::int32_t) juce::ByteOrder::littleEndianInt (header + 3);
    const auto height = (std::int32_t) juce::ByteOrder::littleEndianInt (header + 7);
    const auto flag = (std::int32_t) juce::ByteOrder::littleEndianInt (header + 11);

    if (! isPictureSizeAllowed (width, height) || (flag != 0 && flag != 1))
        return {};

    const bool hasAlpha = flag == 1;
    const auto stride = getRowStride (width, hasAlpha);
    const auto needed = (std::uint64_t) stride * (std::uint64_t) height;

    // A negative value means that the stream cannot tell its length; a shortfall then shows up in
    // readExactly instead.
    const auto remaining = input.getNumBytesRemaining();
    if (remaining >= 0 && (std::uint64_t) remaining < needed)
        return {};

    try
    {
        juce::MemoryBlock rows;
        if (! readExactly (input, rows, needed))
            return {};

        // The pixels are left uncleared because the copy below overwrites every row.
        juce::Image image (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
        copyRowsIntoImage (static_cast<const std::uint8_t*> (rows.getData()), stride, image);
        return image;
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }
}

bool RAWJuceImageFormat::writeImageToStream (const juce::Image& source, juce::OutputStream& output)
{
    if (! source.isValid())
        return false;

    // A single-channel image has no layout of its own in the file; it goes in as the ARGB it stands for.
    const auto image = source.getFormat() == juce::Image::SingleChannel ? source.convertedToFormat (juce::Image::ARGB)
                                                                         : source;
    const bool hasAlpha = image.getFormat() != juce::Image::RGB;
    const int bytesPerPixel = getBytesPerPixel (hasAlpha);

    if (! output.write (magic, 3)
         || ! output.writeInt (image.getWidth())
         || ! output.writeInt (image.getHeight())
         || ! output.writeInt (hasAlpha ? 1 : 0))
        return false;

    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    // One buffer serves all rows: each copy covers only the pixel bytes, so the zeros behind them
    // survive from row to row.
    std::vector<std::uint8_t> row (getRowStride (bitmap.width, hasAlpha), 0);  // the padding stays zero

    for (int y = 0; y < bitmap.height; ++y)
    {
        const auto* line = bitmap.getLinePointer (y);

        // Pixels in memory may lie further apart than in the file: with a pixelStride of 4 and
        // 3-byte RGB, the source steps by 4 and the row by 3.
        if (bitmap.pixelStride == bytesPerPixel)
            std::memcpy (row.data(), line, (std::size_t) bitmap.width * (std::size_t) bytesPerPixel);
        else
            for (int x = 0; x < bitmap.width; ++x)
                std::memcpy (row.data() + x * bytesPerPixel, line + x * bitmap.pixelStride, (std::size_t) bytesPerPixel);

        // A failure here leaves the header and the earlier rows in the output.
        if (! output.write (row.data(), row.size()))
            return false;
    }

    return true;
}
