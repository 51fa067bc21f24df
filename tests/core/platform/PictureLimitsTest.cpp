#include "core/archive/ContentArchive.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/FormatDecoders.h"
#include "core/platform/PictureLimits.h"
#include "core/platform/PictureReader.h"
#include "core/propertyset/SxPropertySet.h"
#include "tests/core/platform/PictureFixtureWriters.h"
#include "tests/support/ContentArchiveFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
    double secondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }

    /** An 8 x 8 GIF frame on a logical screen of side x side pixels. */
    juce::MemoryBlock makeGifWithScreen (int side)
    {
        auto gif = writeGif (makeGradientPicture (8, 8, false));
        auto* bytes = static_cast<std::uint8_t*> (gif.getData());
        bytes[6] = bytes[8] = (std::uint8_t) (side & 0xff);
        bytes[7] = bytes[9] = (std::uint8_t) (side >> 8);
        return gif;
    }

    /** An opaque GIF of one colour whose frame fills frameSide x frameSide pixels of a square screen. */
    juce::MemoryBlock makeGifFrameOnScreen (int frameSide, int screenSide)
    {
        FixturePicture picture (frameSide, frameSide);
        for (int y = 0; y < frameSide; ++y)
            for (int x = 0; x < frameSide; ++x)
                picture.set (x, y, 200, 40, 10);

        auto gif = writeGif (picture);
        auto* bytes = static_cast<std::uint8_t*> (gif.getData());
        bytes[6] = bytes[8] = (std::uint8_t) (screenSide & 0xff);
        bytes[7] = bytes[9] = (std::uint8_t) (screenSide >> 8);
        return gif;
    }

    PictureReadStatus gifStatus (const juce::MemoryBlock& gif)
    {
        return decodeGif (static_cast<const std::uint8_t*> (gif.getData()), gif.getSize()).status;
    }
}

TEST (PictureLimits, OneReadsPixelBudgetIsSharedByItsNestedReadsAndRefusesTheRest)
{
    EXPECT_TRUE (claimPixelBytes (maxPixelBytesPerRead * 2));  // no read open: only per-picture caps

    {
        const ScopedPixelBudget read;
        EXPECT_TRUE (claimPixelBytes (maxPixelBytesPerRead / 2));

        {
            const ScopedPixelBudget nested;
            EXPECT_TRUE (claimPixelBytes (maxPixelBytesPerRead / 4));
            EXPECT_FALSE (claimPixelBytes (maxPixelBytesPerRead / 2));
            EXPECT_TRUE (nested.wasExceeded());
        }

        EXPECT_FALSE (claimPixelBytes (-1));
        EXPECT_TRUE (claimPixelBytes (maxPixelBytesPerRead / 4));
        EXPECT_FALSE (claimPixelBytes (1));

        // A stored picture asked for once the budget is spent is not rebuilt.
        auto* picture = new SxImageRgbaBytes (4, 4);
        SxPropertySet set;
        picture->saveToPropertySet (set, "p", false);
        picture->release();
        EXPECT_EQ (SxImageRgbaBytes::loadFromPropertySet (set, "p", false), nullptr);
    }

    const ScopedPixelBudget next;
    EXPECT_FALSE (next.wasExceeded());
    EXPECT_TRUE (claimPixelBytes (maxPixelBytesPerRead));
}

TEST (PictureLimits, AGifWhoseCanvasPassesTheBudgetIsRefusedAtOnceInsideARead)
{
    const auto small = makeGifWithScreen (64);
    EXPECT_EQ (decodeGif (static_cast<const std::uint8_t*> (small.getData()), small.getSize()).status,
               PictureReadStatus::decoded);

    // 20000 x 20000 is the per-picture cap: 1.6 GB of canvas from a few dozen bytes. 15000 x 15000 fits the
    // budget alone (900 MB) but not with the picture made from it: refused before the canvas is filled.
    const auto start = std::chrono::steady_clock::now();

    for (const int side : { 15000, 20000 })
    {
        const auto huge = makeGifWithScreen (side);
        const ScopedPixelBudget read;
        const auto result = decodeGif (static_cast<const std::uint8_t*> (huge.getData()), huge.getSize());
        EXPECT_NE (result.status, PictureReadStatus::decoded) << side;
    }

    const auto gif = makeGifWithScreen (15000);

    ContentArchiveFixture fixture (0, 0);
    fixture.addCategory ("Pictures", { { "big.gif", gif } });
    const auto archiveBytes = fixture.build (false);
    const ContentArchive archive ([&archiveBytes] { return std::make_unique<juce::MemoryInputStream> (archiveBytes, false); });

    ASSERT_EQ (archive.getItemCount ("Pictures"), 1);
    EXPECT_FALSE (archive.loadImage ("Pictures", "big").isValid());
    EXPECT_LT (secondsSince (start), 2.0);
}

