// The program's JPEG, PNG and GIF formats: resolution, chroma and markers in what they write, and the
// format lookup that decodes every picture from outside.
#include "tests/core/platform/PictureFixtureWriters.h"
#include "tests/core/platform/WrittenPictureReaders.h"

#include "core/platform/ImageFormatLookup.h"
#include "core/platform/ImageResolutionProperties.h"
#include "core/platform/SxJPEGImageFormat.h"
#include "core/platform/SxPNGImageFormat.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    // Red grows with x and green with y, while blue stays at 90. The division is by the size
    // itself, so the last column stops short of 255: at width 16, x = 15 gives 239. The colours
    // are opaque in ARGB images too.
    juce::Image makePhoto (int width, int height, juce::Image::PixelFormat format = juce::Image::RGB)
    {
        juce::Image image (format, width, height, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 255 / width), (juce::uint8) (y * 255 / height), (juce::uint8) 90));
        return image;
    }

    // A failed write is reported without stopping, and what was written so far is still returned
    // for the caller to check.
    juce::MemoryBlock writeWith (juce::ImageFileFormat& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    // The resolution properties of a test case; a missing value is left unset.
    void setResolution (juce::Image& image, const juce::var& resX, const juce::var& resY)
    {
        if (! resX.isVoid())  image.getProperties()->set (ImageResolutionProperties::resX, resX);
        if (! resY.isVoid())  image.getProperties()->set (ImageResolutionProperties::resY, resY);
    }

    void addMarker (juce::Image& image, int code, const juce::MemoryBlock& payload)
    {
        // Markers are numbered from 0 and the count is raised after each. The first call sets
        // Marker0, MarkerData0 and a count of 1, the second Marker1, MarkerData1 and 2, so several
        // markers may share one code.
        auto* properties = image.getProperties();
        const int index = properties->getWithDefault ("markerCount", 0);
        properties->set ("Marker" + juce::String (index), code);
        properties->set ("MarkerData" + juce::String (index), payload);
        properties->set ("markerCount", index + 1);
    }

    const juce::var unset;
}

TEST (SxPNGImageFormat, WritesThePhysChunkFromTheResolutionProperties)
{
    // Expected values are dots per inch divided by 0.0254 and rounded: 300 gives 11811, 150 gives
    // 5905.5 and so 5906, 96 gives 3780. One unusable value drops both axes to 72 dpi, which is
    // 2835, even when the other is a valid 300.
    struct Case { const char* what; juce::var resX, resY; std::uint32_t perMetreX, perMetreY; };
    const Case cases[] = {
        { "no properties",    unset, unset,   2835, 2835 },
        { "300 x 300",        300,   300,     11811, 11811 },
        { "resX -1",          -1,    300,     2835, 2835 },
        { "resY 0",           300,   0,       2835, 2835 },
        { "150 x 600",        150,   600,     5906, 23622 },
        { "as text",          "96",  "96",    3780, 3780 },
    };

    for (const auto& c : cases)
    {
        for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        {
            auto image = makePhoto (8, 6, format);
            setResolution (image, c.resX, c.resY);

            SxPNGImageFormat png;
            const auto chunks = readPngChunks (writeWith (png, image));
            ASSERT_TRUE (chunks.valid) << c.what;
            EXPECT_TRUE (chunks.hasPhys) << c.what;
            EXPECT_EQ (chunks.physUnit, 1) << c.what;
            EXPECT_EQ (chunks.physX, c.perMetreX) << c.what;
            EXPECT_EQ (chunks.physY, c.perMetreY) << c.what;
            EXPECT_EQ (chunks.colourType, format == juce::Image::RGB ? 2 : 6) << c.what;
        }
    }
}

TEST (SxPNGImageFormat, RoundTripsThroughTheLookupWithStraightAlphaInTheFile)
{
    // The image starts cleared, so each pixel not set below is fully transparent.
    juce::Image image (juce::Image::ARGB, 4, 3, true);
    image.setPixelAt (0, 0, juce::Colour ((juce::uint8) 200, 100, 50, (juce::uint8) 255));
    image.setPixelAt (1, 0, juce::Colour ((juce::uint8) 200, 100, 50, (juce::uint8) 128));

    SxPNGImageFormat png;
    const auto bytes = writeWith (png, image);
    const auto back = loadImageFromMemory (bytes.getData(), bytes.getSize());

    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getPixelAt (0, 0), image.getPixelAt (0, 0));
    EXPECT_EQ (back.getPixelAt (2, 2).getAlpha(), 0);
    // JUCE keeps ARGB pixels premultiplied: at alpha 128 a red of 200 is held as about 100. Going
    // to straight alpha and back can therefore shift a colour by a step or so, while alpha itself
    // must return exactly.
    EXPECT_NEAR (back.getPixelAt (1, 0).getRed(), image.getPixelAt (1, 0).getRed(), 2);
    EXPECT_EQ (back.getPixelAt (1, 0).getAlpha(), 128);
}

