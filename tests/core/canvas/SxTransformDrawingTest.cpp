/*
 * Checks how an SxTransform draws a picture into its quad and how it draws a coverage mask. Small
 * cases compare single pixels with values worked out by hand, and larger ones compare the whole
 * image with drawPixelByPixel, a plain reference that decides each destination pixel separately.
 * The comparison is byte for byte, so the reference's truncations and order of arithmetic have to
 * agree with the drawing's. The last test repeats it with the vector paths on and off and with
 * different row band counts, and restores the shared vector switch at the end.
 */
#include <gtest/gtest.h>

#include "core/canvas/SxTransform.h"
#include "core/image/SxImageAlphaByte.h"
#include "core/image/SxImageRgbaBytes.h"
#include "core/image/SxParallelRows.h"
#include "core/image/SxPixelMath.h"
#include "core/image/SxVectorPaths.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace
{
    // The corners are derived from the other fields, so updateCorners comes last, once centre,
    // scale and orientation are set.
    SxTransform makeQuad (float cx, float cy, float width, float height, double orientation = 0.0)
    {
        SxTransform t;
        t.center.x = cx;
        t.center.y = cy;
        t.scale.x = width;
        t.scale.y = height;
        t.orientation = orientation;
        t.updateCorners();
        return t;
    }

    void fillWithRandom (SxImageRgbaBytes& image, std::mt19937& random)
    {
        // Pixels are four bytes with alpha first. The second loop steps 28 bytes, that is seven
        // pixels, so it only touches alpha bytes: byte 0 becomes 255, byte 28 becomes 0, byte 56
        // becomes 255 again.
        for (size_t i = 0; i < image.getNumBytes(); ++i)
            image.pixels[i] = (std::uint8_t) random();

        // Some fully opaque and fully clear pixels, so both short paths are taken.
        for (size_t i = 0; i < image.getNumBytes(); i += 4 * 7)
            image.pixels[i] = (i / 28) % 2 == 0 ? 255 : 0;
    }

    /** The drawing as every pixel would be computed on its own: mapToUnit at the whole-pixel position,
        the sampler, the straight-alpha over. Visits every destination pixel, so it also proves that the
        drawing's region misses no pixel of the quad. */
    void drawPixelByPixel (SxTransform t, SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                           const SxRect* clip, bool softEdges, bool interpolate, float opacity)
    {
        // t is a copy, so refreshing its corners does not touch the caller's quad.
        t.updateCorners();

        for (int y = 0; y < destination.height; ++y)
        {
            for (int x = 0; x < destination.width; ++x)
            {
                // Both ends of the clip are inclusive: left 5 and right 9 let through five
                // columns.
                if (clip != nullptr && (x < clip->left || x > clip->right || y < clip->top || y > clip->bottom))
                    continue;

                // mapToUnit overwrites u and v with the position inside the quad. The inside test
                // is half open, so a pixel exactly on u = 1 or v = 1 belongs to the outside and is
                // drawn only through the soft edge.
                float u = (float) x, v = (float) y;
                t.mapToUnit (u, v);
                const bool inside = u >= 0 && u < 1 && v >= 0 && v < 1;
                const float coverage = t.getCoverageAt ((float) x, (float) y, true);

                if (! inside && ! (softEdges && coverage > 0))
                    continue;

                if (! inside)
                {
                    // A pixel in the fall-off band lies off the picture, so it is moved to the
                    // nearest border point and repeats the border's colour.
                    u = std::min (std::max (u, 0.0f), 1.0f);
                    v = std::min (std::max (v, 0.0f), 1.0f);
                }

                // A clamped u of 1 gives sx equal to the source width, one past the last column.
                // That is why the outside case holds the index to width - 1: with four columns, sx
                // = 4 reads column 3.
                const float sx = u * (float) source.width, sy = v * (float) source.height;
                const SxPixel sample = interpolate ? source.samplePixel (1, sx, sy)
                                                   : source.getPixel (std::min ((int) sx, inside ? source.width : source.width - 1),
                                                                      std::min ((int) sy, inside ? source.height : source.height - 1));
                int a = getSxPixelAlpha (sample);

                // The float product is truncated, not rounded: 255 x 0.5 = 127.5 becomes 127.
                if (opacity != 1.0f)
                    a = std::min (std::max ((int) ((float) a * opacity), 0), 255);   // opacity held in 0 .. 1

                // Opacity comes before coverage, and each step truncates, so the order shows in
                // the bytes: alpha 3 with opacity 0.5 and coverage 0.75 gives 1 and then 0, while
                // the other order gives 2 and then 1.
                if (! inside)
                    a = (int) ((float) a * coverage);

                // Skipping zero alpha leaves the destination bytes as they are, and it also keeps
                // n below at 1 or more, so 1.0 / n never divides by zero.
                if (a == 0)
                    continue;

                std::uint8_t* p = destination.pixels + ((size_t) y * (size_t) destination.width + (size_t) x) * 4;

                if (a == 255)
                {
                    p[0] = 255;
                    p[1] = getSxPixelRed (sample);
                    p[2] = getSxPixelGreen (sample);
                    p[3] = getSxPixelBlue (sample);
                    continue;
                }

                // t2 is the weight left to the destination and n the resulting alpha. Dividing by
                // n turns the weighted colours back into straight alpha.
                const int t2 = div255 (p[0] * (255 - a));
                const int n = a + t2;
                // The reciprocal is computed in double, narrowed to float and then multiplied.
                // Dividing each colour directly could differ in the last bit, and truncation can
                // turn that into another byte.
                const float f = (float) (1.0 / n);
                p[0] = (std::uint8_t) n;
                p[1] = (std::uint8_t) (int) ((float) (getSxPixelRed (sample) * a + p[1] * t2) * f);
                p[2] = (std::uint8_t) (int) ((float) (getSxPixelGreen (sample) * a + p[2] * t2) * f);
                p[3] = (std::uint8_t) (int) ((float) (getSxPixelBlue (sample) * a + p[3] * t2) * f);
            }
        }
    }

    SxPixel pixelValueAt (const SxImageRgbaBytes& image, int x, int y)   { return image.getPixel (x, y); }
}

