#include "core/image/SxImageStoredForm.h"

#include "core/propertyset/SxPropertySet.h"

#include <cmath>
#include <cstring>

namespace SxImageStoredForm
{

bool isPlausibleSize (juce::int64 width, juce::int64 height) noexcept
{
    if (width < 0 || height < 0 || width > maxPixels || height > maxPixels)
        return false;

    return width * height <= maxPixels;
}

bool couldHoldPixels (juce::int64 pixelBytes, juce::int64 storedBytes) noexcept
{
    if (storedBytes < 0)
        return true;

    constexpr juce::int64 spare = 65536;
    return pixelBytes <= spare || (pixelBytes - spare) / maxCompressionRatio <= storedBytes;
}

bool readInt16 (juce::InputStream& input, int& value)
{
    std::uint8_t bytes[2] = {};

    if (input.read (bytes, 2) != 2)
    {
        value = 0;
        return false;
    }

    value = (int) (std::int16_t) (std::uint16_t) (bytes[0] | (bytes[1] << 8));
    return true;
}

size_t readUpTo (juce::InputStream& input, std::uint8_t* destination, size_t numBytes)
{
    size_t total = 0;

    while (total < numBytes)
    {
        const auto chunk = (int) juce::jmin ((size_t) (1 << 30), numBytes - total);
        const auto got = input.read (destination + total, chunk);

        if (got <= 0)
            break;

        total += (size_t) got;
    }

    return total;
}

namespace
{
    // The framework's alphabet: the 6-bit values are stored least significant bit first.
    const char encodingTable[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

    // Indexed by character - 43 ('+'); characters outside '+'..'z' are skipped when decoding.
    const std::uint8_t decodingTable[] =
    {
        63, 0, 0, 0, 0, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 0, 0, 0, 0, 0, 0, 0,
        1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
        0, 0, 0, 0, 0, 0, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52
    };

    constexpr int decodingTableSize = (int) sizeof (decodingTable);
}

juce::String encodeBase64 (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    const auto numChars = ((numBytes << 3) + 5) / 6;

    juce::MemoryOutputStream out (numChars + 24);
    out << juce::String ((juce::uint64) numBytes) << ".";

    // A little-endian bit stream cut into 6-bit values.
    std::uint32_t bits = 0;
    int numBits = 0;

    for (size_t i = 0; i < numBytes; ++i)
    {
        bits |= (std::uint32_t) bytes[i] << numBits;
        numBits += 8;

        while (numBits >= 6)
        {
            out.writeByte (encodingTable[bits & 63u]);
            bits >>= 6;
            numBits -= 6;
        }
    }

    if (numBits > 0)
        out.writeByte (encodingTable[bits & 63u]);

    return out.toString();
}

bool decodeBase64 (const juce::String& text, juce::MemoryBlock& result)
{
    result.reset();

    // Walked as bytes: every character that matters is ASCII, and the bytes of any other character lie
    // outside the table, so a text holding damaged UTF-8 cannot make the walk step past its end.
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + text.getNumBytesAsUTF8();
    const auto* dot = static_cast<const char*> (std::memchr (begin, '.', (size_t) (end - begin)));

    if (dot == nullptr)
        return false;

    // The count as the framework reads it: leading whitespace, an optional minus sign, digits.
    auto* p = begin;

    while (p < dot && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;

    const bool negative = p < dot && *p == '-';

    if (negative)
        ++p;

    juce::uint64 declared = 0;

    for (; p < dot && *p >= '0' && *p <= '9'; ++p)
    {
        declared = declared * 10 + (juce::uint64) (*p - '0');

        if (declared > ((juce::uint64) 1 << 40))
            break;  // far beyond anything the characters could carry; the clamp below decides
    }

    if (negative && declared != 0)
        return false;

    const auto maxCarried = ((size_t) (end - begin) * 6 + 7) / 8;
    const auto size = (size_t) juce::jmin ((juce::uint64) maxCarried, declared);

    result.setSize (size, true);
    auto* out = static_cast<std::uint8_t*> (result.getData());
    size_t written = 0;

    // Every character inside the table's range adds 6 bits (least significant first), even those the table
    // maps to 0; every other character is skipped. Bits past the declared count are dropped.
    std::uint32_t bits = 0;
    int numBits = 0;

    for (auto* c = dot + 1; c < end; ++c)
    {
        const auto index = (int) (std::uint8_t) *c - 43;

        if (index < 0 || index >= decodingTableSize)
            continue;

        bits |= (std::uint32_t) decodingTable[index] << numBits;
        numBits += 6;

        if (numBits >= 8)
        {
            if (written < size)
                out[written++] = (std::uint8_t) (bits & 0xffu);

            bits >>= 8;
            numBits -= 8;
        }
    }

    if (numBits > 0 && written < size)
        out[written] = (std::uint8_t) (bits & 0xffu);

    return true;
}

bool readRawFormSize (const SxPropertySet& set, const juce::String& keyPrefix, int& width, int& height)
{
    width = 0;
    height = 0;

    const auto w = set.getDoubleValue (keyPrefix + "_width", 0.0);
    const auto h = set.getDoubleValue (keyPrefix + "_height", 0.0);

    if (! std::isfinite (w) || ! std::isfinite (h))
        return false;

    const auto tw = std::trunc (w);
    const auto th = std::trunc (h);

    // Checked as doubles first: converting an out-of-range double to an integer is undefined.
    if (tw < 0.0 || th < 0.0 || tw > (double) maxPixels || th > (double) maxPixels)
        return false;

    if (! isPlausibleSize ((juce::int64) tw, (juce::int64) th))
        return false;

    width = (int) tw;
    height = (int) th;
    return true;
}

bool savePixels (SxPropertySet& set, const juce::String& keyPrefix, bool raw,
                 const void* pixels, size_t numBytes, int width, int height)
{
    if (pixels == nullptr)
        numBytes = 0;

    if (raw)
    {
        // The sides travel as six-digit float text; a wider side would come back as a different number.
        if (width > maxFloatTextSide || height > maxFloatTextSide)
            return false;

        set.setFloat (keyPrefix + "_width", (float) width);
        set.setFloat (keyPrefix + "_height", (float) height);
        set.setString (keyPrefix + "_data", encodeBase64 (pixels, numBytes));
        return true;
    }

    // The int16 sizes of the compressed form would cut a larger side and corrupt the picture.
    if (width > maxInt16Side || height > maxInt16Side)
        return false;

    juce::MemoryOutputStream compressed;

    {
        juce::GZIPCompressorOutputStream zlib (compressed, 9);
        zlib.writeByte (0);
        zlib.writeShort ((short) width);
        zlib.writeShort ((short) height);

        if (numBytes > 0)
            zlib.write (pixels, numBytes);

        zlib.flush();
    }

    set.setString (keyPrefix + "_data", encodeBase64 (compressed.getData(), compressed.getDataSize()));
    return true;
}

void readRawFormPixels (const juce::String& text, void* pixels, size_t numBytes)
{
    if (pixels == nullptr)
        return;

    juce::MemoryBlock decoded;
    decodeBase64 (text, decoded);

    if (decoded.getSize() > 0)
        std::memcpy (pixels, decoded.getData(), juce::jmin (decoded.getSize(), numBytes));
}

} // namespace SxImageStoredForm
