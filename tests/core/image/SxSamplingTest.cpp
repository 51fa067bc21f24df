/*
 * Checks a picture buffer's sampling, resampling, tiling and masked compositing by comparing
 * results byte for byte with slow reference routines or with values worked out by hand. The
 * references in samplingOracle handle one pixel or one channel at a time and fix the exact place
 * of each truncation and rounding, so a library path that rounds elsewhere fails even if it looks
 * right. Comparison tests build the expected picture from a copy of the starting one, which also
 * exposes writes outside the intended area. Several then run the call twice, with and without a
 * live PlainPathsOnly object, and expect the same bytes both times. Byte 0 of a pixel is its
 * alpha, and rectangles name their last column and row inclusively, so 0 to 39 spans 40 pixels.
 */
#include <gtest/gtest.h>

#include "core/image/SxBlendModes.h"
#include "core/image/SxSampling.h"
#include "tests/core/image/SxPixelTestPictures.h"

#include <cmath>
#include <limits>

namespace
{

//==============================================================================
// The reference: the sampler, resampling and the masked composites written out step by step.
namespace samplingOracle
{
    int clamp (int v) { return std::min (255, std::max (0, v)); }
    // Divides by 255 with rounding to nearest, using only shifts. It takes products of two bytes:
    // 127 gives 0, 128 gives 1 and 25500 gives 100.
    int r255 (int v) { return (v + ((v + 128) >> 8) + 128) >> 8; }

    // Blends the four pixels around a position, first along both rows and then between them. The
    // position is clamped to the pixel range first, and the image must hold at least one pixel
    // because nothing here checks for an empty one.
    SxPixel bilinear (const SxImageRgbaBytes& image, float x, float y)
    {
        const float cx = x < 0.0f ? 0.0f : std::min ((float) (image.width - 1), x);
        const float cy = y < 0.0f ? 0.0f : std::min ((float) (image.height - 1), y);
        const int y0 = std::min (std::max ((int) cy, 0), image.height - 1);
        const float fy = cy - (float) y0;
        // On the last row the lower neighbour is the row itself, so the blend never asks for a row
        // past the end. The columns do the same below.
        const int y1 = y0 == image.height - 1 ? y0 : y0 + 1;
        const int x0 = (int) cx;
        const float fx = cx - (float) x0;
        const int x1 = x0 == image.width - 1 ? x0 : x0 + 1;
        SxPixel result = 0;

        for (int c = 0; c < 4; ++c)
        {
            auto byteAt = [&] (int px, int py) { return (float) ((image.getPixel (px, py) >> (8 * c)) & 0xff); };
            // The row blends are cut to whole numbers before the vertical blend, so a channel is
            // truncated twice. Keeping the fractions until the end would give different bytes.
            const int top = clamp ((int) (byteAt (x0, y0) * (1.0f - fx) + byteAt (x1, y0) * fx));
            const int bottom = clamp ((int) (byteAt (x0, y1) * (1.0f - fx) + byteAt (x1, y1) * fx));
            result |= (SxPixel) clamp ((int) ((float) top * (1.0f - fy) + (float) bottom * fy)) << (8 * c);
        }

        return result;
    }