//==============================================================================
TEST (SxTransformDrawImage, OpaqueSampleReplacesAndClearDestinationTakesTheSampleAlpha)
{
    SxImageRgbaBytes source (4, 4);
    source.fill (makeSxPixel (255, 200, 100, 50));

    SxImageRgbaBytes destination (20, 20);
    destination.fill (makeSxPixel (90, 1, 2, 3));

    // The quad spans 5 to 15 on both axes, so (10, 10) is covered and (2, 2) must keep the
    // background.
    makeQuad (10, 10, 10, 10).drawImage (destination, source, nullptr, false, false, 1.0f);
    EXPECT_EQ (pixelValueAt (destination, 10, 10), makeSxPixel (255, 200, 100, 50));
    EXPECT_EQ (pixelValueAt (destination, 2, 2), makeSxPixel (90, 1, 2, 3));

    source.fill (makeSxPixel (77, 200, 100, 50));
    destination.clear();
    makeQuad (10, 10, 10, 10).drawImage (destination, source, nullptr, false, true, 1.0f);
    EXPECT_EQ (getSxPixelAlpha (pixelValueAt (destination, 10, 10)), 77);
    // With a clear destination t2 is 0 and n is 77, so the colours are multiplied by 77 and
    // divided by it again, which returns the sample's own colours.
    EXPECT_EQ (pixelValueAt (destination, 10, 10), makeSxPixel (77, 200, 100, 50));
}

