#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class SxPropertySet;

// Shared pieces of the stored forms of the image buffers: the size limits that decide what a stored form
// may hold, sign-extended int16 sizes, and the framework's base-64 text of a memory block decoded without
// trusting its declared length. Any thread.
namespace SxImageStoredForm
{
    /** The compressed form, the picture stream and the raw files keep sides as signed 16-bit values. */
    constexpr int maxInt16Side = 32767;

    /** The raw property-set form writes sides as float text with six significant digits. */
    constexpr int maxFloatTextSide = 999999;

    /** Sizes read from outside bytes are refused above this many pixels (16384 x 16384, 1 GiB of colour
        pixels): far above any photo, low enough that a crafted size cannot ask for an absurd allocation.
    */
    constexpr juce::int64 maxPixels = (juce::int64) 1 << 28;

    /** True when both sides are at least 0 and width * height is at most maxPixels (computed in 64 bits). */
    bool isPlausibleSize (juce::int64 width, juce::int64 height) noexcept;

    /** zlib packs at most about 1032 bytes into one, however uniform the pixels. */
    constexpr juce::int64 maxCompressionRatio = 1032;

    /** True when storedBytes of stored data could hold pixelBytes of pixels, even packed as tightly as zlib
        packs anything (with 64 KiB to spare). A stored form far shorter than that is a damaged or crafted
        one: reading it would only allocate a picture of zeros of whatever size it claims. A negative
        storedBytes means the length is unknown and is not held against the picture.
    */
    bool couldHoldPixels (juce::int64 pixelBytes, juce::int64 storedBytes) noexcept;

    /** Reads a little-endian int16 and sign-extends it; false (value 0) when two bytes cannot be read. */
    bool readInt16 (juce::InputStream& input, int& value);

    /** Reads until numBytes have arrived or the input gives no more; returns the count read. */
    size_t readUpTo (juce::InputStream& input, std::uint8_t* destination, size_t numBytes);

    /** The framework's base-64 text of a memory block ("count." then the 64-character alphabet starting with
        "."), byte for byte as juce::MemoryBlock::toBase64Encoding writes it.
    */
    juce::String encodeBase64 (const void* data, size_t numBytes);

    /** Decodes the text of encodeBase64 as juce::MemoryBlock::fromBase64Encoding does, except that the
        declared count is never trusted for the allocation: the result holds at most as many bytes as the
        characters can carry (bytes past them would be zero anyway). False, with an empty result, when the
        text has no "." or a negative count.
    */
    bool decodeBase64 (const juce::String& text, juce::MemoryBlock& result);

    /** Reads the "_width" and "_height" values of the raw property-set form: truncated toward zero, false
        when either is missing a finite value of at least 0 or the pair is not a plausible size. A missing key
        reads as 0, which is a plausible (empty) size.
    */
    bool readRawFormSize (const SxPropertySet& set, const juce::String& keyPrefix, int& width, int& height);

    /** Writes a buffer's pixels under keyPrefix in the raw form (raw true: "_width", "_height", "_data") or
        the compressed form (raw false: "_data" only). False, writing nothing, when a side is too large for
        the form to keep.
    */
    bool savePixels (SxPropertySet& set, const juce::String& keyPrefix, bool raw,
                     const void* pixels, size_t numBytes, int width, int height);

    /** Decodes the raw form's "_data" text into pixels of numBytes (fewer decoded bytes leave the rest). */
    void readRawFormPixels (const juce::String& text, void* pixels, size_t numBytes);
}