    /** Modes 0, 1 (and 2, 5), 3 and 4 of resampleFrom. */
    void resample (SxImageRgbaBytes& dest, const SxImageRgbaBytes& source, const SxRect& s, const SxRect& d, int mode)
    {
        // Sizes are compared after truncation, so widths of 20.4 and 20.0 count as equal. Such a
        // pair is copied unscaled whatever the mode, which is why this must come before any mode
        // is looked at.
        if ((int) (s.right - s.left) == (int) (d.right - d.left) && (int) (s.bottom - s.top) == (int) (d.bottom - d.top))
        {
            dest.copyRectFrom (source, { s.left, s.top, s.left + (float) (int) (s.right - s.left), s.top + (float) (int) (s.bottom - s.top) },
                               (int) d.left, (int) d.top);
            return;
        }

        // Only the loop bounds are clipped to the destination. Source positions below are still
        // measured from the unclipped d.left and d.top, so a rectangle that starts at -5 shows its
        // sixth column at x = 0 rather than its first.
        const int left = std::max ((int) d.left, 0), right = std::min ((int) d.right, dest.width - 1);
        const int top = std::max ((int) d.top, 0), bottom = std::min ((int) d.bottom, dest.height - 1);
        // Adding one turns an inclusive edge difference into a pixel count, and both counts are
        // truncated before dividing. Source edges 4.5 to 40 and destination edges 2.7 to 25.5 give
        // 36 / 23.
        const float scaleX = (float) (int) (s.right - s.left + 1) / (float) (int) (d.right - d.left + 1);
        const float scaleY = (float) (int) (s.bottom - s.top + 1) / (float) (int) (d.bottom - d.top + 1);
        // Mode 4 chooses by width alone: it averages unless the destination is wider than the
        // source, and the heights play no part.
        const bool area = mode == 3 || (mode == 4 && ! (d.right - d.left > s.right - s.left));

        for (int i = top; i <= bottom; ++i)
        {
            const float y = s.top + ((float) i - d.top) * scaleY;

            if (mode == 0)
            {
                const int row = (int) y;
                for (int j = left; j <= right; ++j)
                {
                    const int col = (int) (s.left + ((float) j - d.left) * scaleX);
                    // The cast truncates toward zero, so a position such as -0.5 still counts as
                    // row or column 0. Anything further outside writes a zero pixel instead of
                    // leaving the destination as it was.
                    const bool inside = row >= 0 && row < source.height && col >= 0 && col < source.width;
                    dest.setPixel (inside ? source.getPixel (col, row) : 0, j, i);
                }
                continue;
            }

            if (! area)
            {
                for (int j = left; j <= right; ++j)
                    dest.setPixel (bilinear (source, s.left + ((float) j - d.left) * scaleX, y), j, i);
                continue;
            }

            // The averaged band runs from this row's source position to the next row's, or one row
            // on if the next is not greater. Source rows touched in part count in full: at a scale
            // of 1.5 the first band takes rows 0 and 1 and the second takes rows 1 and 2.
            const float y1 = s.top + ((float) (i + 1) - d.top) * scaleY;
            const float rowEnd = std::min (y1 > y ? y1 : y + 1.0f, (float) source.height);
            // A band that starts at or beyond the end of the source leaves the destination row
            // untouched. Columns behave differently: an empty column range still writes a zero
            // pixel below.
            if (! (rowEnd > (float) (int) y))
                continue;

            for (int j = left; j <= right; ++j)
            {
                const float x0 = s.left + ((float) j - d.left) * scaleX;
                const float x1 = s.left + ((float) (j + 1) - d.left) * scaleX;
                const float colEnd = std::min (x1 > x0 ? x1 : x0 + 1.0f, (float) source.width);
                long long sums[4] = { 0, 0, 0, 0 }, count = 0;

                for (int r = (int) y; (float) r < rowEnd; ++r)
                    for (int c = (int) x0; (float) c < colEnd; ++c)
                    {
                        // Every visited cell is counted, including those left of or above the
                        // source, so they take part in the divisor of the mean.
                        ++count;
                        for (int k = 0; k < 4; ++k)
                            sums[k] += (source.getPixel (c, r) >> (8 * k)) & 0xff;
                    }

                SxPixel value = 0;
                if (count > 0)
                    for (int k = 0; k < 4; ++k)
                        value |= (SxPixel) (int) ((float) sums[k] * (1.0f / (float) count)) << (8 * k);
                dest.setPixel (value, j, i);
            }
        }
    }

    // Lays s over d with its alpha scaled by the mask byte, working in double precision. Colours
    // are rounded to nearest while the resulting alpha is truncated.
    void overWithMask (std::uint8_t* d, const std::uint8_t* s, int maskByte)
    {
        const int c = maskByte * s[0];
        if (c < 255)
            return;

        // Coverage is at least 1 here, so the combined alpha l is at least 1 and its reciprocal is
        // finite. With mask 128, an opaque source and destination alpha 100, f is 128 and l is 100
        // + 155 * 128 / 255, about 177.8, stored as 177.
        const int f = c / 255;
        const double l = (double) (255 - d[0]) * f / 255.0 + d[0];
        for (int k = 1; k < 4; ++k)
            d[k] = (std::uint8_t) clamp ((int) (((double) d[k] * (l - f) + (double) s[k] * f) * (1.0 / l) + 0.5));
        d[0] = (std::uint8_t) (int) l;
    }

    // Puts a colour over d with coverage f, which already includes the colour's own alpha;
    // colour[0] is therefore not read.
    void colourOver (std::uint8_t* d, const std::uint8_t* colour, int f)
    {
        // Leaving early keeps d as it is and also avoids dividing by zero when the destination
        // alpha is 0 too.
        if (f == 0)
            return;

        if (f == 255)
        {
            d[0] = 255;
            std::copy (colour + 1, colour + 4, d + 1);
            return;
        }

        // The share of the destination that stays visible. It is at most 255 - f, so f + r fits in
        // a byte: over an opaque pixel with f = 100, r is 155 and the new alpha is 255.
        const int r = r255 (d[0] * (255 - f));
        const float t = (float) (1.0 / (f + r));
        for (int k = 1; k < 4; ++k)
            d[k] = (std::uint8_t) (int) ((float) (colour[k] * f + d[k] * r) * t);
        d[0] = (std::uint8_t) (f + r);
    }