TEST (SxJPEGImageFormat, WritesTheDensityFromTheResolutionProperties)
{
    // The density field of a JFIF header has 16 bits, so 70000 cannot be stored. As with PNG, one
    // bad value sends both axes to 72, here in spite of a valid resY of 300. Fractions are
    // rounded: 299.6 becomes 300 and 149.4 becomes 149.
    struct Case { const char* what; juce::var resX, resY; int densityX, densityY; };
    const Case cases[] = {
        { "no properties",   unset,   unset,   72, 72 },
        { "resX 0",          0,       unset,   72, 72 },
        { "300 x 300",       300,     300,     300, 300 },
        { "rounded",         299.6,   149.4,   300, 149 },
        { "beyond 65535",    70000,   300,     72, 72 },
        { "negative",        -300,    -300,    72, 72 },
    };

    for (const auto& c : cases)
    {
        auto image = makePhoto (16, 16);
        setResolution (image, c.resX, c.resY);

        SxJPEGImageFormat jpeg;
        const auto header = readJpegHeader (writeWith (jpeg, image));
        ASSERT_TRUE (header.valid) << c.what;
        EXPECT_TRUE (header.sawJfif) << c.what;
        EXPECT_EQ (header.densityUnit, 1) << c.what;
        EXPECT_EQ (header.densityX, c.densityX) << c.what;
        EXPECT_EQ (header.densityY, c.densityY) << c.what;
    }
}

TEST (SxJPEGImageFormat, WritesExtraMarkersButNoSecondJfifHeader)
{
    // The lengths are given because the payloads hold a zero byte, where a plain C string would
    // end: four letters, the zero and two more bytes make 7.
    const juce::MemoryBlock jfif ("JFIF\0\x01\x02", 7);
    const juce::MemoryBlock adobe ("Adobe\0\x64", 7);

    auto asApp0 = makePhoto (16, 16);
    // Neither of the two markers under code 224 (APP0) may reach the file, not even the one whose
    // payload is not JFIF.
    addMarker (asApp0, 224, jfif);
    addMarker (asApp0, 224, adobe);

    SxJPEGImageFormat jpeg;
    const auto app0Header = readJpegHeader (writeWith (jpeg, asApp0));
    EXPECT_EQ (app0Header.app0Count, 1);  // the library's own JFIF header only
    EXPECT_TRUE (app0Header.app1Payloads.empty());

    auto asApp1 = makePhoto (16, 16);
    // The same JFIF bytes under 225 (APP1) are kept, so it is the code and not the payload that
    // decides.
    addMarker (asApp1, 225, jfif);
    const auto app1Header = readJpegHeader (writeWith (jpeg, asApp1));
    EXPECT_EQ (app1Header.app0Count, 1);
    ASSERT_EQ (app1Header.app1Payloads.size(), (std::size_t) 1);
    EXPECT_EQ (app1Header.app1Payloads[0], jfif);
}

TEST (SxJPEGImageFormat, RefusesMarkersThatWouldBreakTheFile)
{
    SxJPEGImageFormat jpeg;
    juce::MemoryOutputStream out;

    auto endOfImage = makePhoto (8, 8);
    // 0xd9 is the end-of-image code: a reader would take the picture to be over there.
    addMarker (endOfImage, 0xd9, juce::MemoryBlock ("x", 1));
    EXPECT_FALSE (jpeg.writeImageToStream (endOfImage, out));

    auto tooLong = makePhoto (8, 8);
    // A marker segment stores its length in 16 bits and counts those two bytes as well, so a
    // payload can hold at most 65533 bytes.
    addMarker (tooLong, 226, juce::MemoryBlock (70000, true));
    EXPECT_FALSE (jpeg.writeImageToStream (tooLong, out));
}

TEST (SxJPEGImageFormat, FullChromaTurnsOffChromaSubsampling)
{
    SxJPEGImageFormat jpeg;

    const auto subsampled = readJpegHeader (writeWith (jpeg, makePhoto (16, 16)));
    // Luma sampled 2 x 2 against chroma 1 x 1 means one chroma sample for four pixels; 1 x 1 for
    // luma means full chroma.
    EXPECT_EQ (subsampled.lumaSamplingX, 2);
    EXPECT_EQ (subsampled.lumaSamplingY, 2);

    auto image = makePhoto (16, 16);
    image.getProperties()->set (ImageResolutionProperties::fullChroma, true);
    const auto full = readJpegHeader (writeWith (jpeg, image));
    EXPECT_EQ (full.lumaSamplingX, 1);
    EXPECT_EQ (full.lumaSamplingY, 1);
}

TEST (SxJPEGImageFormat, ANegativeQualityWritesWhat085Writes)
{
    const auto image = makePhoto (40, 30);

    SxJPEGImageFormat byDefault;
    SxJPEGImageFormat negative;
    // Below zero means the default quality, which the comparisons pin to 0.85 byte for byte.
    negative.setQuality (-1.0f);
    SxJPEGImageFormat explicitQuality;
    explicitQuality.setQuality (0.85f);
    SxJPEGImageFormat low;
    low.setQuality (0.2f);

    const auto expected = writeWith (explicitQuality, image);
    EXPECT_EQ (writeWith (byDefault, image), expected);
    EXPECT_EQ (writeWith (negative, image), expected);
    EXPECT_EQ (writeWith (negative, image), expected);  // nothing was stored by the first write
    // Without this check the test would also pass for a writer that ignores its quality.
    EXPECT_LT (writeWith (low, image).getSize(), expected.getSize());
}

