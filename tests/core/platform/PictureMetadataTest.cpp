// Orientation, resolution and camera data of read pictures.
#include "tests/core/platform/PictureTestHelpers.h"

#include "core/platform/PictureReader.h"

#include <gtest/gtest.h>

#include "core/platform/Exiv2.h"

namespace
{
    // The upright picture: 3 x 2 cells of 16 pixels, each cell its own colour.
    //     A B C
    //     D E F
    const std::uint8_t cellColours[6][3] = { { 230, 20, 20 }, { 20, 200, 20 }, { 20, 20, 230 },
                                             { 230, 230, 20 }, { 20, 220, 220 }, { 220, 20, 220 } };
    // JPEG codes colour in blocks of 8 x 8, or units of 16 x 16 where the chroma is halved. Cells
    // of 16 pixels start on those borders, so a flat cell does not bleed into its neighbour.
    constexpr int cell = 16;

    // How each orientation stores the upright cells (letters index cellColours), rows of the stored picture.
    struct StoredLayout { int columns, rows; const char* cells; };
    // Entry 0 only fills the gap, so that the EXIF values 1 to 8 index the table directly.
    // Orientations 5 to 8 swap the sides: the 3 x 2 picture is stored as 2 x 3.
    const StoredLayout storedLayouts[9] = {
        {},
        { 3, 2, "ABCDEF" },  // 1 as is
        { 3, 2, "CBAFED" },  // 2 mirrored
        { 3, 2, "FEDCBA" },  // 3 turned half round
        { 3, 2, "DEFABC" },  // 4 upside down mirrored
        { 2, 3, "ADBECF" },  // 5 transposed
        { 2, 3, "CFBEAD" },  // 6 must be turned a quarter clockwise
        { 2, 3, "FCEBDA" },  // 7 transversed
        { 2, 3, "DAEBFC" },  // 8 must be turned a quarter anticlockwise
    };

    // Paints the picture as a camera would have stored it. The orientation indexes the table
    // unchecked, so it must be 1 to 8.
    FixturePicture makeStored (int orientation)
    {
        const auto& layout = storedLayouts[orientation];
        FixturePicture p (layout.columns * cell, layout.rows * cell);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
            {
                // Example: for orientation 6 the stored pixel (20, 5) lies in row 0, column 1, so
                // the index is 0 * 2 + 1 = 1. That is the letter F, which gives cellColours[5].
                const auto* c = cellColours[layout.cells[(y / cell) * layout.columns + x / cell] - 'A'];
                p.set (x, y, c[0], c[1], c[2]);
            }
        return p;
    }

    // Gives 0 when the tag is absent. As 0 is no EXIF orientation, a missing tag cannot pass for
    // the upright value 1.
    int readOrientation (const juce::MemoryBlock& exif)
    {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode (data, static_cast<const Exiv2::byte*> (exif.getData()), (std::uint32_t) exif.getSize());
        const auto it = data.findKey (Exiv2::ExifKey ("Exif.Image.Orientation"));
        return it == data.end() ? 0 : (int) it->toLong();
    }