TEST (PictureLimits, AGifWhoseDataPaintsOnlyASliverOfALargeCanvasIsRefused)
{
    // 1024 x 1024 is the largest canvas that may stay almost empty; past it the frame must paint at least
    // a sixteenth. 6432 x 20198 around 8 x 8 pixels is what fuzzing found: 520 MB touched per read.
    struct Case { int frameSide; int screenSide; bool reads; };
    const Case cases[] = {
        { 8, 64, true },
        { 8, 1024, true },
        { 8, 1025, false },
        { 8, 20000, false },
        { 300, 1200, true },    // exactly a sixteenth
        { 299, 1200, false },
        { 2000, 2000, true },   // a large picture that fills its canvas
    };

    for (const auto& c : cases)
        EXPECT_EQ (gifStatus (makeGifFrameOnScreen (c.frameSide, c.screenSide)) == PictureReadStatus::decoded, c.reads)
            << c.frameSide << " on " << c.screenSide;

    const auto start = std::chrono::steady_clock::now();

    auto sliver = makeGifWithScreen (8);
    auto* bytes = static_cast<std::uint8_t*> (sliver.getData());
    bytes[6] = 0x20; bytes[7] = 0x19; bytes[8] = 0xe6; bytes[9] = 0x4e;
    EXPECT_EQ (gifStatus (sliver), PictureReadStatus::notAPicture) << "6432 x 20198 screen";

    // A frame that claims 16000 x 16000 pixels but whose data ends after 64 of them: the indices are not
    // allocated for the claim, and the canvas is refused.
    auto frameClaim = makeGifWithScreen (16000);
    bytes = static_cast<std::uint8_t*> (frameClaim.getData());
    ASSERT_EQ (bytes[13 + 768], ',');
    bytes[13 + 768 + 5] = bytes[13 + 768 + 7] = (std::uint8_t) (16000 & 0xff);
    bytes[13 + 768 + 6] = bytes[13 + 768 + 8] = (std::uint8_t) (16000 >> 8);
    EXPECT_EQ (gifStatus (frameClaim), PictureReadStatus::notAPicture) << "16000 x 16000 frame";

    EXPECT_LT (secondsSince (start), 1.0);

    // In the archive the item is simply not a picture.
    ContentArchiveFixture fixture (0, 0);
    fixture.addCategory ("Pictures", { { "sliver.gif", sliver } });
    const auto archiveBytes = fixture.build (false);
    const ContentArchive archive ([&archiveBytes] { return std::make_unique<juce::MemoryInputStream> (archiveBytes, false); });
    ASSERT_EQ (archive.getItemCount ("Pictures"), 1);
    EXPECT_FALSE (archive.loadImage ("Pictures", "sliver").isValid());
}

TEST (PictureLimits, AReadsBudgetMayBeSmallerAndHoldsTheJpeg2000DecodersPlanesToIt)
{
    EXPECT_EQ (pixelBytesPerReadLimit(), maxPixelBytesPerRead);

    {
        const ScopedPixelBudget small (1000);
        EXPECT_EQ (pixelBytesPerReadLimit(), 1000);

        {
            const ScopedPixelBudget nested;  // joins the open read, keeping its limit
            EXPECT_EQ (pixelBytesPerReadLimit(), 1000);
            EXPECT_TRUE (claimPixelBytes (600));
        }

        EXPECT_FALSE (claimPixelBytes (401));
        EXPECT_TRUE (claimPixelBytes (400));
    }

    EXPECT_EQ (pixelBytesPerReadLimit(), maxPixelBytesPerRead);

    // 64 x 64 pixels in three components are 48 KiB of decoder planes.
    const auto j2k = writeJpeg2000 (makeGradientPicture (64, 64, false), false, true);
    const auto decode = [&j2k] { return decodeJpeg2000 (static_cast<const std::uint8_t*> (j2k.getData()), j2k.getSize()).status; };

    {
        const ScopedPixelBudget read;
        EXPECT_EQ (decode(), PictureReadStatus::decoded);
    }
    {
        const ScopedPixelBudget read (40 * 1024);
        EXPECT_EQ (decode(), PictureReadStatus::notAPicture);
    }
}