    // Puts the colour underneath the pixel p, the reverse of colourOver. A fully transparent pixel
    // takes the colour with its alpha, and an opaque one is left alone.
    void flatten (std::uint8_t* p, const std::uint8_t* colour)
    {
        const int a = p[0];
        if (a == 0)
        {
            std::copy (colour, colour + 4, p);
            return;
        }

        if (a == 255)
            return;

        // With an opaque colour o is exactly 255 - a, so the alpha written at the end is 255. With
        // a colour of alpha 0, o is 0 and the pixel keeps its alpha.
        const int o = r255 (colour[0] * (255 - a));
        const float t = (float) (1.0 / (a + o));
        for (int k = 1; k < 4; ++k)
            p[k] = (std::uint8_t) (int) ((float) (p[k] * a + colour[k] * o) * t);
        p[0] = (std::uint8_t) (a + o);
    }
}

// Points at the four bytes of a pixel, alpha first, in rows that follow each other without
// padding. There is no bounds check, so callers must pass coordinates inside the image.
std::uint8_t* samplingPixelAt (SxImageRgbaBytes& image, int x, int y)
{
    return image.pixels + ((size_t) y * (size_t) image.width + (size_t) x) * 4;
}

const std::uint8_t* maskAt (const SxImageAlphaByte& mask, int x, int y)
{
    return mask.pixels + (size_t) y * (size_t) mask.width + (size_t) x;
}

//==============================================================================
TEST (SxSampling, PositionsOutsideTheBufferClampInEveryMode)
{
    const RgbaPtr image = makeRandomPicture (7, 5, 1);

    // Mode 9 stands in for numbers outside the usual ones, which must clamp like the rest.
    for (int mode : { 0, 1, 2, 3, 9 })
    {
        EXPECT_EQ (image->samplePixel (mode, -3.0f, -3.0f), image->getPixel (0, 0)) << "mode " << mode;
        EXPECT_EQ (image->samplePixel (mode, 7.0f + 5.0f, 2.0f), image->getPixel (6, 2)) << "mode " << mode;
        EXPECT_EQ (image->samplePixel (mode, 3.0f, 99.0f), image->getPixel (3, 4)) << "mode " << mode;
        // A NaN fails every comparison, so a clamp can send it to either end depending on how it
        // is written. The sampler must send it to column 0.
        EXPECT_EQ (image->samplePixel (mode, std::numeric_limits<float>::quiet_NaN(), 1.0f), image->getPixel (0, 1)) << "mode " << mode;
    }
}

TEST (SxSampling, BilinearOnAPixelGivesThatPixelAndHalfwayTruncates)
{
    SxImageRgbaBytes image (2, 1);
    image.setPixel (makeSxPixel (0, 0, 0, 0), 0, 0);
    image.setPixel (makeSxPixel (255, 255, 255, 255), 1, 0);

    EXPECT_EQ (image.samplePixel (1, 0.0f, 0.0f), 0u);
    EXPECT_EQ (image.samplePixel (1, 1.0f, 0.0f), makeSxPixel (255, 255, 255, 255));
    // Halfway between 0 and 255 is 127.5, and truncation makes it 127; rounding to nearest would
    // give 128.
    EXPECT_EQ (image.samplePixel (1, 0.5f, 0.0f), makeSxPixel (127, 127, 127, 127));
}

TEST (SxSampling, BilinearEqualsItsStepsAtRandomPositions)
{
    const RgbaPtr image = makeRandomPicture (13, 9, 2);
    std::mt19937 random (3);
    // The range runs past a 13 x 9 picture on every side, so clamped positions are compared as
    // well as ordinary ones. The fixed seed makes a failure repeatable.
    std::uniform_real_distribution<float> position (-2.0f, 16.0f);

    for (int n = 0; n < 5000; ++n)
    {
        const float x = position (random), y = position (random);
        ASSERT_EQ (image->samplePixel (1, x, y), samplingOracle::bilinear (*image, x, y)) << x << ", " << y;
        ASSERT_EQ (sampleBilinear (*image, x, y), samplingOracle::bilinear (*image, x, y));
    }
}

TEST (SxSampling, CubicModesReproduceAConstantAndStayInRange)
{
    SxImageRgbaBytes flat (6, 6);
    flat.fill (makeSxPixel (200, 10, 128, 255));
    const RgbaPtr noisy = makeRandomPicture (6, 6, 4);

    for (int mode : { 2, 3 })
        for (float x : { 0.25f, 1.5f, 2.75f, 4.9f })
        {
            // Interpolating equal neighbours must give back their value exactly, so weights that
            // add up to slightly less than one would show here as 199 instead of 200.
            EXPECT_EQ (flat.samplePixel (mode, x, x * 0.7f), makeSxPixel (200, 10, 128, 255)) << mode;
            (void) noisy->samplePixel (mode, x, 5.0f - x);   // neighbours at the edges are clamped into the buffer
        }
}

// The picture reader hands back 0 x 0 buffers for files that are not pictures; nothing may read them.
TEST (SxSampling, EmptyBuffersSampleAsTransparentBlack)
{
    // Covers both a buffer that was never given a size and one with a height but no width, since a
    // check on the height alone would miss the second.
    SxImageRgbaBytes empty, zeroSized (0, 5);

    for (int mode : { 0, 1, 2, 3 })
    {
        EXPECT_EQ (empty.samplePixel (mode, 0.0f, 0.0f), 0u);
        EXPECT_EQ (zeroSized.samplePixel (mode, 1.0f, 1.0f), 0u);
    }

    EXPECT_EQ (sampleBilinear (empty, 3.0f, 3.0f), 0u);

    SxImageRgbaBytes dest (5, 4);
    dest.fill (makeSxPixel (9, 9, 9, 9));
    // The source rectangle spans 10 x 10 and the destination 5 x 4, so the copy for equal sizes is
    // not taken and the sampling itself meets the empty source.
    dest.resampleFrom (empty, { 0.0f, 0.0f, 9.0f, 9.0f }, { 0.0f, 0.0f, 4.0f, 3.0f }, 1);
    EXPECT_EQ (dest.getPixel (2, 2), 0u);

    dest.fill (makeSxPixel (9, 9, 9, 9));
    dest.fillWithTiledImage (empty, 1.0f);
    EXPECT_EQ (dest.getPixel (4, 3), 0u);

    dest.fill (makeSxPixel (9, 9, 9, 9));
    dest.resampleFrom (empty, { 0.0f, 0.0f, 9.0f, 9.0f }, { 0.0f, 0.0f, 4.0f, 3.0f }, 3);
    // Averaging skips rows that have no source rows behind them, so the nines stay, while bilinear
    // sampling above overwrote them with zeros.
    EXPECT_EQ (dest.getPixel (1, 1), makeSxPixel (9, 9, 9, 9)) << "rows past the empty source are left as they were";

    // No refill is needed first: the averaging call left the nines in place, so a zero here must
    // come from this call.
    dest.resampleFrom (empty, { 0.0f, 0.0f, 9.0f, 9.0f }, { 0.0f, 0.0f, 4.0f, 3.0f }, 0);
    EXPECT_EQ (dest.getPixel (1, 1), 0u);
}

//==============================================================================
TEST (SxSampling, EqualSizedResamplingCopiesBitForBit)
{
    const RgbaPtr source = makeRandomPicture (40, 30, 5);

    for (int mode : { 0, 1, 2, 3, 4, 5 })
    {
        SxImageRgbaBytes dest (40, 30);
        dest.resampleFrom (*source, { 0.0f, 0.0f, 39.0f, 29.0f }, { 0.0f, 0.0f, 39.0f, 29.0f }, mode);
        EXPECT_TRUE (samePixels (dest, *source)) << "mode " << mode;
    }

    // An offset rectangle lands where copyRectFrom puts it.
    const RgbaPtr background = makeRandomPicture (25, 25, 6);
    RgbaPtr viaResample = copyOf (*background), viaCopy = copyOf (*background);
    // The widths are both 20.4 and the heights 17.0 and 17.3, which truncate to 20 and 17, so this
    // is a plain copy to (-4, 9). It hangs over the left and bottom edges of the 25 x 25
    // background, which brings clipping in too.
    viaResample->resampleFrom (*source, { 5.5f, 3.0f, 25.9f, 20.0f }, { -4.0f, 9.2f, 16.4f, 26.5f }, 1);
    viaCopy->copyRectFrom (*source, { 5.5f, 3.0f, 25.5f, 20.0f }, -4, 9);
    EXPECT_EQ (firstDifference (*viaResample, *viaCopy), "");
}

TEST (SxSampling, AreaAverageOfFourByFourToTwoByTwoGivesTruncatedMeans)
{
    SxImageRgbaBytes source (4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // The largest value is 3 * 17 + 3 * 40 + 3 = 174, so nothing wraps, and the four
            // channels get different patterns so that swapped channels would be noticed.
            const auto v = (std::uint8_t) (x * 17 + y * 40 + 3);
            source.setPixel (makeSxPixel ((std::uint8_t) (255 - v), v, (std::uint8_t) (v / 2), (std::uint8_t) (v ^ 0x0f)), x, y);
        }

    SxImageRgbaBytes dest (2, 2);
    dest.resampleFrom (source, { 0.0f, 0.0f, 3.0f, 3.0f }, { 0.0f, 0.0f, 1.0f, 1.0f }, 3);

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 4; ++c)
            {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += (source.getPixel (x * 2 + dx, y * 2 + dy) >> (8 * c)) & 0xff;
                // Each destination pixel averages its own 2 x 2 block. For the top left block the
                // second channel holds 3, 20, 43 and 60, which sum to 126 and give 31 rather than
                // 31.5.
                EXPECT_EQ ((dest.getPixel (x, y) >> (8 * c)) & 0xff, (SxPixel) (sum / 4)) << x << ", " << y << " byte " << c;
            }
}