TEST (SxTransformDrawImage, StraightAlphaOverAndOpacity)
{
    SxImageRgbaBytes source (1, 1);
    source.fill (makeSxPixel (128, 200, 0, 50));

    SxImageRgbaBytes destination (8, 8);
    destination.fill (makeSxPixel (200, 100, 100, 100));

    // rest = R255(200 x 127) = 100, new alpha 228; colours (200 x 128 + 100 x 100) / 228 and so on, truncated.
    makeQuad (4, 4, 8, 8).drawImage (destination, source, nullptr, false, false, 1.0f);
    // Green is (0 x 128 + 100 x 100) / 228 = 43.9, giving 43; blue is (50 x 128 + 10000) / 228 =
    // 71.9, giving 71. Rounding would give 44 and 72.
    EXPECT_EQ (pixelValueAt (destination, 3, 3), makeSxPixel (228, 156, 43, 71));

    // Opacity scales the sample's alpha (truncated): 255 x 0.5 -> 127.
    source.fill (makeSxPixel (255, 10, 20, 30));
    destination.clear();
    makeQuad (4, 4, 8, 8).drawImage (destination, source, nullptr, false, false, 0.5f);
    EXPECT_EQ (pixelValueAt (destination, 3, 3), makeSxPixel (127, 10, 20, 30));

    // Opacity outside 0 .. 1 is held there.
    destination.clear();
    makeQuad (4, 4, 8, 8).drawImage (destination, source, nullptr, false, false, 3.0f);
    EXPECT_EQ (pixelValueAt (destination, 3, 3), makeSxPixel (255, 10, 20, 30));
    destination.clear();
    makeQuad (4, 4, 8, 8).drawImage (destination, source, nullptr, false, false, -1.0f);
    // A negative opacity is held at 0, so the sample's alpha is 0 and the cleared pixel stays
    // untouched.
    EXPECT_EQ (pixelValueAt (destination, 3, 3), 0u);
}

TEST (SxTransformDrawImage, ClipLimitsThePixelsWritten)
{
    SxImageRgbaBytes source (2, 2);
    source.fill (makeSxPixel (255, 9, 9, 9));
    const SxPixel red = makeSxPixel (255, 9, 9, 9);

    // The 30 x 30 quad spans -5 to 25 and so covers the whole 20 x 20 picture, which leaves the
    // count to the clip alone: 5 columns x 3 rows = 15 inside, and columns 0 to 2 with rows 0 and
    // 1 = 6 for the clip partly outside.
    struct Case { const char* what; SxRect clip; bool useClip; int drawnCount; };

    const Case cases[] = {
        { "no clip",                    {},                         false, 400 },
        { "clip inside",                { 5, 6, 9, 8 },             true,  15 },
        { "unset clip means no clip",   {},                         true,  400 },
        { "clip partly outside",        { -30, -30, 2, 1 },         true,  6 },
        // Clamping into a clip that lies wholly off the picture would push the region off it as well.
        { "clip left of the picture",   { -30, -30, -10, -10 },     true,  0 },
        { "clip beyond the picture",    { 100, 100, 300, 300 },     true,  0 },
    };

    for (const auto& c : cases)
    {
        SxImageRgbaBytes destination (20, 20);
        makeQuad (10, 10, 30, 30).drawImage (destination, source, c.useClip ? &c.clip : nullptr, false, false, 1.0f);

        int drawn = 0;

        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (destination.getPixel (x, y) == red)
                {
                    ++drawn;

                    // An unset clip is all zero and means no limit, so its edges must not be used
                    // as bounds here.
                    if (c.useClip && ! isRectUnset (c.clip))
                    {
                        EXPECT_TRUE (x >= c.clip.left && x <= c.clip.right && y >= c.clip.top && y <= c.clip.bottom) << c.what;
                    }
                }

        EXPECT_EQ (drawn, c.drawnCount) << c.what;
    }
}

