/*
 * Checks how a picture and an optional mask are packed into the rows of bytes a host asks for by
 * image mode, plane range and row length. Small pictures with known pixels go through
 * prepareHostImageRows, and the bytes are compared with rows built by hand. The later fixture
 * tests call the component's own method, which depends on the session's kind and stores its result
 * in hostImageRows.
 */
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "framework/app/HostImageRows.h"
#include "tests/support/gui/GuiAppFixture.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
    // Three pixels (alpha, red, green, blue): half-covered, opaque, fully transparent with colour under it.
    std::unique_ptr<SxImageRgbaBytes> makeRowPicture (int rows = 1)
    {
        // The twelve bytes are copied into the line as they lie, so the expected values rely on
        // alpha being the first byte of a pixel in memory. All rows are alike, which lets a test
        // compare them with one expected row.
        auto picture = std::make_unique<SxImageRgbaBytes> (3, rows);
        const std::uint8_t pixels[] = { 128, 200, 100, 50,   255, 10, 20, 30,   0, 90, 90, 90 };

        for (int y = 0; y < rows; ++y)
            std::memcpy (picture->getLinePointer (y), pixels, sizeof (pixels));

        return picture;
    }

    // Mask bytes 55, 0, 255: inverted 200, 255, 0.
    std::unique_ptr<SxImageAlphaByte> makeRowMask (int rows = 1)
    {
        auto mask = std::make_unique<SxImageAlphaByte> (3, rows);

        for (int y = 0; y < rows; ++y)
        {
            // The index takes three mask bytes to a row with no padding between rows.
            mask->pixels[y * 3 + 0] = 55;
            mask->pixels[y * 3 + 1] = 0;
            mask->pixels[y * 3 + 2] = 255;
        }

        return mask;
    }

    // The bytes of one row: samples of sampleBytes each (16-bit ones in the machine's order), then zeros up
    // to rowBytes.
    std::vector<std::uint8_t> rowOf (int sampleBytes, std::initializer_list<int> samples, int rowBytes)
    {
        std::vector<std::uint8_t> row;

        for (int s : samples)
        {
            if (sampleBytes == 1)
            {
                row.push_back ((std::uint8_t) s);
            }
            else
            {
                // The sample is narrowed to 16 bits unsigned, which still holds the largest value
                // in the tables, 32768. Copying its memory gives the same byte order as a 16-bit
                // write on this machine.
                const auto v = (std::uint16_t) s;
                std::uint8_t b[2];
                std::memcpy (b, &v, 2);
                row.insert (row.end(), b, b + 2);
            }
        }

        // Fills up with zeros, but would also cut off samples that do not fit. Two 16-bit samples
        // in a row of 5 bytes give four bytes and one zero.
        row.resize ((std::size_t) rowBytes, 0);
        return row;
    }

    // Sets the four fields the row tests vary and leaves the rest of the record at its defaults.
    HostImageRecord recordOf (int mode, int first, int last, int rowBytes)
    {
        HostImageRecord r;
        r.imageMode = mode;
        r.firstPlane = first;
        r.lastPlane = last;
        r.rowBytes = rowBytes;
        return r;
    }
}