TEST (SxSampling, ModeFourShrinksByAreaAndEnlargesBilinearly)
{
    const RgbaPtr source = makeRandomPicture (9, 7, 7);
    const SxRect whole { 0.0f, 0.0f, 8.0f, 6.0f };

    for (auto [w, h] : { std::pair<int, int> { 4, 3 }, std::pair<int, int> { 11, 9 } })
    {
        const SxRect target { 0.0f, 0.0f, (float) (w - 1), (float) (h - 1) };
        SxImageRgbaBytes viaFour (w, h), expected (w, h);
        viaFour.resampleFrom (*source, whole, target, 4);
        // Going from 9 columns to 4 must match averaging, mode 3, and going to 11 must match
        // bilinear, mode 1.
        expected.resampleFrom (*source, whole, target, w < 9 ? 3 : 1);
        EXPECT_TRUE (samePixels (viaFour, expected)) << w << " x " << h;
    }
}

TEST (SxSampling, ModesAboveFiveDoNothing)
{
    const RgbaPtr source = makeRandomPicture (9, 7, 8);
    SxImageRgbaBytes dest (4, 4);
    dest.fill (makeSxPixel (1, 2, 3, 4));
    const RgbaPtr before = copyOf (dest);

    // Negative numbers are refused as well. The source and destination sizes differ here, since
    // equal ones are copied without regard to the sampling method.
    for (int mode : { 6, 50, -1 })
        dest.resampleFrom (*source, { 0.0f, 0.0f, 8.0f, 6.0f }, { 0.0f, 0.0f, 3.0f, 3.0f }, mode);

    EXPECT_TRUE (samePixels (dest, *before));
}

