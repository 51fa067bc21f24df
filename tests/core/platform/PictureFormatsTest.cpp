// Each format decodes a picture written by the same libraries (or by hand from the public layout).
#include "tests/core/platform/PictureTestHelpers.h"

#include "core/platform/PictureReader.h"

#include <gtest/gtest.h>

namespace
{
    // Pixel (0, 0) is one the PNG test also reads by itself. Had it been premultiplied, 200, 100,
    // 50 at alpha 128 would come back as about 100, 50, 25, far outside a tolerance of 0.
    FixturePicture makeStraightAlphaPicture()
    {
        auto p = makeGradientPicture (23, 17, true);
        p.set (0, 0, 200, 100, 50, 128);  // half transparent: must not come back premultiplied
        // Colour under zero alpha. Premultiplying turns every channel of such a pixel into 0, so
        // its colour could not be worked out again.
        p.set (1, 0, 10, 20, 30, 0);
        return p;
    }

    // Gentle slopes only: a lossy writer keeps them within a few steps.
    FixturePicture makeSmoothPicture (int width, int height)
    {
        FixturePicture p (width, height);
        // The casts wrap if a test asks for too large a picture: red from x = 108, green from y =
        // 98, blue once x + y passes 200. A wrap puts a hard edge into the slope, which a lossy
        // writer would blur. At 64 x 48 the ranges are 40 to 166, 60 to 154 and 90 to 200.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p.set (x, y, (std::uint8_t) (40 + x * 2), (std::uint8_t) (60 + y * 2), (std::uint8_t) (200 - x - y));
        return p;
    }
}

