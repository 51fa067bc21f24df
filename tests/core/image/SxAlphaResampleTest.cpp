/*
 * Checks the copying of a rectangle of one 8-bit mask into a rectangle of another, with scaling by
 * nearest pixel, bilinear, Catmull-Rom or area average. Rectangle edges are whole pixel numbers
 * and inclusive, so a mask 16 wide is covered by 0 to 15. For most scaled copies a slow reference
 * written out step by step gives the expected bytes, and whole masks are compared at once. Copies
 * of equal size, single samples, one-pixel targets and empty masks are checked against values
 * known in advance.
 */
#include <gtest/gtest.h>

#include "core/image/SxAlphaResample.h"
#include "tests/core/image/SxPixelTestPictures.h"

#include <cmath>

namespace
{

// Coordinates outside the mask read the nearest edge pixel. The mask must have at least one pixel,
// as the clamp has no valid index to give otherwise.
int byteAt (const SxImageAlphaByte& mask, int x, int y)
{
    x = std::min (std::max (x, 0), mask.width - 1);
    y = std::min (std::max (y, 0), mask.height - 1);
    return mask.pixels[(size_t) y * (size_t) mask.width + (size_t) x];
}

bool sameMaskBytes (const SxImageAlphaByte& a, const SxImageAlphaByte& b)
{
    // The sizes are compared first, so one byte count is right for both masks when memcmp runs.
    return a.width == b.width && a.height == b.height && std::memcmp (a.pixels, b.pixels, a.getNumBytes()) == 0;
}

AlphaPtr copyOfMask (const SxImageAlphaByte& mask)
{
    AlphaPtr copy (new SxImageAlphaByte (mask.width, mask.height));
    std::memcpy (copy->pixels, mask.pixels, mask.getNumBytes());
    return copy;
}

// The reference for rectangles with whole-number edges that differ in extent, written from the steps;
// reads are clamped into the source.
void referenceCopy (SxImageAlphaByte& dest, const SxImageAlphaByte& source, SxRect s, SxRect d, int mode)
{
    // Only the loop range is clipped. The scale below still uses the full rectangle, so clipping
    // cuts pixels off without shifting the rest.
    const int left = std::max ((int) d.left, 0), right = std::min ((int) d.right, dest.width - 1);
    const int top = std::max ((int) d.top, 0), bottom = std::min ((int) d.bottom, dest.height - 1);
    // A rectangle one pixel wide has extent 0, so at least 1 is used as the divisor.
    const float u = std::max (d.right - d.left, 1.0f), v = std::max (d.bottom - d.top, 1.0f);
    // Mode 4 decides by width alone: wider than the source is bilinear, anything else area
    // average. Mode 2 has no branch here, so it must not be passed in.
    const bool bilinear = mode == 1 || (mode == 4 && d.right - d.left > s.right - s.left);

    for (int i = top; i <= bottom; ++i)
        for (int j = left; j <= right; ++j)
        {
            std::uint8_t& out = dest.pixels[(size_t) i * (size_t) dest.width + (size_t) j];

            if (mode == 0)
            {
                // Multiplies before dividing, while the bilinear branch multiplies by 1 / u. Float
                // rounding can differ between the two, so the order belongs to the expected
                // result.
                out = (std::uint8_t) byteAt (source, (int) (s.left + (s.right - s.left) * ((float) j - d.left) / u),
                                             (int) (s.top + (s.bottom - s.top) * ((float) i - d.top) / v));
            }
            else if (bilinear)
            {
                const float x = s.left + (s.right - s.left) * ((float) j - d.left) * (1.0f / u);
                const float y = s.top + (s.bottom - s.top) * ((float) i - d.top) * (1.0f / v);
                const int y0 = std::min (std::max ((int) y, 0), source.height - 1);
                const int y1 = y0 == source.height - 1 ? y0 : y0 + 1;
                const int x0 = (int) x;
                const int x1 = x0 == source.width - 1 ? x0 : x0 + 1;
                // Weights in 256ths: x = 2.25 gives column 2 and kx = 64, so the pixel to the
                // right counts 64 and the left one 192.
                const int kx = (int) ((x - (float) x0) * 256.0f), ky = (int) ((y - (float) y0) * 256.0f);
                // The rows are blended first, each rounded back to a byte, and then the two
                // results. Adding 127 leaves equal neighbours unchanged: (v * 256 + 127) >> 8 is
                // v.
                const int t = ((byteAt (source, x0, y0) * (256 - kx) + byteAt (source, x1, y0) * kx + 127) >> 8) & 0xff;
                const int b = ((byteAt (source, x0, y1) * (256 - kx) + byteAt (source, x1, y1) * kx + 127) >> 8) & 0xff;
                out = (std::uint8_t) ((t * (256 - ky) + b * ky + 127) >> 8);
            }
            else
            {
                // Uses the raw extents, so in this branch the destination must be more than one
                // pixel in each direction.
                const float sx = (s.right - s.left) / (d.right - d.left), sy = (s.bottom - s.top) / (d.bottom - d.top);
                const float x0 = s.left + ((float) j - d.left) * sx, x1 = s.left + ((float) (j + 1) - d.left) * sx;
                const float y0 = s.top + ((float) i - d.top) * sy, y1 = s.top + ((float) (i + 1) - d.top) * sy;
                // Takes in at least one column even if the span is empty, and stops at the
                // source's right edge.
                const float colEnd = std::min (x1 > x0 ? x1 : x0 + 1.0f, (float) source.width);
                const float rowEnd = std::min (y1 > y0 ? y1 : y0 + 1.0f, (float) source.height);
                // A row that starts below the source leaves the destination pixel as it was. A
                // span right of the source, by contrast, finds no columns and writes 0 further
                // down.
                if (! (rowEnd > (float) (int) y0))
                    continue;

                long long sum = 0, count = 0;
                // Pixels touched only in part count in full. Shrinking 40 columns to 17 steps by
                // 39 / 16 = 2.4375, so pixel 0 averages columns 0 to 2 and pixel 1 columns 2 to 4.
                for (int r = (int) y0; (float) r < rowEnd; ++r)
                    for (int c = (int) x0; (float) c < colEnd; ++c)
                    {
                        sum += byteAt (source, c, r);
                        ++count;
                    }

                out = count > 0 ? (std::uint8_t) (int) ((1.0f / (float) count) * (float) sum) : 0;
            }
        }
}

//==============================================================================
TEST (SxAlphaResample, RectanglesComeBackTruncated)
{
    const AlphaPtr source = makeRandomMask (20, 20, 1);
    SxImageAlphaByte dest (30, 30);
    // The negative top shows the direction of the truncation: -2.5 becomes -2, not -3.
    SxRect s { 0.7f, 0.7f, 10.9f, 10.9f }, d { 1.5f, -2.5f, 25.99f, 7.2f };

    copyImageRect (dest, *source, s, d, 1);
    EXPECT_EQ (s.left, 0.0f);   EXPECT_EQ (s.top, 0.0f);   EXPECT_EQ (s.right, 10.0f);   EXPECT_EQ (s.bottom, 10.0f);
    EXPECT_EQ (d.left, 1.0f);   EXPECT_EQ (d.top, -2.0f);  EXPECT_EQ (d.right, 25.0f);   EXPECT_EQ (d.bottom, 7.0f);

    // Also when the mode does nothing.
    SxRect s2 { 2.5f, 2.5f, 3.5f, 3.5f }, d2 { 0.5f, 0.5f, 9.5f, 9.5f };
    const AlphaPtr before = copyOfMask (dest);
    copyImageRect (dest, *source, s2, d2, 5);
    EXPECT_EQ (s2.left, 2.0f);
    EXPECT_EQ (d2.right, 9.0f);
    EXPECT_TRUE (sameMaskBytes (dest, *before));
}

TEST (SxAlphaResample, EqualExtentsAreClippedCopies)
{
    const AlphaPtr source = makeRandomMask (16, 12, 2);

    SxImageAlphaByte whole (16, 12);
    // With equal extents the mode plays no part: the area average asked for here must still give
    // an exact copy.
    SxRect s { 0, 0, 15, 11 }, d { 0, 0, 15, 11 };
    copyImageRect (whole, *source, s, d, 3);
    EXPECT_TRUE (sameMaskBytes (whole, *source));

    SxImageAlphaByte part (10, 10);
    SxRect s2 { 3, 2, 14, 9 }, d2 { -2, 4, 9, 11 };
    copyImageRect (part, *source, s2, d2, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            // The offset between the rectangles: 3 - (-2) = 5 across and 2 - 4 = -2 down. Rows 0
            // to 3 lie above the destination rectangle and keep the 0 of a new mask.
            const int sx = x + 5, sy = y - 2;
            const bool copied = y >= 4 && sx <= 14 && sy <= 9;
            EXPECT_EQ (byteAt (part, x, y), copied ? byteAt (*source, sx, sy) : 0) << x << ", " << y;
        }
}

TEST (SxAlphaResample, EveryModeEqualsItsSteps)
{
    // The last row starts left of its destination and ends below it. It also shrinks across (27 to
    // 22) while it enlarges down (21 to 29).
    struct Case { const char* name; int sw, sh, dw, dh; SxRect s, d; };
    const Case cases[] = {
        { "shrink",           40, 30, 17, 11, { 0, 0, 39, 29 }, { 0, 0, 16, 10 } },
        { "enlarge",          9,  7,  30, 22, { 0, 0, 8, 6 },   { 0, 0, 29, 21 } },
        { "part into part",   40, 30, 25, 25, { 3, 4, 30, 25 }, { -2, 1, 20, 30 } },
    };

    unsigned seed = 10;
    for (const auto& c : cases)
    {
        const AlphaPtr source = makeRandomMask (c.sw, c.sh, ++seed);
        // Random bytes instead of zeros, so a write outside the destination rectangle shows up.
        const AlphaPtr background = makeRandomMask (c.dw, c.dh, ++seed);

        for (int mode : { 0, 1, 3, 4 })
        {
            AlphaPtr expected = copyOfMask (*background), out = copyOfMask (*background);
            referenceCopy (*expected, *source, c.s, c.d, mode);
            // Fresh copies for each mode, because copyImageRect writes the truncated edges back.
            SxRect s = c.s, d = c.d;
            copyImageRect (*out, *source, s, d, mode);
            EXPECT_TRUE (sameMaskBytes (*out, *expected)) << c.name << ", mode " << mode;
        }
    }
}

TEST (SxAlphaResample, ModeFourShrinksByAreaAndEnlargesBilinearly)
{
    const AlphaPtr source = makeRandomMask (12, 10, 3);

    // The source is 12 wide, so width 5 must equal mode 3 and width 25 mode 1.
    for (auto [w, h] : { std::pair<int, int> { 5, 4 }, std::pair<int, int> { 25, 21 } })
    {
        SxImageAlphaByte viaFour (w, h), expected (w, h);
        SxRect s1 { 0, 0, 11, 9 }, d1 { 0, 0, (float) (w - 1), (float) (h - 1) };
        SxRect s2 = s1, d2 = d1;
        copyImageRect (viaFour, *source, s1, d1, 4);
        copyImageRect (expected, *source, s2, d2, w < 12 ? 3 : 1);
        EXPECT_TRUE (sameMaskBytes (viaFour, expected)) << w;
    }
}

TEST (SxAlphaResample, CatmullRomSampleOfAConstantIsThatConstant)
{
    SxImageAlphaByte flat (5, 5);
    std::memset (flat.pixels, 173, flat.getNumBytes());

    // With y = 4 - x the samples include points far outside, such as (-3, 7) and (9, -5).
    // Catmull-Rom weights add up to 1, so a flat mask must give its own value everywhere, rounding
    // included.
    for (float x : { -3.0f, 0.0f, 1.25f, 2.5f, 4.0f, 9.0f })
        EXPECT_EQ (sampleAlphaByte (flat, x, 4.0f - x), 173) << x;

    const AlphaPtr noisy = makeRandomMask (5, 5, 4);
    // At whole coordinates the weights of all neighbours are 0, which leaves the pixel itself.
    EXPECT_EQ (sampleAlphaByte (*noisy, 2.0f, 3.0f), byteAt (*noisy, 2, 3));

    SxImageAlphaByte empty (0, 0);
    EXPECT_EQ (sampleAlphaByte (empty, 1.0f, 1.0f), 0);
}

// Nearest and bilinear reads of a source rectangle that reaches past the source stay inside it.
TEST (SxAlphaResample, ReadsAreClampedIntoTheSource)
{
    const AlphaPtr source = makeRandomMask (8, 6, 5);

    for (int mode : { 0, 1, 2, 3 })
    {
        SxImageAlphaByte dest (13, 9);
        // The source rectangle spans -5 to 14 on a mask 8 wide, so the first destination column
        // reads at -5 and the last at 14, both outside.
        SxRect s { -5, -4, 14, 11 }, d { 0, 0, 12, 8 };
        copyImageRect (dest, *source, s, d, mode);

        // The corners map onto the source's corners.
        EXPECT_EQ (byteAt (dest, 0, 0), byteAt (*source, 0, 0)) << "mode " << mode;
        // For the area average the last pixel's span starts at column 14 and row 11, past the end
        // of the source, so there is nothing to average.
        if (mode != 3)
        {
            EXPECT_EQ (byteAt (dest, 12, 8), byteAt (*source, 7, 5)) << "mode " << mode;
        }
    }

    SxImageAlphaByte dest (13, 9);
    SxRect s { -5, -4, 14, 11 }, d { 0, 0, 12, 8 };
    AlphaPtr expected = copyOfMask (dest);
    copyImageRect (dest, *source, s, d, 0);
    referenceCopy (*expected, *source, s, d, 0);
    EXPECT_TRUE (sameMaskBytes (dest, *expected));
}

// A destination one pixel across has extent 0, which the area average divides by.
TEST (SxAlphaResample, OnePixelDestinationAveragesTheWholeSourceExtent)
{
    SxImageAlphaByte source (4, 3);
    // The rows add up to 101, 0 and 400, so the mean of all 12 pixels is 501 / 12 = 41.75, stored
    // as 41.
    const std::uint8_t values[] = { 10, 20, 30, 41,   0, 0, 0, 0,   100, 100, 100, 100 };
    std::memcpy (source.pixels, values, sizeof (values));

    SxImageAlphaByte dot (1, 1);
    SxRect s { 0, 0, 3, 2 }, d { 0, 0, 0, 0 };
    copyImageRect (dot, source, s, d, 3);
    EXPECT_EQ (dot.pixels[0], (int) ((1.0f / 12.0f) * 501.0f));

    SxImageAlphaByte column (1, 3);
    // Only the width has extent 0 here; the height is equal on both sides, so each destination
    // pixel averages one source row. Mode 4 takes the area average, as 0 is not wider than 3.
    SxRect s2 { 0, 0, 3, 2 }, d2 { 0, 0, 0, 2 };
    copyImageRect (column, source, s2, d2, 4);
    EXPECT_EQ (column.pixels[0], 25);   // (10 + 20 + 30 + 41) / 4, truncated
    EXPECT_EQ (column.pixels[1], 0);
    EXPECT_EQ (column.pixels[2], 100);
}

TEST (SxAlphaResample, EmptyMasksAreLeftAlone)
{
    SxImageAlphaByte empty (0, 0), dest (4, 4);
    // Filled with 9, so that a write would show after the copies from the empty mask.
    std::memset (dest.pixels, 9, dest.getNumBytes());

    for (int mode = 0; mode <= 4; ++mode)
    {
        SxRect s { 0, 0, 5, 5 }, d { 0, 0, 3, 3 };
        copyImageRect (dest, empty, s, d, mode);
        // The same rectangles with their roles swapped, which makes the empty mask the
        // destination.
        copyImageRect (empty, dest, d, s, mode);
    }

    EXPECT_EQ (dest.pixels[5], 9);
}

} // namespace