// One geometry for the comparison below. The sizes are those of the buffers, and the rectangles
// may lie partly outside them or have fractional edges.
struct ResampleCase
{
    const char* name;
    int sourceWidth, sourceHeight, destWidth, destHeight;
    SxRect source, dest;
};

// The later rows aim at the edges: rectangles that begin before 0 or run past the destination, 13
// source rows asked of a picture with 6, and a destination one row high, for which the vertical
// scale is 20.
const ResampleCase resampleCases[] = {
    { "shrink",                        61, 45, 23, 17, { 0, 0, 60, 44 },       { 0, 0, 22, 16 } },
    { "shrink by a non-integer scale", 67, 31, 29, 13, { 0, 0, 66, 30 },       { 0, 0, 28, 12 } },
    { "enlarge",                       13, 9,  41, 30, { 0, 0, 12, 8 },        { 0, 0, 40, 29 } },
    { "part into part",                50, 40, 33, 27, { 4.5f, 3.2f, 40, 30 },  { 2.7f, 1.1f, 25.5f, 20.9f } },
    { "source starting before 0",      30, 20, 21, 14, { -6, -4, 29, 19 },     { 0, 0, 20, 13 } },
    { "destination sticking out",      30, 20, 21, 14, { 0, 0, 29, 19 },       { -5, -3, 30, 25 } },
    { "source taller than itself",     10, 6,  7, 19,  { 0, 0, 9, 12 },        { 0, 0, 6, 18 } },
    { "flat destination row",          30, 20, 25, 3,  { 0, 0, 29, 19 },       { 0, 1, 24, 1 } },
};

TEST (SxSampling, ResamplingEqualsItsStepsOnBothPaths)
{
    unsigned seed = 20;

    for (const auto& c : resampleCases)
    {
        const RgbaPtr source = makeRandomPicture (c.sourceWidth, c.sourceHeight, ++seed);
        const RgbaPtr background = makeRandomPicture (c.destWidth, c.destHeight, ++seed);

        for (int mode : { 0, 1, 3, 4 })
        {
            // Starting from the background rather than a blank picture means that pixels the call
            // must not touch are compared too.
            RgbaPtr expected = copyOf (*background);
            samplingOracle::resample (*expected, *source, c.source, c.dest, mode);

            for (bool plain : { false, true })
            {
                // The object has to exist before the call under test and live until after it, so
                // it is held in a pointer that stays null on the other pass. It is destroyed at
                // the end of each pass, before the next one starts.
                std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
                RgbaPtr dest = copyOf (*background);
                dest->resampleFrom (*source, c.source, c.dest, mode);
                EXPECT_EQ (firstDifference (*dest, *expected), "") << c.name << ", mode " << mode << (plain ? ", plain" : ", fast");
            }
        }
    }
}

// A source rectangle that reaches past the source's last row maps destination rows onto rows that do not
// exist: they become transparent rather than being read past the end.
TEST (SxSampling, NearestRowsPastTheSourceBecomeTransparent)
{
    const RgbaPtr source = makeRandomPicture (4, 3, 9);
    SxImageRgbaBytes dest (4, 8);
    dest.fill (makeSxPixel (7, 7, 7, 7));
    dest.resampleFrom (*source, { 0.0f, 0.0f, 3.0f, 9.0f }, { 0.0f, 0.0f, 3.0f, 7.0f }, 0);

    for (int y = 0; y < 8; ++y)
    {
        // Ten source rows spread over eight give a step of 1.25, so destination rows 0 to 2 read
        // source rows 0 to 2. Row 3 maps to 3.75, past the three rows that exist, and it and the
        // rows after it must be zero.
        const int sourceRow = (int) ((float) y * (10.0f / 8.0f));
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (dest.getPixel (x, y), sourceRow < 3 ? source->getPixel (x, sourceRow) : 0u) << x << ", " << y;
    }
}

