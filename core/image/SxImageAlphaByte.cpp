/*
 * Holds a mask of one byte per pixel, which starts at zero, is filled by rectangles and can be
 * stored in a property set and read back. The object owns its pixel array, and an empty mask has
 * none. Loading takes either a raw form or a Base64 text of zlib data, and checks the size it
 * finds before it allocates.
 */
#include "core/image/SxImageAlphaByte.h"

#include "core/image/SxImageStoredForm.h"
#include "core/image/SxParallelRows.h"
#include "core/platform/PictureLimits.h"
#include "core/propertyset/SxPropertySet.h"
#include "core/util/SxMinMax.h"

#include <cmath>
#include <cstring>

namespace
{
    int truncateEdge (float value) noexcept
    {
        constexpr float limit = 1.0e9f;

        // NaN is the one value that differs from itself. It becomes 0.
        if (! (value == value))
            return 0;

        // Limited before the cast, since converting a float beyond the int range is undefined.
        return (int) std::trunc (juce::jlimit (-limit, limit, value));
    }
}

SxImageAlphaByte::SxImageAlphaByte (int w, int h)
    : width (maxInt (w, 0)),
      height (maxInt (h, 0))
{
    jassert (w >= 0 && h >= 0);

    // Zeroed in bands: a large mask's pages are first touched on all cores.
    if (getNumBytes() > 0)
    {
        pixels = new std::uint8_t[getNumBytes()];
        fillBytesInBands (pixels, 0, getNumBytes());
    }
}

SxImageAlphaByte::~SxImageAlphaByte()
{
    delete[] pixels;
}

size_t SxImageAlphaByte::getNumBytes() const noexcept
{
    // Widened before multiplying, so a large mask does not overflow int.
    return (size_t) maxInt (width, 0) * (size_t) maxInt (height, 0);
}

void SxImageAlphaByte::fillRect (const SxRect& rect, std::uint8_t value) noexcept
{
    // Callers keep the rectangle inside the mask; the clamp only keeps a stray one from writing past it.
    const auto left = maxInt (truncateEdge (rect.left), 0);
    const auto top = maxInt (truncateEdge (rect.top), 0);
    // right and bottom are inclusive: left 2 and right 5 set four bytes a row.
    const auto right = minInt (truncateEdge (rect.right), width - 1);
    const auto bottom = minInt (truncateEdge (rect.bottom), height - 1);

    if (pixels == nullptr || right < left || bottom < top)
        return;

    for (int y = top; y <= bottom; ++y)
        std::memset (pixels + (size_t) y * (size_t) width + (size_t) left, value, (size_t) (right - left + 1));
}

bool SxImageAlphaByte::saveToPropertySet (SxPropertySet& set, const juce::String& keyPrefix, bool raw) const
{
    return SxImageStoredForm::savePixels (set, keyPrefix, raw, pixels, pixels != nullptr ? getNumBytes() : 0,
                                          width, height);
}

SxImageAlphaByte* SxImageAlphaByte::loadFromPropertySet (const SxPropertySet& set, const juce::String& keyPrefix, bool raw)
{
    const auto text = set.getValue (keyPrefix + "_data");

    if (raw)
    {
        int w = 0, h = 0;

        // The order matters: the bytes are claimed last, so a size that fails an earlier test
        // claims nothing.
        if (! SxImageStoredForm::readRawFormSize (set, keyPrefix, w, h)
             || ! SxImageStoredForm::couldHoldPixels ((juce::int64) w * h, text.getNumBytesAsUTF8())
             || ! claimPixelBytes ((juce::int64) w * h))
            return nullptr;

        // The caller owns the returned mask.
        auto* mask = new SxImageAlphaByte (w, h);

        SxImageStoredForm::readRawFormPixels (text, mask->pixels, mask->getNumBytes());

        return mask;
    }

    if (text.isEmpty())
        return nullptr;

    juce::MemoryBlock compressed;
    SxImageStoredForm::decodeBase64 (text, compressed);

    juce::MemoryInputStream compressedInput (compressed, false);
    juce::GZIPDecompressorInputStream zlib (&compressedInput, false, juce::GZIPDecompressorInputStream::zlibFormat);

    // The flag byte has no meaning for one-byte pixels and is skipped.
    zlib.readByte();

    int w = 0, h = 0;
    SxImageStoredForm::readInt16 (zlib, w);

    // A width of 0 ends the header, so no height is read and h stays 0.
    if (w != 0)
        SxImageStoredForm::readInt16 (zlib, h);

    // Width and height come from the stored data, so they are checked against the compressed size
    // before any allocation.
    if (w < 0 || h < 0 || ! SxImageStoredForm::isPlausibleSize (w, h)
         || ! SxImageStoredForm::couldHoldPixels ((juce::int64) w * h, (juce::int64) compressed.getSize())
         || ! claimPixelBytes ((juce::int64) w * h))
        return nullptr;

    auto* mask = new SxImageAlphaByte (w, h);

    // Never more than width * height bytes, however long the stream.
    if (mask->pixels != nullptr)
        SxImageStoredForm::readUpTo (zlib, mask->pixels, mask->getNumBytes());

    return mask;
}
