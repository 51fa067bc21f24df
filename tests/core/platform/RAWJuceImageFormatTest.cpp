// The raw JRA picture format: its layout, round trips, and what damaged files give.
#include "core/platform/ImageFormatLookup.h"
#include "core/platform/RAWJuceImageFormat.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    // Premultiplied pixels of every kind: opaque, half transparent, fully transparent.
    juce::Image makeArgbImage (int width, int height)
    {
        // Cleared first, though the loops set every pixel. setPixelAt premultiplies the colour by
        // its alpha, which is 0 at (0, 0) and 37 at (1, 0). The casts wrap on larger pictures: at
        // x = 7, red is 280 - 256 = 24.
        juce::Image image (juce::Image::ARGB, width, height, true);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 40), (juce::uint8) (y * 50), (juce::uint8) (x + y),
                                                      (juce::uint8) ((x * 37 + y * 91) % 256)));
        return image;
    }

    juce::Image makeRgbImage (int width, int height)
    {
        // Left uncleared because the loops set every pixel. Row padding is not set here, and
        // sameMemoryPixels leaves it out of the comparison.
        juce::Image image (juce::Image::RGB, width, height, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 60), (juce::uint8) (y * 70), (juce::uint8) (200 - x)));
        return image;
    }

    juce::MemoryBlock writeJra (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, so it only
        // compiles in a function returning void.
        EXPECT_TRUE (RAWJuceImageFormat().writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    juce::Image readJra (const juce::MemoryBlock& bytes)
    {
        // The false makes the stream refer to the caller's bytes instead of copying them. They
        // only have to last until decodeImage returns, so passing the temporary from writeJra
        // directly is fine.
        juce::MemoryInputStream in (bytes, false);
        return RAWJuceImageFormat().decodeImage (in);
    }

    juce::MemoryBlock makeHeader (std::int32_t width, std::int32_t height, std::int32_t flag, const char* magic = "JRA")
    {
        // Builds the 15 header bytes by hand, 3 of magic and three little-endian 32-bit integers,
        // independently of the writer under test. The flag is 1 for ARGB and 0 for RGB; the magic
        // must supply at least 3 characters.
        juce::MemoryOutputStream out;
        out.write (magic, 3);
        out.writeInt (width);
        out.writeInt (height);
        out.writeInt (flag);
        return out.getMemoryBlock();
    }

    ::testing::AssertionResult sameMemoryPixels (const juce::Image& a, const juce::Image& b)
    {
        // The row loop below takes its bounds from the first picture alone, so unequal sizes or
        // pixel formats have to be turned away before it, or it could read beyond the second
        // picture's rows.
        if (a.getFormat() != b.getFormat() || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return ::testing::AssertionFailure() << "format or size differ";

        // Rows are compared one at a time through getLinePointer because the two pictures may have
        // different line strides. Only width times pixelStride bytes count, which excludes
        // padding.
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < da.height; ++y)
            if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (std::size_t) (da.width * da.pixelStride)) != 0)
                return ::testing::AssertionFailure() << "row " << y << " differs";

        return ::testing::AssertionSuccess();
    }

    // A stream that cannot tell its length, as a decompressing stream cannot.
    class RawUnknownLengthStream : public juce::InputStream
    {
    public:
        // The inner stream does not copy the block, so the block must outlive this object.
        explicit RawUnknownLengthStream (const juce::MemoryBlock& b) : inner (b, false) {}
        // In JUCE, -1 means that the length is unknown. A decoder therefore cannot compare the
        // size a header claims with the bytes available before it reads them.
        juce::int64 getTotalLength() override            { return -1; }
        bool isExhausted() override                      { return inner.isExhausted(); }
        int read (void* dest, int n) override            { return inner.read (dest, n); }
        juce::int64 getPosition() override               { return inner.getPosition(); }
        bool setPosition (juce::int64 p) override        { return inner.setPosition (p); }
    private:
        juce::MemoryInputStream inner;
    };
}