//==============================================================================
TEST (SxSampling, ResizeReplacesThePixelsAndKeepsTheId)
{
    const RgbaPtr original = makeRandomPicture (20, 16, 10);

    RgbaPtr image = copyOf (*original);
    const juce::String id = image->id;
    // No resampling method has number 50, so nothing is drawn into the new buffer. This shows that
    // it starts out zeroed and that the size and id are handled apart from the sampling.
    image->resize (7, 5, 50);
    EXPECT_EQ (image->width, 7);
    EXPECT_EQ (image->height, 5);
    EXPECT_EQ (image->id, id);
    EXPECT_TRUE (image->ownsPixels);
    for (size_t i = 0; i < image->getNumBytes(); ++i)
        ASSERT_EQ (image->pixels[i], 0);

    // Mode 4 has to settle on averaging for 9 columns out of 20 and on bilinear for 31.
    for (auto [w, h, viaMode] : { std::tuple<int, int, int> { 9, 8, 3 }, std::tuple<int, int, int> { 31, 20, 1 } })
    {
        RgbaPtr resized = copyOf (*original);
        resized->resize (w, h, 4);
        SxImageRgbaBytes expected (w, h);
        expected.resampleFrom (*original, { 0.0f, 0.0f, 19.0f, 15.0f }, { 0.0f, 0.0f, (float) (w - 1), (float) (h - 1) }, viaMode);
        EXPECT_TRUE (samePixels (*resized, expected)) << w << " x " << h;
    }
}

// A buffer may borrow its pixels. Resizing must not free memory that is not its own.
TEST (SxSampling, ResizingABorrowingBufferLeavesTheBorrowedPixels)
{
    // All bytes are equal, so the expected pixel does not depend on which part of the picture is
    // sampled or cropped. The vector lives outside the loop and so outlasts each image that
    // borrows from it.
    std::vector<std::uint8_t> borrowed (6 * 4 * 4, 0x5a);
    const std::vector<std::uint8_t> before = borrowed;

    for (int which = 0; which < 2; ++which)
    {
        SxImageRgbaBytes image;
        image.pixels = borrowed.data();
        image.width = 6;
        image.height = 4;
        // The vector owns this memory, so the flag must be cleared before the image is resized or
        // destroyed.
        image.ownsPixels = false;

        if (which == 0)
            image.resize (3, 2, 1);
        else
            image.resizeToFill ({ 0.0f, 0.0f, 4.0f, 4.0f }, 1);

        EXPECT_TRUE (image.ownsPixels);
        EXPECT_NE (image.pixels, borrowed.data());
        EXPECT_EQ (image.getPixel (1, 1), makeSxPixel (0x5a, 0x5a, 0x5a, 0x5a));
        // After the resize the image must own fresh memory, and the borrowed bytes must be neither
        // freed nor written.
        EXPECT_EQ (borrowed, before);
    }
}

TEST (SxSampling, ResizeToFillShowsTheMiddleOfTheCover)
{
    const RgbaPtr wide = makeRandomPicture (200, 100, 11);
    RgbaPtr filled = copyOf (*wide);
    filled->resizeToFill ({ 0.0f, 0.0f, 99.0f, 99.0f }, 1);

    ASSERT_EQ (filled->width, 100);
    ASSERT_EQ (filled->height, 100);
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ (filled->getPixel (x, y), wide->getPixel (x + 50, y)) << x << ", " << y;

    const RgbaPtr tall = makeRandomPicture (50, 100, 12);
    RgbaPtr filledTall = copyOf (*tall);
    filledTall->resizeToFill ({ 0.0f, 0.0f, 49.0f, 49.0f }, 1);
    // The same for height: 50 of the 100 rows are surplus, so 25 are cut from the top.
    for (int y = 0; y < 50; ++y)
        ASSERT_EQ (filledTall->getPixel (7, y), tall->getPixel (7, y + 25)) << y;
}

// The new buffer has only the target's size, so the picture is centred in it wherever the target lies.
TEST (SxSampling, ResizeToFillCentresWhateverTheTargetPosition)
{
    const RgbaPtr wide = makeRandomPicture (200, 100, 13);
    RgbaPtr atOrigin = copyOf (*wide), elsewhere = copyOf (*wide);
    atOrigin->resizeToFill ({ 0.0f, 0.0f, 79.0f, 59.0f }, 1);
    // Both targets measure 80 x 60 and differ only in position, which must not shift the crop.
    elsewhere->resizeToFill ({ 310.0f, -20.0f, 389.0f, 39.0f }, 1);
    EXPECT_EQ (firstDifference (*elsewhere, *atOrigin), "");
}

TEST (SxSampling, TiledFillEqualsItsStepsOnBothPaths)
{
    const RgbaPtr texture = makeRandomPicture (16, 11, 14);

    for (float scale : { 1.0f, 0.7f, 2.3f })
    {
        SxImageRgbaBytes expected (53, 37);
        for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 53; ++x)
            {
                // The remainder is taken in double precision from a quotient already rounded to
                // float, and that order affects the last bits. At scale 0.7, x = 12 lies at 17.14
                // in the texture and wraps to 1.14.
                const float u = (float) std::fmod ((double) ((float) x / scale), 16.0);
                const float v = (float) std::fmod ((double) ((float) y / scale), 11.0);
                // The reference clamps at the texture's edge instead of wrapping, so position 15.5
                // blends column 15 with itself and not with column 0. Tiles therefore meet without
                // being blended across the seam.
                expected.setPixel (samplingOracle::bilinear (*texture, u, v), x, y);
            }

        for (bool plain : { false, true })
        {
            std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
            SxImageRgbaBytes tiled (53, 37);
            tiled.fillWithTiledImage (*texture, scale);
            EXPECT_EQ (firstDifference (tiled, expected), "") << "scale " << scale << (plain ? ", plain" : ", fast");
        }
    }
}