    // Only makes up a path. The test that asks for it writes the file and deletes it.
    juce::File metadataScratchFile (const char* name)
    {
        // A name of its own, so that test programs running side by side never share a file.
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getChildFile ("glintwood-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + "-" + name);
    }
}

TEST (PictureMetadata, EveryOrientationComesBackUpright)
{
    for (int orientation = 1; orientation <= 8; ++orientation)
    {
        const auto file = metadataScratchFile ("orientation.jpg");
        writeBytes (file, writeJpeg (makeStored (orientation)));
        // The tag is put into a JPEG that already exists, so this must follow writeBytes.
        writeExifOrientation (file, orientation);

        const auto picture = readPictureFile (file.getFullPathName());
        // Deleted before the checks, because a failing ASSERT leaves the test at once and would
        // leave the file behind.
        file.deleteFile();

        ASSERT_TRUE (picture.isDecoded()) << orientation;
        // The upright size is 48 x 32 for all eight, although orientations 5 to 8 are stored as 32
        // x 48.
        ASSERT_EQ (picture.width, 3 * cell) << orientation;
        ASSERT_EQ (picture.height, 2 * cell) << orientation;

        for (int i = 0; i < 6; ++i)
        {
            // Samples the middle of each cell, away from edges that JPEG may blur. Cell 4 (E) is
            // read at x = 1 * 16 + 8 = 24, y = 1 * 16 + 8 = 24.
            const auto* p = pixelOf (picture, (i % 3) * cell + cell / 2, (i / 3) * cell + cell / 2);
            // Decoded pixels start with alpha, so colour channel c sits at p[c + 1].
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR (p[c + 1], cellColours[i][c], 12) << "orientation " << orientation << " cell " << (char) ('A' + i);
        }

        ASSERT_GT (picture.exif.getSize(), 0u) << orientation;
        // The pixels have been turned already, so the tag must now say 1. With the old value, a
        // program that obeys it would turn the picture a second time.
        EXPECT_EQ (readOrientation (picture.exif), 1) << "camera data of orientation " << orientation;
    }
}

TEST (PictureMetadata, TiffOrientationTagTurnsThePicture)
{
    TiffOptions options;
    options.orientation = 6;
    // TIFF keeps the pixels exactly, so the whole picture is compared with tolerance 0, not just
    // the cell centres.
    const auto picture = decodeBytes (writeTiff (makeStored (6), options));

    FixturePicture upright = makeStored (1);
    EXPECT_TRUE (picturesMatch (picture, upright, 0));
}

TEST (PictureMetadata, PictureWithoutCameraDataHasNone)
{
    EXPECT_EQ (decodeBytes (writeJpeg (makeStored (1))).exif.getSize(), 0u);
    EXPECT_EQ (decodeBytes (writePng (makeStored (1))).exif.getSize(), 0u);
    EXPECT_EQ (decodeBytes (writeTiff (makeStored (1))).exif.getSize(), 0u) << "a plain TIFF's own tags are not camera data";
}

TEST (PictureMetadata, ResolutionIsReadInDotsPerInch)
{
    const auto picture = makeStored (1);

    JpegOptions jfif;
    jfif.densityUnit = 1;
    jfif.xDensity = 300;
    jfif.yDensity = 300;
    auto jpeg = decodeBytes (writeJpeg (picture, jfif));
    EXPECT_DOUBLE_EQ (jpeg.dpiX, 300.0);
    EXPECT_DOUBLE_EQ (jpeg.dpiY, 300.0);

    JpegOptions perCentimetre;
    // Unit 2 counts dots per centimetre: 100 * 2.54 = 254 dpi and 50 * 2.54 = 127 dpi. The two
    // axes differ so that a swap would show.
    perCentimetre.densityUnit = 2;
    perCentimetre.xDensity = 100;
    perCentimetre.yDensity = 50;
    jpeg = decodeBytes (writeJpeg (picture, perCentimetre));
    EXPECT_NEAR (jpeg.dpiX, 254.0, 1e-9);
    EXPECT_NEAR (jpeg.dpiY, 127.0, 1e-9);

    PngOptions png;
    // PNG holds whole pixels per metre, so the dpi come back slightly off: 11811 * 0.0254 =
    // 299.9994 and 5906 * 0.0254 = 150.0124. The second needs the wider tolerance of 0.02.
    png.pixelsPerMetreX = 11811;  // 300 dpi
    png.pixelsPerMetreY = 5906;   // 150 dpi
    const auto pngPicture = decodeBytes (writePng (picture, png));
    EXPECT_NEAR (pngPicture.dpiX, 300.0, 0.01);
    EXPECT_NEAR (pngPicture.dpiY, 150.0, 0.02);

    TiffOptions tiff;
    // 118.11 * 2.54 = 299.9994 and 59.055 * 2.54 = 149.9997, both within 0.01 of the round value.
    tiff.xResolution = 118.11f;
    tiff.yResolution = 59.055f;
    tiff.resolutionUnit = 3;  // centimetres
    const auto tiffPicture = decodeBytes (writeTiff (picture, tiff));
    EXPECT_NEAR (tiffPicture.dpiX, 300.0, 0.01);
    EXPECT_NEAR (tiffPicture.dpiY, 150.0, 0.01);

    tiff.xResolution = 240.0f;
    tiff.yResolution = 240.0f;
    // The options are used again, so the unit must be set back to inches. Otherwise 240 would be
    // read as 609.6 dpi.
    tiff.resolutionUnit = 2;
    EXPECT_NEAR (decodeBytes (writeTiff (picture, tiff)).dpiX, 240.0, 1e-6);

    JpegOptions noJfif;
    noJfif.writeJfif = false;
    // A picture that states no resolution must report 0 on both axes, not a made-up default, and
    // must still decode.
    const auto none = { decodeBytes (writeJpeg (picture, noJfif)), decodeBytes (writeJpeg (picture)),
                        decodeBytes (writePng (picture)), decodeBytes (writeTiff (picture)) };
    for (const auto& p : none)
    {
        EXPECT_TRUE (p.isDecoded());
        EXPECT_EQ (p.dpiX, 0.0);
        EXPECT_EQ (p.dpiY, 0.0);
    }
}