// Pixel 0: alpha 128 over black gives 100, 50, 25 (grey 58); straight grey 116; 16-bit 25700, 12850, 6425,
// alpha 16448. Pixel 1 is opaque (grey 20). Pixel 2 is transparent: black over black, its colour straight.
TEST (HostImageRows, ModesAndPlanesTable)
{
    // The lists only refer to their numbers. Those live as long as the array of cases because it
    // is initialised in place with braces; a Case copied out of that scope would point at dead
    // storage.
    struct Case
    {
        const char* what;
        int mode, first, last;
        int sampleBytes;
        std::initializer_list<int> samples;
    };

    // The expected values follow a few sums. Grey is the truncated mean of the three colours: 100,
    // 50 and 25 give 58, and 200, 100 and 50 give 116. The 16-bit colour, alpha and mask samples
    // are the byte times 257 / 2, so 200 gives 25700, and 255 gives 32767.5, rounded up to 32768.
    // The 16-bit grey is the byte times 128 instead. A second plane in that grey mode adds no
    // sample.
    const Case cases[] = {
        { "grey, one plane, over black",       1,  2, 2, 1, { 58,  20,  0 } },
        { "grey and alpha",                    1,  0, 1, 1, { 116, 128,  20, 255,  90, 0 } },
        { "RGB over black",                    3,  0, 2, 1, { 100, 50, 25,  10, 20, 30,  0, 0, 0 } },
        { "RGBA",                              3,  0, 3, 1, { 200, 100, 50, 128,  10, 20, 30, 255,  90, 90, 90, 0 } },
        { "RGBA and inverted mask",            3,  0, 4, 1, { 200, 100, 50, 128, 200,  10, 20, 30, 255, 255,  90, 90, 90, 0, 0 } },
        { "16-bit grey: only the grey sample", 10, 0, 0, 2, { 58 * 128,  20 * 128,  0 } },
        { "16-bit grey, two planes",           10, 0, 1, 2, { 58 * 128,  20 * 128,  0 } },
        { "16-bit RGB, straight colour",       11, 0, 2, 2, { 25700, 12850, 6425,  1285, 2570, 3855,  11565, 11565, 11565 } },
        { "16-bit RGBA",                       11, 0, 3, 2, { 25700, 12850, 6425, 16448,  1285, 2570, 3855, 32768,
                                                              11565, 11565, 11565, 0 } },
        { "16-bit RGBA and inverted mask",     11, 0, 4, 2, { 25700, 12850, 6425, 16448, 25700,  1285, 2570, 3855, 32768, 32768,
                                                              11565, 11565, 11565, 0, 0 } },
    };

    const auto picture = makeRowPicture (2);
    const auto mask = makeRowMask (2);

    for (const auto& c : cases)
    {
        // The samples of three pixels are listed, so a third of their bytes is one pixel: RGBA
        // with mask in 16 bits has 15 samples of 2 bytes, which makes 10.
        const int pixelBytes = (int) c.samples.size() * c.sampleBytes / 3;
        const int rowBytes = pixelBytes * 3 + 3;  // the host's rows may be padded; the padding stays zero
        const auto host = recordOf (c.mode, c.first, c.last, rowBytes);

        EXPECT_EQ (getHostBytesPerPixel (host), pixelBytes) << c.what;

        const auto rows = prepareHostImageRows (*picture, host, mask.get());
        // The size must be asserted before the iterators below cut the buffer into two rows.
        ASSERT_EQ (rows.size(), (std::size_t) rowBytes * 2) << c.what;

        const auto expected = rowOf (c.sampleBytes, c.samples, rowBytes);
        EXPECT_EQ (std::vector<std::uint8_t> (rows.begin(), rows.begin() + rowBytes), expected) << c.what;
        EXPECT_EQ (std::vector<std::uint8_t> (rows.begin() + rowBytes, rows.end()), expected) << c.what << ", second row";
    }
}