TEST (RAWJuceImageFormat, WritesTheHeaderThenStrideTimesHeightBytes)
{
    const auto argb = writeJra (makeArgbImage (5, 3));
    // ASSERT stops the test on a wrong size, because the next check copies 15 bytes out of the
    // block. For 5 x 3 ARGB the total is 15 + 60 = 75.
    ASSERT_EQ (argb.getSize(), (std::size_t) (15 + 5 * 4 * 3));
    EXPECT_EQ (juce::MemoryBlock (argb.getData(), 15), makeHeader (5, 3, 1));

    // RGB rows are padded to a multiple of 4 bytes: 5 x 3 = 15 -> 16.
    const auto rgb = writeJra (makeRgbImage (5, 3));
    ASSERT_EQ (rgb.getSize(), (std::size_t) (15 + 16 * 3));
    EXPECT_EQ (juce::MemoryBlock (rgb.getData(), 15), makeHeader (5, 3, 0));
    EXPECT_EQ (RAWJuceImageFormat::getRowStride (5, false), (std::size_t) 16);
}

TEST (RAWJuceImageFormat, RoundTripsKeepEveryByteAndTheFormat)
{
    // The widths cover padded and unpadded rows: 7 RGB pixels take 21 bytes and are padded to 24,
    // while 4 take 12 and need no padding. ARGB rows are multiples of 4 already.
    for (const auto& image : { makeArgbImage (7, 5), makeRgbImage (7, 5), makeRgbImage (4, 2), makeArgbImage (1, 1) })
    {
        const auto back = readJra (writeJra (image));
        ASSERT_TRUE (back.isValid());
        EXPECT_TRUE (sameMemoryPixels (image, back));
    }
}