TEST (PictureLimits, AJpeg2000NamingFarMoreTilesThanItsBytesHoldIsRefusedBeforeItsHeaderIsSetUp)
{
    // 24 x 16 pixels in one tile, then stated as 24 x 524304: 32769 tiles of 24 x 16 in a few hundred
    // bytes, for which openjpeg would set up 400 MB of tile parameters; or as 24 x 20080, 1255 tiles.
    struct Case { bool codestream; std::uint8_t height[4]; };
    const Case cases[] = { { true, { 0x00, 0x08, 0x00, 0x10 } }, { false, { 0x00, 0x08, 0x00, 0x10 } },
                           { true, { 0x00, 0x00, 0x4e, 0x70 } } };

    for (const auto& c : cases)
    {
        const bool codestream = c.codestream;
        auto bytes = writeJpeg2000 (makeGradientPicture (24, 16, false), false, codestream);
        auto* b = static_cast<std::uint8_t*> (bytes.getData());
        const std::uint8_t soc[] = { 0xff, 0x4f, 0xff, 0x51 };
        const auto* at = std::search (b, b + bytes.getSize(), soc, soc + 4);
        ASSERT_NE (at, b + bytes.getSize());

        const auto siz = (std::size_t) (at - b);
        EXPECT_EQ (decodeJpeg2000 (b, bytes.getSize()).status, PictureReadStatus::decoded) << codestream;

        std::memcpy (b + siz + 12, c.height, 4);

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ (decodeJpeg2000 (b, bytes.getSize()).status, PictureReadStatus::notAPicture) << codestream;
        EXPECT_LT (secondsSince (start), 0.2) << codestream;
    }

    // A real file of 4096 small tiles holds their data and reads.
    const auto picture = makeGradientPicture (256, 256, false);
    const auto tiled = writeJpeg2000 (picture, false, true, 4);
    EXPECT_EQ (decodeJpeg2000 (static_cast<const std::uint8_t*> (tiled.getData()), tiled.getSize()).status,
               PictureReadStatus::decoded);
}

TEST (PictureLimits, ATiffClaimingThousandsOfSamplesAPixelIsRefusedBeforeReadingRows)
{
    // 4096 x 96 pixels of 5632 samples each, in 178 bytes.
    std::vector<std::uint8_t> tiff { 'I', 'I', 42, 0, 8, 0, 0, 0 };
    const auto add16 = [&tiff] (unsigned v) { tiff.push_back ((std::uint8_t) v); tiff.push_back ((std::uint8_t) (v >> 8)); };
    const auto add32 = [&add16] (unsigned v) { add16 (v & 0xffff); add16 (v >> 16); };
    const unsigned entries[][3] = { { 256, 3, 4096 }, { 257, 3, 96 }, { 258, 3, 8 }, { 259, 3, 1 }, { 262, 3, 2 },
                                    { 273, 4, 8 }, { 277, 3, 5632 }, { 278, 3, 96 }, { 279, 4, 0x7fffffff }, { 284, 3, 1 } };
    add16 (10);

    for (const auto& e : entries)
    {
        add16 (e[0]);
        add16 (e[1]);
        add32 (1);
        add32 (e[2]);
    }

    add32 (0);
    tiff.resize (178, 0);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (decodeTiff (tiff.data(), tiff.size()).status, PictureReadStatus::notAPicture);
    EXPECT_LT (secondsSince (start), 2.0);

    // Four colour samples and alpha still read.
    TiffOptions options;
    const auto cmyk = writeCmykTiff (4, 2, 10, 20, 30, 40);
    EXPECT_EQ (decodeTiff (static_cast<const std::uint8_t*> (cmyk.getData()), cmyk.getSize()).status, PictureReadStatus::decoded);
    const auto rgba = writeTiff (makeGradientPicture (4, 2, true), options);
    EXPECT_EQ (decodeTiff (static_cast<const std::uint8_t*> (rgba.getData()), rgba.getSize()).status, PictureReadStatus::decoded);
}