TEST (HostImageRows, FivePlanesWithoutMaskOrWithASmallerOneReadNoSelection)
{
    const auto picture = makeRowPicture (2);
    // Planes 0 to 4 take 5 bytes a pixel, so three pixels fill the 15-byte row exactly and the
    // mask sample is the last byte of its pixel. For x 1 and y 1 it lies at 15 + 5 + 4 = 24.
    const auto host = recordOf (3, 0, 4, 15);

    // No mask: nothing selected, which inverted is 255 for every pixel.
    const auto unmasked = prepareHostImageRows (*picture, host, nullptr);
    ASSERT_EQ (unmasked.size(), 30u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (unmasked[(std::size_t) (y * 15 + x * 5 + 4)], 255) << x << ", " << y;

    // A one-row mask two pixels wide: its bytes where it reaches, 255 beyond it.
    SxImageAlphaByte small (2, 1);
    small.pixels[0] = 10;
    small.pixels[1] = 20;
    const auto masked = prepareHostImageRows (*picture, host, &small);
    ASSERT_EQ (masked.size(), 30u);
    // The mask is not stretched here. Its bytes 10 and 20 invert to 245 and 235; the third column
    // and the whole second row lie outside it and count as unselected.
    const int expected[2][3] = { { 245, 235, 255 }, { 255, 255, 255 } };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (masked[(std::size_t) (y * 15 + x * 5 + 4)], expected[y][x]) << x << ", " << y;
}

TEST (HostImageRows, UnknownCombinationsGiveZeroRows)
{
    const auto picture = makeRowPicture (2);

    struct Case { const char* what; int mode, first, last; };
    const Case cases[] = {
        { "grey with three planes",   1,  0, 2 },
        { "RGB with two planes",      3,  0, 1 },
        { "RGB with six planes",      3,  0, 5 },
        { "16-bit RGB, two planes",   11, 0, 1 },
        { "16-bit grey, no plane",    10, 1, 0 },
        { "unknown mode",             2,  0, 2 },
        { "mode 0",                   0,  0, 0 },
    };

    for (const auto& c : cases)
    {
        // The row length is valid on purpose: an unsupported combination still gives a buffer of
        // full size, 2 rows of 40 bytes, with zeros in it rather than an empty result.
        const auto host = recordOf (c.mode, c.first, c.last, 40);
        EXPECT_EQ (getHostBytesPerPixel (host), 0) << c.what;

        const auto rows = prepareHostImageRows (*picture, host, nullptr);
        ASSERT_EQ (rows.size(), 80u) << c.what;
        EXPECT_EQ (std::count (rows.begin(), rows.end(), 0), 80) << c.what;
    }
}

// The buffer is exactly height x row length; a row length below the picture's width takes the whole
// pixels that fit. Under AddressSanitizer a write past the buffer would stop the test.
TEST (HostImageRows, ShortRowLengthWritesNothingPastTheBuffer)
{
    const auto picture = makeRowPicture (3);
    const auto mask = makeRowMask (3);

    struct Case { const char* what; int mode, first, last, rowBytes; std::initializer_list<int> row; };
    // A pixel that does not fit whole is left out, not cut. With 5 bytes to a row, one RGBA pixel
    // takes 4 and the last byte stays zero; with 4 bytes, a 5-byte pixel with mask leaves the row
    // all zero.
    const Case cases[] = {
        { "RGBA, one pixel and a byte",    3,  0, 3, 5, { 200, 100, 50, 128, 0 } },
        { "RGB mask, under one pixel",     3,  0, 4, 4, { 0, 0, 0, 0 } },
        { "grey, two of three pixels",     1,  0, 0, 2, { 58, 20 } },
        { "16-bit grey, odd length",       10, 0, 0, 5, { 0x00, 0x00, 0x00, 0x0a, 0 } },   // filled below
        { "16-bit RGBA mask, one byte",    11, 0, 4, 1, { 0 } },
    };

    for (const auto& c : cases)
    {
        const auto rows = prepareHostImageRows (*picture, recordOf (c.mode, c.first, c.last, c.rowBytes), mask.get());
        ASSERT_EQ (rows.size(), (std::size_t) c.rowBytes * 3) << c.what;

        std::vector<std::uint8_t> expected (c.row.begin(), c.row.end());
        // The two grey samples depend on the machine's byte order, so this row is computed rather
        // than written out in the table.
        if (c.mode == 10)
            expected = rowOf (2, { 58 * 128, 20 * 128 }, c.rowBytes);

        for (int y = 0; y < 3; ++y)
            EXPECT_EQ (std::vector<std::uint8_t> (rows.begin() + y * c.rowBytes, rows.begin() + (y + 1) * c.rowBytes),
                       expected) << c.what << ", row " << y;
    }
}

TEST (HostImageRows, NoRowLengthOrNoPictureGivesNoRows)
{
    const auto picture = makeRowPicture();
    EXPECT_TRUE (prepareHostImageRows (*picture, recordOf (3, 0, 3, 0), nullptr).empty());
    EXPECT_TRUE (prepareHostImageRows (*picture, recordOf (3, 0, 3, -12), nullptr).empty());

    // A default-made picture has no pixels, so even a usable record with 12-byte rows gives an
    // empty result.
    SxImageRgbaBytes empty;
    EXPECT_TRUE (prepareHostImageRows (empty, recordOf (3, 0, 3, 12), nullptr).empty());
}

//==============================================================================
class HostImageRowsComponentTest : public GuiAppFixture
{
protected:
    void TearDown() override
    {
        // A test may have pointed originalImage at a picture owned by its own body, and that
        // picture is gone by now. The pointer is cleared before the base class takes the
        // application down.
        appComponent().originalImage = nullptr;
        GuiAppFixture::TearDown();
    }
};

TEST_F (HostImageRowsComponentTest, OutsidePluginSessionsNothingIsPrepared)
{
    auto& app = appComponent();
    auto picture = makeRowPicture();
    auto* raw = picture.get();
    // The record alone would describe valid 12-byte RGBA rows, so the refusal comes from the
    // session and not from its numbers.
    app.hostImageRecord = recordOf (3, 0, 3, 12);

    EXPECT_FALSE (app.prepareHostImageRows (&raw));
    EXPECT_TRUE (app.hostImageRows.empty());
}

TEST_F (HostImageRowsComponentTest, PluginSessionKeepsTheRowsWithTheMaskAtThePictureSize)
{
    auto& app = appComponent();
    // A kind other than 0 makes this a plug-in session; without it the call would return false as
    // in the test before.
    app.hostKind = 2;

    auto picture = makeRowPicture (2);
    app.originalImage = picture.get();
    app.hostImageRecord = recordOf (3, 0, 4, 15);

    // The host's mask at half the size: each of its bytes covers two pixels across and two rows down.
    app.hostMaskFullSize = new SxImageAlphaByte (2, 1);
    app.hostMaskFullSize->pixels[0] = 5;
    app.hostMaskFullSize->pixels[1] = 105;

    auto* raw = picture.get();
    ASSERT_TRUE (app.prepareHostImageRows (&raw));
    ASSERT_EQ (app.hostImageRows.size(), 30u);

    // The mask is brought to the picture's size before it is inverted: columns 0 and 1 read 5 and
    // give 250, column 2 reads 105 and gives 150, and the second row repeats the first. Used
    // unscaled, the third column and the second row would be 255.
    const int expected[3] = { 250, 250, 150 };
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ (app.hostImageRows[(std::size_t) (y * 15 + x * 5 + 4)], expected[x]) << x << ", " << y;

    EXPECT_EQ (app.hostMaskFullSize->pixels[0], 5) << "the host's own mask is not changed";
}