TEST (SxTransformDrawImage, SoftEdgesDrawTheFallOffBand)
{
    // Columns 0 .. 2 of the source are grey, its last column red; the quad's right edge lies at x = 9.5.
    SxImageRgbaBytes source (4, 1);
    source.fill (makeSxPixel (255, 50, 50, 50));
    source.setPixel (makeSxPixel (255, 250, 0, 0), 3, 0);

    for (bool soft : { false, true })
    {
        for (bool interpolate : { false, true })
        {
            SxImageRgbaBytes destination (16, 10);
            // The quad spans x from 0 to 9.5. Pixel 9 maps to u = 0.947 and source position 3.79,
            // the red column; pixel 10 maps past 1 and is clamped to that same column.
            makeQuad (4.75f, 5.0f, 9.5f, 10.0f).drawImage (destination, source, nullptr, soft, interpolate, 1.0f);

            EXPECT_EQ (pixelValueAt (destination, 9, 5), makeSxPixel (255, 250, 0, 0)) << "inside, unchanged by the flag";
            // Half of 255 is 127.5, truncated to 127, and over the cleared destination the
            // sample's colour comes through unchanged.
            EXPECT_EQ (pixelValueAt (destination, 10, 5), soft ? makeSxPixel (127, 250, 0, 0) : 0u)
                << "half a pixel outside: half coverage, the picture's nearest pixel";
            EXPECT_EQ (pixelValueAt (destination, 11, 5), 0u) << "one and a half pixels outside";
        }
    }
}

TEST (SxTransformDrawImage, NothingIsDrawnForAZeroSizeQuadOrAnEmptySource)
{
    SxImageRgbaBytes source (3, 3);
    source.fill (makeSxPixel (255, 1, 1, 1));
    SxImageRgbaBytes empty;

    SxImageRgbaBytes destination (10, 10);
    // Soft edges are on so that a fall-off band around the collapsed quad would show as well.
    makeQuad (5, 5, 0, 8, 0.3).drawImage (destination, source, nullptr, true, true, 1.0f);
    // An empty source has no border pixel to clamp to. Both values of the interpolate flag are
    // tried because they lead to different samplers.
    makeQuad (5, 5, 8, 8).drawImage (destination, empty, nullptr, true, true, 1.0f);
    makeQuad (5, 5, 8, 8).drawImage (destination, empty, nullptr, true, false, 1.0f);

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ (destination.getPixel (x, y), 0u);
}

TEST (SxTransformDrawImage, EqualsThePixelByPixelRoadOnRandomQuads)
{
    // The fixed seed repeats the same sequence of random numbers on each run, so the quad number
    // in a failure message can be used to find the case again.
    std::mt19937 random (3);
    // Positions and sizes reach beyond the 131 x 97 background so that many quads are cut by its
    // borders, and opacity goes above 1 to exercise the holding at 1.
    std::uniform_real_distribution<float> position (-20.0f, 140.0f), size (0.5f, 160.0f), opacityOf (0.0f, 1.2f);
    std::uniform_real_distribution<double> angle (-4.0, 4.0);

    SxImageRgbaBytes source (37, 23);
    fillWithRandom (source, random);

    SxImageRgbaBytes background (131, 97);
    fillWithRandom (background, random);

    for (int i = 0; i < 80; ++i)
    {
        const SxTransform quad = makeQuad (position (random), position (random), size (random), size (random),
                                           i % 5 == 0 ? 0.0 : angle (random));
        // The two lowest bits of i run through all four combinations of the flags. The clip is
        // used when i % 4 is 3, which is the combination with both flags on.
        const bool softEdges = (i & 1) != 0;
        const bool interpolate = (i & 2) != 0;
        const float opacity = i % 3 == 0 ? 1.0f : opacityOf (random);
        const SxRect clip { 10, 7, 120, 90 };
        const SxRect* clipOrNull = i % 4 == 3 ? &clip : nullptr;

        // Blending reads the destination, so both images must start from the same background.
        SxImageRgbaBytes drawn (background);
        SxImageRgbaBytes expected (background);

        SxTransform t = quad;
        t.drawImage (drawn, source, clipOrNull, softEdges, interpolate, opacity);
        drawPixelByPixel (quad, expected, source, clipOrNull, softEdges, interpolate, opacity);

        // The assertion ends the test at the first quad that differs, since one arithmetic
        // difference would probably repeat over many quads.
        ASSERT_EQ (std::memcmp (drawn.pixels, expected.pixels, drawn.getNumBytes()), 0)
            << "quad " << i << " soft " << softEdges << " interpolate " << interpolate << " opacity " << opacity;
    }
}