TEST (PictureLimits, AProfileNamingAnUnlistedColourSpaceIsIgnored)
{
    // A 132-byte profile whose colour space is FE ED FA CE: the picture reads with its plain colours.
    juce::MemoryBlock profile (132, true);
    auto* p = static_cast<std::uint8_t*> (profile.getData());
    p[3] = 132;
    p[8] = 2;
    p[9] = 0x10;
    std::memcpy (p + 12, "mntr\xfe\xed\xfa\xceXYZ ", 12);
    std::memcpy (p + 36, "acsp", 4);

    TiffOptions options;
    options.iccProfile = profile;
    auto picture = makeGradientPicture (3, 2, false);
    const auto tiff = writeTiff (picture, options);

    const auto read = decodePictureData (static_cast<const std::uint8_t*> (tiff.getData()), tiff.getSize());
    ASSERT_TRUE (read.isDecoded());
    EXPECT_EQ (read.pixels[1], picture.rgba[0]);
}

TEST (PictureLimits, APngChunkStatingMoreBytesThanTheFileHoldsIsRefusedBeforeAllocating)
{
    const auto good = writePng (makeGradientPicture (4, 3, true));
    const auto* bytes = static_cast<const std::uint8_t*> (good.getData());
    ASSERT_EQ (decodePng (bytes, good.getSize()).status, PictureReadStatus::decoded);

    // After the signature and the header chunk (8 + 25 bytes): a text chunk stating 1.6 GB.
    juce::MemoryBlock forged (bytes, 33);
    const std::uint8_t chunk[] = { 0x63, 0x64, 0x00, 0x00, 'i', 'T', 'X', 't', 'a', 'b' };
    forged.append (chunk, sizeof (chunk));
    forged.append (bytes + 33, good.getSize() - 33);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (decodePng (static_cast<const std::uint8_t*> (forged.getData()), forged.getSize()).status,
               PictureReadStatus::notAPicture);
    EXPECT_LT (secondsSince (start), 0.5);
}

TEST (PictureLimits, AJpeg2000WhoseSamplesPassTheReadBudgetIsRefusedBeforeDecoding)
{
    auto codestream = writeJpeg2000 (makeGradientPicture (16, 8, false), false, true);
    auto* bytes = static_cast<std::uint8_t*> (codestream.getData());
    ASSERT_EQ (decodeJpeg2000 (bytes, codestream.getSize()).status, PictureReadStatus::decoded);

    // The size marker (FF 51, length, capabilities) states 20000 x 20000 in one 20000 x 16 tile a row:
    // within the picture cap, but three components of it are 4.8 GB of decoder samples.
    const auto putBigEndian = [bytes] (size_t at, std::uint32_t v)
    {
        for (int b = 0; b < 4; ++b)
            bytes[at + (size_t) b] = (std::uint8_t) (v >> (24 - 8 * b));
    };

    ASSERT_TRUE (bytes[2] == 0xff && bytes[3] == 0x51);
    putBigEndian (8, 20000);    // width
    putBigEndian (12, 20000);   // height
    putBigEndian (24, 20000);   // tile width
    putBigEndian (28, 16);      // tile height

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (decodeJpeg2000 (bytes, codestream.getSize()).status, PictureReadStatus::notAPicture);
    EXPECT_LT (secondsSince (start), 0.5);
}

TEST (PictureLimits, AJpegStatingFarMorePixelsThanItsBytesCanCodeIsRefused)
{
    auto jpeg = writeJpeg (makeGradientPicture (16, 8, false));
    auto* bytes = static_cast<std::uint8_t*> (jpeg.getData());
    ASSERT_EQ (decodeJpeg (bytes, jpeg.getSize()).status, PictureReadStatus::decoded);

    // The frame header's height and width (after FF C0, length and precision) become 20000 x 5000.
    for (size_t i = 0; i + 9 < jpeg.getSize(); ++i)
    {
        if (bytes[i] == 0xff && bytes[i + 1] == 0xc0)
        {
            bytes[i + 5] = 0x13; bytes[i + 6] = 0x88;   // 5000
            bytes[i + 7] = 0x4e; bytes[i + 8] = 0x20;   // 20000
            break;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (decodeJpeg (bytes, jpeg.getSize()).status, PictureReadStatus::notAPicture);
    EXPECT_LT (secondsSince (start), 0.5);
}