//==============================================================================
TEST (SxSampling, MaskedOverEqualsItsStepsOnBothPaths)
{
    const RgbaPtr dest = makeRandomPicture (37, 23, 15);
    const RgbaPtr source = makeRandomPicture (37, 23, 16);
    const AlphaPtr mask = makeRandomMask (37, 23, 17);
    const SxRect region { 2.5f, 1.0f, 33.2f, 20.0f };

    for (const SxRect* r : { (const SxRect*) nullptr, &region })
    {
        RgbaPtr expected = copyOf (*dest);
        // Region edges are truncated and inclusive: 2.5 to 33.2 means columns 2 to 33. Without a
        // region the whole 37 x 23 picture is composited.
        for (int y = r ? 1 : 0; y <= (r ? 20 : 22); ++y)
            for (int x = r ? 2 : 0; x <= (r ? 33 : 36); ++x)
                samplingOracle::overWithMask (samplingPixelAt (*expected, x, y), samplingPixelAt (*source, x, y), *maskAt (*mask, x, y));

        for (bool plain : { false, true })
        {
            std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
            RgbaPtr out = copyOf (*dest);
            out->compositeOverWithMask (*source, *mask, r);
            EXPECT_EQ (firstDifference (*out, *expected), "") << (plain ? "plain" : "fast") << (r ? ", region" : "");
        }
    }
}

// Every destination alpha against every coverage 1..255 (mask byte f over an opaque source gives coverage f),
// so every value the double-precision steps can take is checked on both paths.
TEST (SxSampling, MaskedOverEqualsItsStepsForEveryAlphaAndCoverage)
{
    const RgbaPtr dest = makeRandomPicture (256, 255, 27);
    const RgbaPtr source = makeRandomPicture (256, 255, 28);
    SxImageAlphaByte mask (256, 255);

    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 256; ++x)
        {
            // The column sets the destination alpha and the row sets the coverage, so one picture
            // holds all 256 x 255 pairs. Coverage 0 is left out because it returns before any
            // arithmetic.
            samplingPixelAt (*dest, x, y)[0] = (std::uint8_t) x;
            samplingPixelAt (*source, x, y)[0] = 255;
            mask.pixels[y * 256 + x] = (std::uint8_t) (y + 1);
        }

    RgbaPtr expected = copyOf (*dest);
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 256; ++x)
            samplingOracle::overWithMask (samplingPixelAt (*expected, x, y), samplingPixelAt (*source, x, y), *maskAt (mask, x, y));

    for (bool plain : { false, true })
    {
        std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
        RgbaPtr out = copyOf (*dest);
        out->compositeOverWithMask (*source, mask);
        EXPECT_EQ (firstDifference (*out, *expected), "") << (plain ? "plain" : "fast");
    }
}

TEST (SxSampling, MaskedOverBelowOneStepOfCoverageChangesNothing)
{
    SxImageRgbaBytes dest (1, 1), source (1, 1);
    SxImageAlphaByte mask (1, 1);
    dest.setPixel (makeSxPixel (100, 20, 30, 40), 0, 0);
    source.setPixel (makeSxPixel (254, 250, 250, 250), 0, 0);
    // The product 1 * 254 is just below 255, so coverage comes to 0 and even the colours must stay
    // as they are. An opaque source would have reached coverage 1.
    mask.pixels[0] = 1;
    dest.compositeOverWithMask (source, mask);
    EXPECT_EQ (dest.getPixel (0, 0), makeSxPixel (100, 20, 30, 40));
}

TEST (SxSampling, ColourThroughMaskEqualsItsStepsOnBothPaths)
{
    const RgbaPtr dest = makeRandomPicture (45, 19, 18);
    const AlphaPtr mask = makeRandomMask (45, 19, 19);

    // An opaque, a partly transparent and a fully transparent colour. The last gives coverage 0
    // under any mask, so the picture must come back unchanged.
    for (SxPixel colour : { makeSxPixel (255, 200, 10, 90), makeSxPixel (140, 0, 255, 33), makeSxPixel (0, 1, 2, 3) })
    {
        std::uint8_t colourBytes[4];
        std::memcpy (colourBytes, &colour, 4);
        RgbaPtr expected = copyOf (*dest);
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 45; ++x)
            {
                // The colour's alpha becomes a float fraction, is multiplied by the mask byte and
                // is then truncated. Alpha 140 under mask 128 gives 70.27, so 70.
                const int f = (int) (((float) colourBytes[0] / 255.0f) * (float) *maskAt (*mask, x, y)) & 0xff;
                samplingOracle::colourOver (samplingPixelAt (*expected, x, y), colourBytes, f);
            }

        for (bool plain : { false, true })
        {
            std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
            RgbaPtr out = copyOf (*dest);
            out->fillColorThroughMask (colour, *mask);
            EXPECT_EQ (firstDifference (*out, *expected), "") << (plain ? "plain" : "fast") << ", colour " << colour;
        }
    }
}

