/*
 * Checks the steps that take a picture to a printed page: placing it on the paper, encoding it as
 * a JPEG without transparency, and wrapping that JPEG in a PDF. The placement is checked as pure
 * arithmetic against a table. The finished document is read back with PrintedPdf and compared with
 * the placement and JPEG that went in, and the JPEG itself is decoded again to look at its pixels.
 */
#include "core/image/SxImageRgbaBytes.h"
#include "core/platform/PictureReader.h"
#include "framework/platform/PicturePdf.h"
#include "framework/platform/PicturePrintJob.h"
#include "tests/framework/platform/PrintedPdf.h"

#include <gtest/gtest.h>

// Letter is 612 x 792 points; A4 595.2756 x 841.8898.
TEST (PicturePdf, PageTurnsForWidePicturesAndThePictureFillsOneDirectionCentred)
{
    // The picture and paper sizes are the input, and everything from landscape on is the expected
    // placement in points.
    struct Case
    {
        const char* what;
        int w, h;
        double paperW, paperH;
        bool landscape;
        double pageW, pageH, x, y, width, height;
    };

    // First row: 300 x 200 is wide, so the page turns to 792 x 612. The scale is the smaller of
    // 792 / 300 = 2.64 and 612 / 200 = 3.06, which gives 792 x 528 and leaves (612 - 528) / 2 = 42
    // below and above. A square keeps the page upright, and paper given as landscape is turned
    // back for a tall picture.
    const Case cases[] = {
        { "wide on letter",            300, 200, 612, 792, true,  792, 612, 0,  42, 792, 528 },
        { "tall on letter",            200, 300, 612, 792, false, 612, 792, 42, 0,  528, 792 },
        { "square on letter",          200, 200, 612, 792, false, 612, 792, 0,  90, 612, 612 },
        { "paper given landscape",     200, 300, 792, 612, false, 612, 792, 42, 0,  528, 792 },
        { "panorama fills the width",  1000, 100, 612, 792, true, 792, 612, 0,  266.4, 792, 79.2 },
        { "one pixel",                 1, 1, 612, 792, false, 612, 792, 0, 90, 612, 612 },
    };

    for (const auto& c : cases)
    {
        const auto p = placePictureOnPage (c.w, c.h, c.paperW, c.paperH);
        EXPECT_EQ (p.landscape, c.landscape) << c.what;
        EXPECT_NEAR (p.pageWidth, c.pageW, 1e-9) << c.what;
        EXPECT_NEAR (p.pageHeight, c.pageH, 1e-9) << c.what;
        EXPECT_NEAR (p.x, c.x, 1e-9) << c.what;
        EXPECT_NEAR (p.y, c.y, 1e-9) << c.what;
        EXPECT_NEAR (p.width, c.width, 1e-9) << c.what;
        EXPECT_NEAR (p.height, c.height, 1e-9) << c.what;
    }
}

TEST (PicturePdf, DocumentHoldsOnePageWithThePictureAndAValidCrossReference)
{
    SxImageRgbaBytes picture (30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            picture.setPixel (makeSxPixel (255, 200, 40, 10), x, y);

    const auto jpeg = encodePrintJpeg (picture);
    ASSERT_FALSE (jpeg.isEmpty());

    // A wide picture on A4 given upright, so the page size read back below has its two sides
    // exchanged.
    const auto placement = placePictureOnPage (30, 20, 595.2756, 841.8898);
    const auto pdf = makePicturePdf (jpeg, 30, 20, placement);
    const auto doc = PrintedPdf::parse (pdf);

    ASSERT_TRUE (doc.valid) << doc.problem;
    EXPECT_EQ (doc.pageCount, 1);
    // The tolerance is wider than in the placement test because these numbers have been through
    // decimal text in the document.
    EXPECT_NEAR (doc.mediaWidth, 841.8898, 1e-3);
    EXPECT_NEAR (doc.mediaHeight, 595.2756, 1e-3);
    EXPECT_EQ (doc.imageWidth, 30);
    EXPECT_EQ (doc.imageHeight, 20);
    EXPECT_TRUE (doc.dctEncoded);
    EXPECT_NEAR (doc.drawnX, placement.x, 1e-3);
    EXPECT_NEAR (doc.drawnY, placement.y, 1e-3);
    EXPECT_NEAR (doc.drawnWidth, placement.width, 1e-3);
    EXPECT_NEAR (doc.drawnHeight, placement.height, 1e-3);
    EXPECT_EQ (doc.jpeg, jpeg) << "the JPEG is embedded byte for byte";
}

TEST (PicturePdf, NoPictureGivesNoDocument)
{
    const auto placement = placePictureOnPage (30, 20, 612, 792);
    // Any bytes that are not empty will do, so that each call below lacks just one thing: the
    // JPEG, the width or the placement.
    juce::MemoryBlock someJpeg ("\xff\xd8\xff\xd9", 4);

    EXPECT_TRUE (makePicturePdf ({}, 30, 20, placement).isEmpty());
    EXPECT_TRUE (makePicturePdf (someJpeg, 0, 20, placement).isEmpty());
    EXPECT_TRUE (makePicturePdf (someJpeg, 30, 20, PicturePagePlacement()).isEmpty());

    SxImageRgbaBytes empty;
    EXPECT_TRUE (encodePrintJpeg (empty).isEmpty());
}

// Transparent pixels print as the paper's white, whatever colour lies under them.
TEST (PicturePdf, PrintedJpegIsFlattenedOnWhite)
{
    SxImageRgbaBytes picture (16, 16);
    // Columns 0 to 7 are red with alpha 0, and columns 8 to 15 are opaque blue. Alpha is the first
    // argument.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel (x < 8 ? makeSxPixel (0, 255, 0, 0) : makeSxPixel (255, 0, 0, 255), x, y);

    const auto jpeg = encodePrintJpeg (picture);
    const auto decoded = decodePictureData (static_cast<const std::uint8_t*> (jpeg.getData()), jpeg.getSize());
    ASSERT_TRUE (decoded.isDecoded());
    ASSERT_EQ (decoded.width, 16);

    // Row 8, columns 2 and 13, at four bytes a pixel: byte offsets 520 and 564. Both columns keep
    // away from the edge at column 8, where JPEG compression can mix the colours.
    const auto* left = decoded.pixels.get() + (8 * 16 + 2) * 4;
    const auto* right = decoded.pixels.get() + (8 * 16 + 13) * 4;
    // Bytes 1 to 3 are red, green and blue. The limits leave room for JPEG loss, yet red showing
    // through would put green and blue near 0.
    EXPECT_GT (left[1], 245);
    EXPECT_GT (left[2], 245);
    EXPECT_GT (left[3], 245);
    EXPECT_LT (right[1], 20);
    EXPECT_GT (right[3], 230);
}