//==============================================================================
TEST (PictureFormats, JpegDecodesColourAndGrey)
{
    const auto picture = makeSmoothPicture (64, 48);
    EXPECT_TRUE (picturesMatch (decodeBytes (writeJpeg (picture)), picture, 6));

    // Two flat halves, 40 and 210. The step at x = 20 lies inside the 8-pixel block that spans 16
    // to 23, so the tolerance has to cover an edge as well as flat areas.
    FixturePicture grey (40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            grey.set (x, y, (std::uint8_t) (x < 20 ? 40 : 210), (std::uint8_t) (x < 20 ? 40 : 210), (std::uint8_t) (x < 20 ? 40 : 210));

    JpegOptions options;
    // The file then has a single component, and the decoder must spread it over red, green and
    // blue for the comparison to hold.
    options.greyscale = true;
    EXPECT_TRUE (picturesMatch (decodeBytes (writeJpeg (grey, options)), grey, 6));
}

TEST (PictureFormats, CmykJpegAndTiffAreConvertedFromInks)
{
    struct Case { std::uint8_t c, m, y, k; std::uint8_t r, g, b; };
    // The expected colours follow (255 - ink) x (255 - k) / 255 for each channel. Full black ink
    // makes every product 0 whatever the other inks are, and no ink at all leaves 255.
    const Case cases[] = {
        { 0, 255, 255, 0,     255, 0, 0 },       // magenta and yellow ink make red
        { 255, 0, 255, 0,     0, 255, 0 },
        { 0, 0, 0, 255,       0, 0, 0 },         // black ink
        { 0, 0, 0, 0,         255, 255, 255 },   // paper
        { 0, 0, 0, 128,       127, 127, 127 },   // half black: (255 x 127 + 127) / 255
    };

    for (const auto& c : cases)
    {
        FixturePicture expected (16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                expected.set (x, y, c.r, c.g, c.b);

        // A flat picture loses little in JPEG, so 3 steps are enough, while the TIFF must match
        // exactly. The inks are cast to int in the messages because a stream prints a uint8_t as a
        // character.
        EXPECT_TRUE (picturesMatch (decodeBytes (writeCmykJpeg (16, 16, c.c, c.m, c.y, c.k)), expected, 3))
            << "JPEG inks " << (int) c.c << ", " << (int) c.m << ", " << (int) c.y << ", " << (int) c.k;
        EXPECT_TRUE (picturesMatch (decodeBytes (writeCmykTiff (16, 16, c.c, c.m, c.y, c.k)), expected, 0))
            << "TIFF inks " << (int) c.c << ", " << (int) c.m << ", " << (int) c.y << ", " << (int) c.k;
    }
}

//==============================================================================
TEST (PictureFormats, PngKeepsStraightColourExactly)
{
    const auto picture = makeStraightAlphaPicture();
    const auto decoded = decodeBytes (writePng (picture));

    // Asserted rather than expected, because the lines below read pixels out of the decoded
    // picture.
    ASSERT_TRUE (picturesMatch (decoded, picture, 0));
    // Decoded pixels are laid out alpha, red, green, blue, whereas the fixture keeps red, green,
    // blue, alpha. Checking the bytes by hand pins that order down.
    const auto* p = pixelOf (decoded, 0, 0);
    EXPECT_EQ (p[0], 128);
    EXPECT_EQ (p[1], 200);
    EXPECT_EQ (p[2], 100);
    EXPECT_EQ (p[3], 50);
}

TEST (PictureFormats, PngFormsDecode)
{
    struct Case { const char* name; bool alpha, grey, sixteen, interlaced; };
    const Case cases[] = {
        { "RGB", false, false, false, false },
        { "RGBA", true, false, false, false },
        { "grey", false, true, false, false },
        { "grey and alpha", true, true, false, false },
        { "16-bit RGBA", true, false, true, false },
        { "interlaced RGBA", true, false, false, true },
    };

    for (const auto& c : cases)
    {
        // Neither side is a multiple of 8 (21 = 2 x 8 + 5, 13 = 8 + 5), so the interlaced case
        // ends in incomplete 8 x 8 groups on the right and at the bottom.
        auto picture = makeGradientPicture (21, 13, c.alpha);
        // A grey file cannot return three different channels, so the expected picture is made grey
        // too. The chained assignment runs from the right: red is copied to blue, then to green.
        if (c.grey)
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    picture.at (x, y)[1] = picture.at (x, y)[2] = picture.at (x, y)[0];

        PngOptions options;
        options.alpha = c.alpha;
        options.greyscale = c.grey;
        // With a tolerance of 0, each 8-bit value has to survive being stored in 16 bits and
        // brought down again.
        options.sixteenBit = c.sixteen;
        options.interlaced = c.interlaced;
        EXPECT_TRUE (picturesMatch (decodeBytes (writePng (picture, options)), picture, 0)) << c.name;
    }
}

TEST (PictureFormats, SixteenBitSamplesAreRoundedNotCut)
{
    // 255 of 65535 is 0.99 of a step: cutting the low byte gives 0, rounding gives 1.
    struct Case { std::uint16_t sample; std::uint8_t expected; };
    // One 8-bit step is 65535 / 255 = 257, so the turning point lies at 128.5: 128 goes down and
    // 129 goes up. 0x80ff is 128 x 257 + 127 and stays at 128, 0x8181 is exactly 129 x 257, and
    // 65408 is 254 x 257 + 130 and goes up to 255.
    const Case cases[] = { { 255, 1 }, { 128, 0 }, { 129, 1 }, { 0x80ff, 128 }, { 0x8181, 129 }, { 65535, 255 }, { 65408, 255 } };

    // One row with one pixel per case, so the column of a decoded pixel is also the index of its
    // case.
    FixturePicture picture ((int) std::size (cases), 1);
    std::vector<std::uint16_t> samples;
    for (const auto& c : cases)
    {
        // Four samples a pixel, the same value in each colour and full alpha. This is why checking
        // red alone is enough below.
        samples.insert (samples.end(), { c.sample, c.sample, c.sample, 65535 });
    }

    PngOptions options;
    options.sixteenBit = true;
    const auto decoded = decodeBytes (writePng (picture, options, &samples));
    ASSERT_TRUE (decoded.isDecoded());

    for (int i = 0; i < (int) std::size (cases); ++i)
        EXPECT_EQ (pixelOf (decoded, i, 0)[1], cases[i].expected) << "sample " << cases[i].sample;
}

//==============================================================================
TEST (PictureFormats, TiffFormsDecode)
{
    // The alpha flag shapes the source picture and options.alpha shapes the file, so a new row
    // must set both or neither.
    struct Case { const char* name; TiffOptions options; bool alpha; int tolerance; };

    // Applies one change to default options, so that each row of the table states only what
    // differs from a plain file.
    const auto make = [] (auto change) { TiffOptions o; change (o); return o; };
    const Case cases[] = {
        { "RGB strips", make ([] (TiffOptions&) {}), false, 0 },
        { "RGB LZW", make ([] (TiffOptions& o) { o.compression = 5; }), false, 0 },
        { "RGB deflate, tiled", make ([] (TiffOptions& o) { o.compression = 8; o.tiled = true; }), false, 0 },
        { "separate planes", make ([] (TiffOptions& o) { o.separatePlanes = true; }), false, 0 },
        { "tiled, separate planes, alpha", make ([] (TiffOptions& o) { o.tiled = true; o.separatePlanes = true; o.alpha = TiffOptions::Alpha::unassociated; }), true, 0 },
        { "16-bit grey", make ([] (TiffOptions& o) { o.sixteenBit = true; o.greyscale = true; }), false, 0 },
        { "16-bit RGBA", make ([] (TiffOptions& o) { o.sixteenBit = true; o.alpha = TiffOptions::Alpha::unassociated; }), true, 0 },
        { "unassociated alpha", make ([] (TiffOptions& o) { o.alpha = TiffOptions::Alpha::unassociated; }), true, 0 },
        { "tiled RGBA", make ([] (TiffOptions& o) { o.tiled = true; o.alpha = TiffOptions::Alpha::unassociated; }), true, 0 },
        { "grey", make ([] (TiffOptions& o) { o.greyscale = true; }), false, 0 },
        { "grey and alpha", make ([] (TiffOptions& o) { o.greyscale = true; o.alpha = TiffOptions::Alpha::unassociated; }), true, 0 },
        { "RGB and an unused sample", make ([] (TiffOptions& o) { o.unusedSamples = 1; }), false, 0 },
        { "RGBA and unused samples, tiled", make ([] (TiffOptions& o) { o.unusedSamples = 2; o.tiled = true; o.alpha = TiffOptions::Alpha::unassociated; }), true, 0 },
        { "16-bit RGB and an unused sample", make ([] (TiffOptions& o) { o.sixteenBit = true; o.unusedSamples = 1; }), false, 0 },
    };

    for (const auto& c : cases)
    {
        // TIFF tile sides are multiples of 16, and 37 and 21 are not, so the tiled cases have edge
        // tiles that are only partly picture.
        auto picture = makeGradientPicture (37, 21, c.alpha);
        if (c.options.greyscale)
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    picture.at (x, y)[1] = picture.at (x, y)[2] = picture.at (x, y)[0];

        EXPECT_TRUE (picturesMatch (decodeBytes (writeTiff (picture, c.options)), picture, c.tolerance)) << c.name;
    }
}

TEST (PictureFormats, TiffFormsOfLibTiffsOwnReaderDecode)
{
    // CIE L*a*b*: no path of the reader's own; a strong red over white, so channel order and row order show.
    const auto decoded = decodeBytes (writeLabTiff (5, 6, { 136, 80, 67 }, { 255, 0, 0 }));

    ASSERT_TRUE (decoded.isDecoded());
    ASSERT_EQ (decoded.width, 5);
    ASSERT_EQ (decoded.height, 6);

    // First and last column, each read in the top row (red) and the bottom row (white). Rows in
    // reverse order would put white at the top and fail the upper bounds on green and blue.
    for (const int x : { 0, 4 })
    {
        const auto* red = pixelOf (decoded, x, 0);
        EXPECT_EQ (red[0], 255) << "opaque";
        EXPECT_GT (red[1], 200) << "column " << x;
        EXPECT_LT (red[2], 60) << "column " << x;
        EXPECT_LT (red[3], 60) << "column " << x;

        const auto* white = pixelOf (decoded, x, 5);
        EXPECT_EQ (white[0], 255);
        for (int c = 1; c < 4; ++c)
            EXPECT_GT (white[c], 200) << "column " << x << ", channel " << c;
    }
}

TEST (PictureFormats, TiffAssociatedAlphaIsDividedBack)
{
    FixturePicture picture (4, 1);
    picture.set (0, 0, 200, 100, 50, 128);
    // At alpha 64 one stored step is worth 255 / 64, about 4 steps of colour, more than the
    // tolerance of 2. White avoids the loss: 255 x 64 / 255 is exactly 64 and divides back to 255.
    // For the pixel before it, 200 is stored as about 100 and returns as about 199.
    picture.set (1, 0, 255, 255, 255, 64);
    picture.set (2, 0, 90, 180, 30, 255);
    picture.set (3, 0, 90, 180, 30, 0);

    TiffOptions options;
    options.alpha = TiffOptions::Alpha::associated;
    const auto decoded = decodeBytes (writeTiff (picture, options));
    ASSERT_TRUE (decoded.isDecoded());

    // Premultiplied bytes hold less than 8 bits of colour where alpha is low: back within a step of the
    // original, rather than darkened by the alpha.
    for (int x = 0; x < 3; ++x)
    {
        // The two layouts differ, hence d[0] against e[3] and the offset of one for the colours.
        const auto* d = pixelOf (decoded, x, 0);
        const auto* e = picture.at (x, 0);
        EXPECT_EQ (d[0], e[3]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR (d[c + 1], e[c], 2) << "pixel " << x << " channel " << c;
    }
    // With alpha 0 the stored colour is 0 and there is nothing to divide by, so only the alpha is
    // checked.
    EXPECT_EQ (pixelOf (decoded, 3, 0)[0], 0);
}

//==============================================================================
TEST (PictureFormats, Jpeg2000DecodesLosslessly)
{
    const auto opaque = makeGradientPicture (40, 36, false);
    EXPECT_TRUE (picturesMatch (decodeBytes (writeJpeg2000 (opaque, false)), opaque, 0));
    // The bare form starts directly with the codestream marker instead of the file format's
    // signature box, so it has to be recognised separately.
    EXPECT_TRUE (picturesMatch (decodeBytes (writeJpeg2000 (opaque, false, true)), opaque, 0)) << "bare codestream";

    const auto withAlpha = makeStraightAlphaPicture();
    EXPECT_TRUE (picturesMatch (decodeBytes (writeJpeg2000 (withAlpha, true)), withAlpha, 0));
}

TEST (PictureFormats, GifDecodesWithTransparency)
{
    // Five transparent columns, then 25 values of red times 8 of green. The 200 colours and one
    // transparent entry fit the 256 entries of a GIF palette, so nothing is approximated and the
    // match can be exact.
    FixturePicture picture (30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
        {
            if (x < 5)
                picture.set (x, y, 0, 0, 0, 0);
            else
                picture.set (x, y, (std::uint8_t) (x * 8), (std::uint8_t) ((y % 8) * 30), 77);  // 200 colours
        }

    EXPECT_TRUE (picturesMatch (decodeBytes (writeGif (picture)), picture, 0));
    EXPECT_TRUE (picturesMatch (decodeBytes (writeGif (picture, true)), picture, 0)) << "interlaced";

    // Enough varied pixels that the compressed data grows to 12-bit codes and resets its table.
    FixturePicture busy (200, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
        {
            // The remainder keeps k below 250, and each k gives one colour, so this picture also
            // fits one palette. None of the three casts can wrap.
            const int k = (x * 7 + y * 13 + (x * y) % 11) % 250;
            busy.set (x, y, (std::uint8_t) k, (std::uint8_t) (255 - k), (std::uint8_t) (k / 2));
        }
    EXPECT_TRUE (picturesMatch (decodeBytes (writeGif (busy)), busy, 0)) << "busy";
}

TEST (PictureFormats, GifFrameSitsOnItsLogicalScreen)
{
    FixturePicture frame (4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            frame.set (x, y, 10, 20, 30);

    auto bytes = writeGif (frame);
    auto* b = static_cast<std::uint8_t*> (bytes.getData());
    // Screen width and height are 16-bit little-endian values at bytes 6 and 8. Writing the low
    // bytes is enough because both values are below 256 and the high bytes are already 0 for so
    // small a picture.
    b[6] = 10;  // logical screen 10 x 8
    b[8] = 8;
    // 13 bytes of signature and screen descriptor, then a colour table of 256 x 3 bytes. The check
    // for the comma that opens an image descriptor stops the test before it patches the wrong
    // bytes if the writer's layout changes.
    const std::size_t descriptor = 13 + 768;
    ASSERT_EQ (b[descriptor], ',');
    b[descriptor + 1] = 5;  // frame at (5, 2)
    b[descriptor + 3] = 2;

    const auto decoded = decodeBytes (bytes);
    ASSERT_TRUE (decoded.isDecoded());
    ASSERT_EQ (decoded.width, 10);
    ASSERT_EQ (decoded.height, 8);
    // A 4 x 3 frame at (5, 2) covers columns 5 to 8 and rows 2 to 4. The checks take its first and
    // last pixel, then the neighbour on the left and the one diagonally past the last corner.
    EXPECT_EQ (pixelOf (decoded, 5, 2)[0], 255);
    EXPECT_EQ (pixelOf (decoded, 8, 4)[3], 30);
    EXPECT_EQ (pixelOf (decoded, 4, 2)[0], 0) << "outside the frame is transparent";
    EXPECT_EQ (pixelOf (decoded, 9, 5)[0], 0);
}

//==============================================================================
TEST (PictureFormats, BmpFormsDecode)
{
    struct Case { const char* name; BmpOptions options; int tolerance; bool alpha; };
    const auto make = [] (int bits, bool topDown, bool fields, int header) { BmpOptions o; o.bitsPerPixel = bits; o.topDown = topDown; o.bitFields = fields; o.headerSize = header; return o; };

    const Case cases[] = {
        { "1-bit", make (1, false, false, 40), 0, false },
        { "4-bit", make (4, false, false, 40), 0, false },
        { "8-bit", make (8, false, false, 40), 0, false },
        { "8-bit top-down", make (8, true, false, 40), 0, false },
        { "16-bit 5-5-5", make (16, false, false, 40), 8, false },
        { "16-bit 5-6-5 fields", make (16, false, true, 40), 8, false },  // five bits: within a step
        { "24-bit", make (24, false, false, 40), 0, false },
        { "24-bit top-down", make (24, true, false, 40), 0, false },
        { "24-bit OS/2 header", make (24, false, false, 12), 0, false },
        { "32-bit", make (32, false, false, 40), 0, false },
        { "32-bit fields with alpha, version 5", make (32, false, true, 124), 0, true },
        { "32-bit fields with alpha, version 4 top-down", make (32, true, true, 108), 0, true },
        { "32-bit fields, version 3", make (32, false, true, 56), 0, true },
    };

    for (const auto& c : cases)
    {
        // Rows are padded to 4 bytes: at 24 bits, 13 pixels take 39 bytes and are stored as 40,
        // and at 8 bits 13 become 16.
        FixturePicture picture (13, 7);  // odd width: rows are padded
        // Twelve colours fit the 16 entries of a 4-bit palette. The largest k, 11, gives 220, 68
        // and 99, so the casts below do not wrap.
        const int colours = c.options.bitsPerPixel == 1 ? 2 : 12;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const int k = (x + 3 * y) % colours;
                picture.set (x, y, (std::uint8_t) (k * 20), (std::uint8_t) (255 - k * 17), (std::uint8_t) (k * 9),
                             c.alpha ? (std::uint8_t) (x * 19) : 255);
            }
        if (c.options.bitsPerPixel == 1)
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                {
                    // Replaces the colours set above with a black and white chessboard: 3 x y is
                    // odd exactly when y is, so neighbours differ in both directions.
                    const bool on = (x + 3 * y) % 2 == 0;
                    picture.set (x, y, on ? 255 : 0, on ? 255 : 0, on ? 255 : 0);
                }

        EXPECT_TRUE (picturesMatch (decodeBytes (writeBmp (picture, c.options)), picture, c.tolerance)) << c.name;
    }
}

TEST (PictureFormats, BmpRunLengthFormsAreNotPictures)
{
    auto bytes = writeBmp (makeQuadrantPicture (8, 8), {});
    // The compression field follows 14 bytes of file header and 16 bytes of the next header. The
    // pixel data stay as they were, so the refusal has to come from this field.
    static_cast<std::uint8_t*> (bytes.getData())[30] = 1;  // compression: 8-bit run lengths
    EXPECT_EQ (decodeBytes (bytes).status, PictureReadStatus::notAPicture);
}

//==============================================================================
TEST (PictureFormats, PsdFormsDecode)
{
    struct Case { const char* name; bool grey, alpha, sixteen, packBits; };
    const Case cases[] = {
        { "RGB raw", false, false, false, false },
        { "RGB PackBits", false, false, false, true },
        { "RGB and alpha PackBits", false, true, false, true },
        { "RGB and alpha, 16-bit raw", false, true, true, false },
        { "grey raw", true, false, false, false },
        { "grey and alpha, 16-bit PackBits", true, true, true, true },
    };

    for (const auto& c : cases)
    {
        auto picture = makeGradientPicture (19, 11, c.alpha);
        // Done before the grey step, which leaves the row unchanged as its channels are already
        // equal. Each channel of the row is 19 equal bytes, and the bounds must follow the
        // picture's size above.
        for (int x = 0; x < 19; ++x)  // a flat row, so that PackBits writes repeat runs too
            picture.set (x, 10, 9, 9, 9, c.alpha ? 200 : 255);
        if (c.grey)
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    picture.at (x, y)[1] = picture.at (x, y)[2] = picture.at (x, y)[0];

        PsdOptions options;
        options.greyscale = c.grey;
        options.alpha = c.alpha;
        options.sixteenBit = c.sixteen;
        options.packBits = c.packBits;
        EXPECT_TRUE (picturesMatch (decodeBytes (writePsd (picture, options)), picture, 0)) << c.name;
    }
}

TEST (PictureFormats, PsdOtherModesAreNotPictures)
{
    auto bytes = writePsd (makeQuadrantPicture (8, 8), {});
    auto* b = static_cast<std::uint8_t*> (bytes.getData());
    // The mode is a big-endian 16-bit value at bytes 24 and 25, so its low byte is the second one.
    // Only this byte changes between the two checks, and the rest of the file stays a well-formed
    // picture.
    b[25] = 4;  // CMYK mode
    EXPECT_EQ (decodeBytes (bytes).status, PictureReadStatus::notAPicture);
    b[25] = 2;  // indexed
    EXPECT_EQ (decodeBytes (bytes).status, PictureReadStatus::notAPicture);
}
