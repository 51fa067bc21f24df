#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// One encoder per picture format, each in its own file, all fed 8-bit straight colour row by row. Each
// answers false when the library fails or the output cannot be written; none throws, exits or writes to
// the console. Re-entrant: every call owns its library objects. Any thread.

/** The memory order of the samples of one pixel in the rows an encoder is given. */
enum class EncoderSampleOrder
{
    rgb,   // red, green, blue
    rgba,  // red, green, blue, alpha
    argb   // alpha, red, green, blue (the program's buffers)
};

constexpr int getEncoderChannels (EncoderSampleOrder order) noexcept
{
    return order == EncoderSampleOrder::rgb ? 3 : 4;
}

/** Where an encoder takes its pixels from. getRow answers row y (0 is the top) as width pixels in order,
    either pointing into the picture itself or filling scratch (width x 4 bytes, owned by the encoder) and
    answering it. Rows are asked for top to bottom, each once.
*/
struct EncoderRows
{
    int width = 0;
    int height = 0;
    EncoderSampleOrder order = EncoderSampleOrder::argb;
    std::function<const std::uint8_t* (int y, std::uint8_t* scratch)> getRow;

    /** True when getRow may be asked for any row, in any order, from several threads at once (each call
        with a scratch of its own): rows that point into a finished picture. Encoders that can work in
        strips then use every core.
    */
    bool rowsFromAnyThread = false;

    bool isValid() const noexcept       { return width > 0 && height > 0 && getRow != nullptr; }
};

//==============================================================================
struct JpegMarker
{
    int code = 0;               // 224 to 239 (APP0 to APP15) or 254 (COM)
    juce::MemoryBlock payload;  // at most 65533 bytes
};

struct JpegSettings
{
    int quality = 85;                       // the library's quality scale, 1 to 100
    int densityX = 72, densityY = 72;       // dots per inch, 1 to 65535
    bool fullChroma = false;                // true: no chroma subsampling (4:4:4)
    std::vector<JpegMarker> markers;        // written after the JFIF header, before the first scan line
};

/** The library quality for a quality from 0 to 1: round (q x 100) clamped to 1 to 100; a negative quality
    (the default) means 0.85.
*/
int getJpegLibraryQuality (float quality) noexcept;

/** A baseline JPEG through libjpeg-turbo: colour only (alpha is ignored), the library's accurate integer
    DCT, a JFIF header with the density in dots per inch. A marker code outside APP0-APP15 and COM, or a
    payload too long for one marker, fails the write.

    Small pictures, and rows that must be read in order, are coded in one pass with optimised Huffman
    tables. A large picture whose rows can be read from any thread is coded in strips of whole block rows on
    all cores, each strip an interval between restart markers, with the standard Huffman tables: one file,
    one set of headers, decoding to the same pixels as the one-pass coding. The strips' height depends on
    the picture only, so the bytes are the same on one core or many.
*/
bool encodeJpeg (const EncoderRows& rows, const JpegSettings& settings, juce::OutputStream& out);

//==============================================================================
struct PngSettings
{
    std::uint32_t pixelsPerMetreX = 2835, pixelsPerMetreY = 2835;  // pHYs, unit metre
    juce::MemoryBlock exif;  // camera data in its TIFF form, written as an eXIf chunk when not empty
};

/** An 8-bit PNG through libpng: RGB for rgb rows, else RGB with alpha; significant bits 8, no interlacing,
    and a pHYs chunk.
*/
bool encodePng (const EncoderRows& rows, const PngSettings& settings, juce::OutputStream& out);

//==============================================================================
/** An 8-bit RGBA TIFF through libtiff: LZW with horizontal differencing, the alpha as an unassociated extra
    sample (the colour is straight), X/YResolution in dots per inch, orientation top-left. rgb rows are given
    an opaque alpha. libtiff seeks while it writes, so the file is built in memory (appended to out).
*/
bool encodeTiff (const EncoderRows& rows, double dpiX, double dpiY, juce::MemoryBlock& out);

//==============================================================================
struct Jpeg2000Settings
{
    bool lossless = true;           // reversible 5/3 wavelet, no rate limit
    float compressionRatio = 10.0f; // irreversible 9/7, one quality layer at this ratio (when not lossless)
};

/** A JPEG 2000 file in its JP2 box form through openjpeg: sRGB with the alpha as a fourth component flagged
    as opacity (rgb rows give three components). openjpeg seeks while it writes, so the file is built in
    memory (appended to out).
*/
bool encodeJpeg2000 (const EncoderRows& rows, const Jpeg2000Settings& settings, juce::MemoryBlock& out);