TEST (SxTransformDrawImage, LargeDrawsSplitOverCoresGiveTheSameBytes)
{
    std::mt19937 random (9);
    SxImageRgbaBytes source (300, 200);
    fillWithRandom (source, random);

    SxImageRgbaBytes drawn (700, 500);
    fillWithRandom (drawn, random);
    SxImageRgbaBytes expected (drawn);

    SxTransform quad = makeQuad (350, 240, 640, 420, 0.3);
    // No band count is set in this test, so the split of the rows is left to the drawing itself.
    // Soft edges, interpolation and an opacity below 1 are combined, so the slower steps of the
    // reference all take part.
    quad.drawImage (drawn, source, nullptr, true, true, 0.8f);
    drawPixelByPixel (quad, expected, source, nullptr, true, true, 0.8f);

    EXPECT_EQ (std::memcmp (drawn.pixels, expected.pixels, drawn.getNumBytes()), 0);
}

//==============================================================================
TEST (SxTransformCoverageMask, BandAcrossTheLargerSideAntialiasedOnBothBorders)
{
    // The quad covers x 49.5 .. 249.5 and y 49.5 .. 149.5; amount 1 gives a band 0.08 x 200 = 16 pixels wide.
    SxImageAlphaByte mask (300, 200);
    // 77 is none of the values expected from the drawing (0, 127 and 255), so an untouched byte
    // can be told from a written one.
    std::memset (mask.pixels, 77, mask.getNumBytes());

    makeQuad (149.5f, 99.5f, 200.0f, 100.0f).drawCoverageMask (mask, nullptr, 1.0f);
    // The cast to int makes a failure print a number instead of a character. The mask holds one
    // byte per pixel, 300 to a row.
    const auto at = [&mask] (int x, int y) { return (int) mask.pixels[(size_t) y * 300 + (size_t) x]; };

    EXPECT_EQ (at (49, 100), 127) << "half a pixel outside the quad";
    EXPECT_EQ (at (50, 100), 255);
    EXPECT_EQ (at (65, 100), 255) << "15.5 pixels in";
    // The band ends at 49.5 + 16 = 65.5. Column 65 is still inside it, while column 66 lies half a
    // pixel past it and gets half of 255, truncated to 127.
    EXPECT_EQ (at (66, 100), 127) << "16.5 pixels in: half a pixel past the band";
    EXPECT_EQ (at (67, 100), 0);
    EXPECT_EQ (at (150, 65), 255);
    // The width comes from the larger side on both axes: 8 pixels, from the side of 100, would end
    // the band at 57.5 and leave row 65 at 0.
    EXPECT_EQ (at (150, 66), 127) << "the band is as wide along the shorter side";
    EXPECT_EQ (at (150, 67), 0);
    EXPECT_EQ (at (249, 100), 255);
    EXPECT_EQ (at (250, 100), 127);

    // Every byte of the region is written, those outside it are not.
    EXPECT_EQ (at (150, 100), 0) << "inside, away from the band";
    EXPECT_EQ (at (47, 100), 0) << "in the region, outside the quad";
    EXPECT_EQ (at (20, 100), 77) << "outside the region";
}