// Callers hand in regions that reach past the mask or the source; nothing outside any of them is touched.
TEST (SxSampling, MaskedCompositesClipTheRegionToEveryBuffer)
{
    const RgbaPtr dest = makeRandomPicture (30, 20, 20);
    const RgbaPtr source = makeRandomPicture (25, 14, 21);
    const AlphaPtr mask = makeRandomMask (18, 22, 22);
    const SxRect region { -3.0f, -2.0f, 60.0f, 40.0f };

    RgbaPtr expected = copyOf (*dest);
    // The overlap of all three buffers is 18 columns, limited by the mask, and 14 rows, limited by
    // the source. The region reaches past them on every side and so limits nothing.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 18; ++x)
            samplingOracle::overWithMask (samplingPixelAt (*expected, x, y), samplingPixelAt (*source, x, y), *maskAt (*mask, x, y));

    for (bool plain : { false, true })
    {
        std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
        RgbaPtr out = copyOf (*dest);
        out->compositeOverWithMask (*source, *mask, &region);
        EXPECT_EQ (firstDifference (*out, *expected), "");
    }

    const std::uint8_t colour[4] = { 255, 10, 20, 30 };
    RgbaPtr expectedColour = copyOf (*dest);
    // There is no source picture in this call, so the rows run to the destination's 20 instead of
    // stopping at 14. The colour is opaque, which makes the mask byte itself the coverage.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 18; ++x)
            samplingOracle::colourOver (samplingPixelAt (*expectedColour, x, y), colour, *maskAt (*mask, x, y));

    for (bool plain : { false, true })
    {
        std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
        RgbaPtr out = copyOf (*dest);
        out->fillColorThroughMask (makeSxPixel (255, 10, 20, 30), *mask, &region);
        EXPECT_EQ (firstDifference (*out, *expectedColour), "");
    }
}

TEST (SxSampling, FlatteningEqualsItsStepsAndOpaqueColourLeavesNoAlpha)
{
    const RgbaPtr picture = makeRandomPicture (41, 17, 23);

    for (SxPixel colour : { 0xffffffffu, makeSxPixel (255, 30, 60, 90), makeSxPixel (100, 30, 60, 90), 0u })
    {
        std::uint8_t colourBytes[4];
        std::memcpy (colourBytes, &colour, 4);
        RgbaPtr expected = copyOf (*picture);
        for (size_t i = 0; i < (size_t) 41 * 17; ++i)
            samplingOracle::flatten (expected->pixels + i * 4, colourBytes);

        for (bool plain : { false, true })
        {
            std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
            RgbaPtr out = copyOf (*picture);
            out->flattenOntoColor (colour, 0);
            EXPECT_EQ (firstDifference (*out, *expected), "") << (plain ? "plain" : "fast") << ", colour " << colour;

            // Over an opaque colour, a pixel of alpha 100 gains 155 from beneath and ends at 255.
            // This is checked apart from the reference, so a mistake shared by both would still
            // show.
            if (colourBytes[0] == 255)
            {
                for (size_t i = 0; i < (size_t) 41 * 17; ++i)
                    ASSERT_EQ (out->pixels[i * 4], 255);
            }
        }
    }
}

TEST (SxSampling, MultiplyingAlphaEqualsItsStepsAndStaysInsideBothBuffers)
{
    const RgbaPtr picture = makeRandomPicture (39, 21, 24);
    const RgbaPtr other = makeRandomPicture (39, 21, 25);
    const RgbaPtr smaller = makeRandomPicture (20, 9, 26);

    // The four numbers at the end are the inclusive bounds expected after the region has been
    // truncated and clipped to both pictures. They are written by hand so that the test does not
    // repeat the clipping it checks.
    struct Case { const RgbaPtr* other; bool hasRegion; SxRect region; int right, bottom, left, top; };
    // Edges 3.9 and 30.5 become columns 3 and 30. The 20 x 9 picture limits the area to column 19
    // and row 8, both without a region and with one that reaches far outside.
    const Case cases[] = {
        { &other, false, {}, 38, 20, 0, 0 },
        { &other, true, { 3.9f, 2.0f, 30.5f, 12.0f }, 30, 12, 3, 2 },
        { &smaller, false, {}, 19, 8, 0, 0 },
        { &smaller, true, { -5.0f, -5.0f, 100.0f, 100.0f }, 19, 8, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const SxImageRgbaBytes& o = **c.other;
        RgbaPtr expected = copyOf (*picture);
        for (int y = c.top; y <= c.bottom; ++y)
            for (int x = c.left; x <= c.right; ++x)
                samplingPixelAt (*expected, x, y)[0] = (std::uint8_t) (int) ((float) samplingPixelAt (*expected, x, y)[0]
                                                                   * ((float) ((o.getPixel (x, y)) & 0xff) / 255.0f));

        for (bool plain : { false, true })
        {
            std::unique_ptr<PlainPathsOnly> plainOnly (plain ? new PlainPathsOnly() : nullptr);
            RgbaPtr out = copyOf (*picture);
            out->multiplyAlphaBy (o, c.hasRegion ? &c.region : nullptr);
            EXPECT_EQ (firstDifference (*out, *expected), "") << (plain ? "plain" : "fast");
        }
    }
}

} // namespace