TEST (SxJPEGImageFormat, ColourOfTransparentPixelsIsWrittenUnpremultiplied)
{
    // The pixels need no clearing here because clear() sets them all. Red 240 at alpha 100 is held
    // premultiplied as about 94; the file must carry 240 again. JPEG has no alpha, so the picture
    // comes back opaque.
    juce::Image image (juce::Image::ARGB, 16, 16, false);
    image.clear (image.getBounds(), juce::Colour ((juce::uint8) 240, 40, 40, (juce::uint8) 100));

    SxJPEGImageFormat jpeg;
    const auto bytes = writeWith (jpeg, image);
    const auto back = loadImageFromMemory (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (back.isValid());
    EXPECT_NEAR (back.getPixelAt (8, 8).getRed(), 240, 6);
    EXPECT_EQ (back.getPixelAt (8, 8).getAlpha(), 255);
}

//==============================================================================
TEST (ImageFormatLookup, FindsEachFormatByItsFirstBytesInOrder)
{
    const auto picture = makeQuadrantPicture (8, 8);

    struct Case { const char* format; juce::MemoryBlock bytes; };
    const Case cases[] = {
        { "PNG",  writePng (picture) },
        { "JPEG", writeJpeg (picture) },
        { "GIF",  writeGif (picture) },
    };

    for (const auto& c : cases)
    {
        // The stream reads the case's own memory without a copy, so the bytes must outlive it.
        juce::MemoryInputStream in (c.bytes, false);
        auto* format = findImageFormatForStream (in);
        ASSERT_NE (format, nullptr) << c.format;
        EXPECT_EQ (format->getFormatName(), c.format);
        // The lookup has to leave the stream at its start, so that a decoder can read the
        // signature again.
        EXPECT_EQ (in.getPosition(), 0) << c.format;

        const auto image = loadImageFromMemory (c.bytes.getData(), c.bytes.getSize());
        ASSERT_TRUE (image.isValid()) << c.format;
        EXPECT_EQ (image.getWidth(), 8);
        EXPECT_NEAR (image.getPixelAt (1, 1).getRed(), 255, 3) << c.format;  // the red quadrant
    }

    // Formats outside the list (TIFF) and plain junk find nothing.
    const auto tiff = writeTiff (picture);
    juce::MemoryInputStream tiffIn (tiff, false);
    EXPECT_EQ (findImageFormatForStream (tiffIn), nullptr);
    EXPECT_FALSE (loadImageFromMemory ("hello", 5).isValid());
    EXPECT_FALSE (loadImageFromMemory (nullptr, 0).isValid());
}

TEST (ImageFormatLookup, LoadsFilesAndGivesNullForMissingOnes)
{
    ScratchFolder folder;
    const auto file = folder.getFile ("photo.png");
    writeBytes (file, writePng (makeQuadrantPicture (6, 4)));

    const auto image = loadImageFromFile (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 6);
    EXPECT_EQ (image.getHeight(), 4);

    EXPECT_FALSE (loadImageFromFile (folder.getFile ("missing.png")).isValid());
    // A folder exists on disk but holds no picture data; it gives the null image just as a missing
    // file does.
    EXPECT_FALSE (loadImageFromFile (folder.getFolder()).isValid());
}

TEST (ImageFormatLookup, DamagedPicturesGiveTheNullImageAndNeverCrash)
{
    const auto picture = makeGradientPicture (24, 24, true);
    // The GIF is made from the quadrant picture because writeGif throws on more than 256 colours,
    // which the gradient would exceed.
    const juce::MemoryBlock originals[] = { writePng (picture), writeJpeg (picture), writeGif (makeQuadrantPicture (24, 24)) };
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    std::mt19937 random (2029);

    for (const auto& original : originals)
    {
        // Cut short just past the signature: the reader must give up cleanly.
        EXPECT_FALSE (loadImageFromMemory (original.getData(), 12).isValid());

        for (int round = 0; round < 150; ++round)
        {
            auto bytes = original;
            auto* data = static_cast<std::uint8_t*> (bytes.getData());
            // The limit is drawn again on each pass, and from 1 to 8 bytes are changed. The first
            // 8 bytes stay whole, so the damage lies behind the start of the signature and reaches
            // the decoders.
            for (int i = 0; i < 1 + (int) (random() % 8); ++i)
                data[8 + random() % (bytes.getSize() - 8)] = (std::uint8_t) random();

            if (round % 2 == 0)
                bytes.setSize (8 + random() % (bytes.getSize() - 8));

            const auto image = loadImageFromMemory (bytes.getData(), bytes.getSize());
            // Some damaged files still decode, and that is allowed. The test is mainly that the
            // call returns at all.
            if (image.isValid())
            {
                EXPECT_GE (image.getWidth(), 1);
            }
        }
    }
}