TEST (SxTransformCoverageMask, SmallAmountsGiveNoBand)
{
    // No band does not mean no writing: the region is still set to 0, so an older mask is wiped
    // there while the bytes around it keep their 77.
    for (float amount : { 0.05f, 0.0f, -1.0f })
    {
        SxImageAlphaByte mask (60, 60);
        std::memset (mask.pixels, 77, mask.getNumBytes());
        makeQuad (30, 30, 30, 30, 0.4).drawCoverageMask (mask, nullptr, amount);

        const SxRect region = makeQuad (30, 30, 30, 30, 0.4).getBoundingRect();

        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
            {
                // The written region is the bounding rectangle widened by two pixels on each side.
                // If the margin in drawCoverageMask changes, this condition has to change with it.
                const bool inRegion = x >= region.left - 2 && x <= region.right + 2 && y >= region.top - 2 && y <= region.bottom + 2;
                EXPECT_EQ (mask.pixels[(size_t) y * 60 + (size_t) x], inRegion ? 0 : 77) << amount << " at " << x << ", " << y;
            }
    }
}

TEST (SxTransformCoverageMask, ClipAndSplitRowsAgreeWithOneRowAtATime)
{
    // The same mask drawn whole and drawn in one-row clips must match byte for byte.
    SxTransform quad = makeQuad (400, 300, 700, 500, 0.3);

    // Turned by 0.3, the quad's bounds are about 816 x 685, larger than the 800 x 600 mask. The
    // region therefore reaches every byte, and the full comparison does not hang on what a new
    // mask contains.
    SxImageAlphaByte whole (800, 600);
    quad.drawCoverageMask (whole, nullptr, 0.7f);

    SxImageAlphaByte rows (800, 600);

    for (int y = 0; y < 600; ++y)
    {
        // Both ends are inclusive, so equal top and bottom select one row. The right edge of 799
        // also keeps the clip for row 0 from being all zero, which would count as unset.
        const SxRect clip { 0, (float) y, 799, (float) y };
        quad.drawCoverageMask (rows, &clip, 0.7f);
    }

    EXPECT_EQ (std::memcmp (whole.pixels, rows.pixels, whole.getNumBytes()), 0);
}

TEST (SxTransformDrawImage, FourLaneSamplerAndBandsGiveThePlainBytes)
{
    std::mt19937 random (17);
    SxImageRgbaBytes source (61, 43);
    fillWithRandom (source, random);

    SxImageRgbaBytes background (211, 157);
    fillWithRandom (background, random);

    // The vector switch is shared state that outlives this test, so its value is kept here and put
    // back at the end.
    const bool vectorsBefore = sxUseVectorPaths();
    std::uniform_real_distribution<float> position (-20.0f, 220.0f), size (0.5f, 260.0f), opacityOf (0.0f, 1.2f);
    std::uniform_real_distribution<double> angle (-4.0, 4.0);

    for (int i = 0; i < 24; ++i)
    {
        const SxTransform quad = makeQuad (position (random), position (random), size (random), size (random),
                                           i % 4 == 0 ? 0.0 : angle (random));
        const float opacity = i % 3 == 0 ? 1.0f : opacityOf (random);
        const bool softEdges = (i & 1) != 0;

        SxImageRgbaBytes expected (background);
        // Interpolation is on for all quads, as the sampler is what is under test. One reference
        // serves the four combinations of vector setting and band count below.
        drawPixelByPixel (quad, expected, source, nullptr, softEdges, true, opacity);

        for (const bool vectors : { true, false })
        {
            for (const int bands : { 1, 7 })
            {
                sxSetVectorPathsEnabled (vectors);
                // The band count is tied to this object's scope, so it has to stay a named
                // variable that lives until the drawing is done.
                const ScopedRowBandCount split (bands);
                SxImageRgbaBytes drawn (background);
                SxTransform t = quad;
                t.drawImage (drawn, source, nullptr, softEdges, true, opacity);

                // An expectation rather than an assertion: an assertion would return from the test
                // on failure and skip the line that restores the vector switch.
                EXPECT_EQ (std::memcmp (drawn.pixels, expected.pixels, drawn.getNumBytes()), 0)
                    << "quad " << i << " vectors " << vectors << " bands " << bands;
            }
        }
    }

    sxSetVectorPathsEnabled (vectorsBefore);
}
