// Writers of test pictures, made with the same libraries the reader uses (and by hand for GIF, BMP and PSD),
// so that no binary fixture needs to be kept. Test thread.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

//==============================================================================
/** A picture as the writers take it: width x height pixels of straight red, green, blue, alpha. */
struct FixturePicture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    FixturePicture() = default;
    FixturePicture (int w, int h) : width (w), height (h), rgba ((std::size_t) w * (std::size_t) h * 4, 0) {}

    std::uint8_t* at (int x, int y)                 { return rgba.data() + ((std::size_t) y * (std::size_t) width + (std::size_t) x) * 4; }
    const std::uint8_t* at (int x, int y) const     { return rgba.data() + ((std::size_t) y * (std::size_t) width + (std::size_t) x) * 4; }

    void set (int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
    {
        auto* p = at (x, y);
        p[0] = r; p[1] = g; p[2] = b; p[3] = a;
    }
};

/** A picture of four flat quadrants (red, green, blue, white), opaque; flat areas survive lossy writers. */
FixturePicture makeQuadrantPicture (int width, int height);

/** Smooth gradients in every channel; alpha too when withAlpha. */
FixturePicture makeGradientPicture (int width, int height, bool withAlpha);

//==============================================================================
struct JpegOptions
{
    int quality = 95;
    bool greyscale = false;
    bool writeJfif = true;
    int densityUnit = 0;      // 0 none, 1 per inch, 2 per centimetre
    int xDensity = 1, yDensity = 1;
    juce::MemoryBlock iccProfile;
};

juce::MemoryBlock writeJpeg (const FixturePicture& picture, const JpegOptions& options = {});

/** A CMYK JPEG of width x height pixels of the one ink colour, stored inverted as Adobe's writers do
    (libjpeg writes the Adobe marker that says so).
*/
juce::MemoryBlock writeCmykJpeg (int width, int height, std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k);

//==============================================================================
struct PngOptions
{
    bool alpha = true;
    bool greyscale = false;
    bool sixteenBit = false;
    bool interlaced = false;
    std::uint32_t pixelsPerMetreX = 0, pixelsPerMetreY = 0;  // pHYs when not 0
    juce::MemoryBlock iccProfile;
};

/** 16-bit samples are the 8-bit ones times 257, unless sixteenBitSamples gives them (RGBA order, 4 per pixel). */
juce::MemoryBlock writePng (const FixturePicture& picture, const PngOptions& options = {},
                            const std::vector<std::uint16_t>* sixteenBitSamples = nullptr);

//==============================================================================
struct TiffOptions
{
    enum class Alpha { none, associated, unassociated };
    Alpha alpha = Alpha::none;
    bool greyscale = false;
    bool sixteenBit = false;
    bool tiled = false;
    bool separatePlanes = false;
    int compression = 1;  // COMPRESSION_NONE; 5 LZW, 8 deflate
    int unusedSamples = 0;   // samples of unspecified meaning after colour and alpha
    float xResolution = 0.0f, yResolution = 0.0f;
    int resolutionUnit = 2;  // 2 inch, 3 centimetre
    int orientation = 0;     // written when not 0
    juce::MemoryBlock iccProfile;
};

/** With associated alpha the colour is written premultiplied (rounded), as such writers do. */
juce::MemoryBlock writeTiff (const FixturePicture& picture, const TiffOptions& options = {});

/** A CMYK TIFF of one ink colour (not inverted: 0 means no ink). */
juce::MemoryBlock writeCmykTiff (int width, int height, std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k);

/** One CIE L*a*b* colour as an 8-bit TIFF stores it: lightness 0-255 for L* 0-100, a* and b* signed. */
struct LabSample
{
    std::uint8_t lightness = 0;
    std::int8_t a = 0, b = 0;
};

/** An 8-bit CIE L*a*b* TIFF (read through libtiff's own RGBA reader): top half one colour, bottom half another. */
juce::MemoryBlock writeLabTiff (int width, int height, const LabSample& top, const LabSample& bottom);

//==============================================================================
/** A lossless JPEG 2000 file (JP2 box form, or the bare codestream when codestream is set), in tiles of
    tileSide x tileSide pixels when tileSide is above 0, else in one tile.
*/
juce::MemoryBlock writeJpeg2000 (const FixturePicture& picture, bool withAlpha, bool codestream = false, int tileSide = 0);

/** A GIF of the picture's colours (at most 256 distinct; fully transparent pixels become the transparent
    index when any exist).
*/
juce::MemoryBlock writeGif (const FixturePicture& picture, bool interlaced = false);

//==============================================================================
struct BmpOptions
{
    int bitsPerPixel = 24;       // 1, 4, 8 (palette), 16, 24, 32
    bool topDown = false;
    bool bitFields = false;      // 16: 5-6-5 masks; 32: masks with alpha
    int headerSize = 40;         // 12 (OS/2), 40, 56, 108, 124
};

/** Palette forms take the picture's distinct colours (at most 2^bits of them). */
juce::MemoryBlock writeBmp (const FixturePicture& picture, const BmpOptions& options = {});

//==============================================================================
struct PsdOptions
{
    bool greyscale = false;
    bool alpha = false;
    bool sixteenBit = false;
    bool packBits = false;
    juce::MemoryBlock iccProfile;
};

juce::MemoryBlock writePsd (const FixturePicture& picture, const PsdOptions& options = {});

//==============================================================================
/** An RGB profile with the Rec. 2020 primaries, D65 white and gamma 2.2 (made with lcms2). */
juce::MemoryBlock makeWideGamutProfile();

/** lcms2's own sRGB profile. */
juce::MemoryBlock makeSrgbProfile();

/** The red, green, blue that lcms2 gives for (r, g, b) in the profile converted to sRGB. */
void convertWithLittleCms (const juce::MemoryBlock& profile, const std::uint8_t in[3], std::uint8_t out[3]);

/** Writes the EXIF orientation into an existing picture file with exiv2. */
void writeExifOrientation (const juce::File& file, int orientation);

/** A small linear DNG (16-bit RGB, libtiff) of the picture, with the TIFF orientation when not 0. */
void writeLinearDng (const juce::File& file, const FixturePicture& picture, int orientation = 0);

/** Writes bytes to file (replacing it). */
void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes);