TEST (RAWJuceImageFormat, ASingleChannelImageIsWrittenAsTheArgbItStandsFor)
{
    // A single channel image holds alpha only, and clearing it makes every pixel but (1, 1)
    // transparent. The picture comes back as ARGB, so the test checks alpha values instead of
    // using sameMemoryPixels, which would fail on the format.
    juce::Image mask (juce::Image::SingleChannel, 3, 2, true);
    mask.setPixelAt (1, 1, juce::Colours::white.withAlpha ((juce::uint8) 128));

    const auto back = readJra (writeJra (mask));
    ASSERT_EQ (back.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (back.getPixelAt (1, 1).getAlpha(), 128);
    EXPECT_EQ (back.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (RAWJuceImageFormat, NamesItsFormatAndExtension)
{
    RAWJuceImageFormat format;
    EXPECT_EQ (format.getFormatName(), "JRA");
    EXPECT_TRUE (format.usesFileExtension (juce::File ("/tmp/a.JRA")));
    EXPECT_FALSE (format.usesFileExtension (juce::File ("/tmp/a.jpg")));
}

TEST (RAWJuceImageFormat, TheLookupFindsAJraStreamAfterTheOtherFormatsDecline)
{
    const auto bytes = writeJra (makeArgbImage (6, 4));
    juce::MemoryInputStream in (bytes, false);
    in.setPosition (0);

    auto* format = findImageFormatForStream (in);
    ASSERT_NE (format, nullptr);
    EXPECT_EQ (format->getFormatName(), "JRA");
    // The lookup has to leave the stream where it found it, so that the format it returns can
    // decode from the first header byte.
    EXPECT_EQ (in.getPosition(), 0);

    EXPECT_TRUE (sameMemoryPixels (loadImageFromMemory (bytes.getData(), bytes.getSize()), makeArgbImage (6, 4)));
}

TEST (RAWJuceImageFormat, DamagedHeadersAndShortRowsGiveTheNullImage)
{
    // Zero-filled pixel data; its content does not matter here, only its length.
    const auto rows = [] (std::size_t n) { return juce::MemoryBlock (n, true); };

    struct Case { const char* what; juce::MemoryBlock header; std::size_t rowBytes; };
    // A 2 x 2 ARGB picture needs 2 * 4 * 2 = 16 row bytes, so the 2 x 2 cases with 16 fail on the
    // header alone. The 100000 x 100000 case claims 40,000,000,000 bytes, more than a 32-bit size
    // can hold. In the RGB case 3 pixels take 9 bytes, padded to 12, so two rows need 24 and 23 is
    // one short.
    const Case cases[] = {
        { "bad magic",            makeHeader (2, 2, 1, "JPG"),          16 },
        { "width 0",              makeHeader (0, 2, 1),                 16 },
        { "negative width",       makeHeader (-2, 2, 1),                16 },
        { "negative height",      makeHeader (2, -5, 1),                16 },
        { "100000 x 100000",      makeHeader (100000, 100000, 1),       16 },
        { "flag 2",               makeHeader (2, 2, 2),                 16 },
        { "flag -1",              makeHeader (2, 2, -1),                16 },
        { "rows one byte short",  makeHeader (2, 2, 1),                 15 },
        { "RGB padding missing",  makeHeader (3, 2, 0),                 23 },
        { "header only",          makeHeader (2, 2, 1),                 0 },
    };

    for (const auto& c : cases)
    {
        auto bytes = c.header;
        bytes.append (rows (c.rowBytes).getData(), c.rowBytes);
        EXPECT_FALSE (readJra (bytes).isValid()) << c.what;
    }

    // Exactly enough bytes decode.
    auto complete = makeHeader (3, 2, 0);
    // The counterpart to the RGB case above: the same header with one more byte must decode, which
    // shows that the failure came from the length.
    complete.append (rows (24).getData(), 24);
    EXPECT_TRUE (readJra (complete).isValid());

    // Only 14 bytes: the header itself is cut short.
    EXPECT_FALSE (readJra (juce::MemoryBlock (makeHeader (2, 2, 1).getData(), 14)).isValid());
}

TEST (RAWJuceImageFormat, AStreamOfUnknownLengthIsReadOnlyAsFarAsItsBytesGo)
{
    // The header claims 60000 * 4 * 6000 = 1,440,000,000 row bytes, a positive 32-bit value, but
    // only 1000 follow. With the length unknown, the shortage shows only while reading.
    auto claimsHuge = makeHeader (60000, 6000, 1);
    claimsHuge.append (juce::MemoryBlock (1000, true).getData(), 1000);

    RawUnknownLengthStream in (claimsHuge);
    EXPECT_FALSE (RAWJuceImageFormat().decodeImage (in).isValid());

    // A complete picture must still decode without a known length, so -1 must not be taken for an
    // empty or short stream.
    const auto good = writeJra (makeRgbImage (9, 4));
    RawUnknownLengthStream goodIn (good);
    EXPECT_TRUE (sameMemoryPixels (RAWJuceImageFormat().decodeImage (goodIn), makeRgbImage (9, 4)));
}

TEST (RAWJuceImageFormat, RandomDamageNeverCrashes)
{
    const auto original = writeJra (makeArgbImage (16, 16));
    // The fixed seed gives the same damage on each run, so a failure can be repeated. Adding or
    // reordering calls to random() changes all the damage that follows.
    std::mt19937 random (29);

    for (int round = 0; round < 400; ++round)
    {
        auto bytes = original;
        auto* data = static_cast<std::uint8_t*> (bytes.getData());

        // Damage the header more often than the rows: that is where sizes come from.
        const int changes = 1 + (int) (random() % 4);
        for (int i = 0; i < changes; ++i)
        {
            // Half of the picks are limited to the 15 header bytes; the other half range over the
            // whole file of 15 + 16 * 4 * 16 = 1039 bytes.
            const auto at = random() % 2 == 0 ? random() % 15 : random() % bytes.getSize();
            data[at] = (std::uint8_t) random();
        }

        // Every third round also cuts the file to between 0 and 1038 bytes. This comes after the
        // writes because setSize may move the memory that data points to.
        if (round % 3 == 0)
            bytes.setSize (random() % bytes.getSize());

        const auto image = loadImageFromMemory (bytes.getData(), bytes.getSize());
        // Either outcome is accepted, since damage to row bytes alone still leaves a decodable
        // picture. What does decode must have a real size.
        if (image.isValid())
        {
            EXPECT_GE (image.getWidth(), 1);
            EXPECT_GE (image.getHeight(), 1);
        }
    }
}
