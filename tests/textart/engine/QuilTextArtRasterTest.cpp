/*
 * Checks the raster steps that turn byte masks and float maps into distances, grown edges, moves,
 * sweeps, averages and blurs. Several tests run a step beside its PlainRaster counterpart on the
 * same seeded random input, while small hand-set masks pin exact values that a mistake shared by
 * both sides would hide. Masks hold one coverage byte a pixel, row by row, and maps one float;
 * downsampleCoverage leads from the first to the second. The closing tests run the steps as a
 * chain under different row band counts and compare distances over part of a mask with those over
 * all of it.
 */
#include "textart/engine/QuilTextArtRaster.h"

#include "core/image/SxParallelRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtRasterTestFile
{

using namespace QuilTextArt;

namespace
{
    // The same seed gives the same mask, so a failure repeats. About percentSet in 100 pixels get
    // 128 to 255 and the rest 0 to 127, which puts them on either side of the seed threshold; 0
    // gives a mask without a seed and 100 one made of seeds alone.
    MaskHolder randomMask (int width, int height, unsigned seed, int percentSet)
    {
        auto mask = makeMask (width, height);
        std::mt19937 random (seed);

        for (size_t i = 0; i < mask->getNumBytes(); ++i)
            mask->pixels[i] = (int) (random() % 100) < percentSet ? (std::uint8_t) (128 + random() % 128)
                                                                  : (std::uint8_t) (random() % 128);

        return mask;
    }

    std::vector<float> randomMap (int width, int height, unsigned seed)
    {
        std::vector<float> map ((size_t) width * (size_t) height);
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);

        for (auto& v : map)
            v = value (random);

        return map;
    }

    // Copies the pixels out so that EXPECT_EQ compares contents, not the addresses of two masks.
    std::vector<std::uint8_t> bytesOf (const SxImageAlphaByte& mask)
    {
        return { mask.pixels, mask.pixels + mask.getNumBytes() };
    }
}

//==============================================================================
TEST (QuilTextArtDistance, OneSeedGivesItsEuclideanDistance)
{
    auto mask = makeMask (11, 11);
    mask->pixels[5 * 11 + 5] = 255;
    const auto d = distanceTransform (*mask);

    // The seed is at column 5, row 5, so the corner is 5 away on both axes: sqrt (25 + 25). The
    // last check, at column 9 of row 10, is 4 across and 5 down: sqrt (41), the same as 5 sqrt
    // (1.64).
    EXPECT_FLOAT_EQ (d[0], std::sqrt (50.0f));
    EXPECT_FLOAT_EQ (d[5 * 11 + 5], 0.0f);
    EXPECT_FLOAT_EQ (d[5 * 11 + 10], 5.0f);
    EXPECT_FLOAT_EQ (d[10 * 11 + 9], 5.0f * std::sqrt (1.0f + 0.64f));
}

TEST (QuilTextArtDistance, SeedsStartAtHalfCoverage)
{
    struct Case { std::uint8_t value; float distanceAtOrigin; };
    const Case cases[] = {
        { 128, 3.0f },
        { 127, noSeedDistance },
        { 255, 3.0f },
        { 0,   noSeedDistance },
    };

    for (const auto& c : cases)
    {
        // The one possible seed is three pixels from the origin. At 128 it counts and gives 3; at
        // 127 the mask has no seed at all and the distance is noSeedDistance.
        auto mask = makeMask (4, 1);
        mask->pixels[3] = c.value;
        EXPECT_FLOAT_EQ (distanceTransform (*mask)[0], c.distanceAtOrigin) << (int) c.value;
    }
}

TEST (QuilTextArtDistance, RandomMasksEqualTheBruteForceSearch)
{
    struct Case { int width, height, percentSet; };
    // Besides sparse and dense masks these take in a single pixel, a mask with no seed (0 percent)
    // and one where each pixel is a seed (100 percent).
    const Case cases[] = { { 1, 1, 50 }, { 23, 17, 2 }, { 40, 9, 30 }, { 7, 31, 1 }, { 33, 33, 0 }, { 16, 16, 100 } };

    for (const auto& c : cases)
    {
        const auto mask = randomMask (c.width, c.height, (unsigned) (c.width * 131 + c.height), c.percentSet);
        EXPECT_EQ (distanceTransform (*mask), PlainRaster::distanceTransform (*mask)) << c.width << " x " << c.height;
    }
}

TEST (QuilTextArtDistance, GrowingGivesASoftEdgeOnePixelWide)
{
    auto mask = makeMask (12, 1);
    mask->pixels[0] = 255;
    // With one seed at x = 0 the distance equals x. At x = 3 the sum is 0.5, and 127.5 rounds up
    // to 128; at x = 4 it is below 0 and clamps to 0.
    const auto grown = growByDistance (*mask, distanceTransform (*mask), 2.5f);

    // 255 clamp (2.5 + 1 - d) to the nearest integer: full within the radius, half a pixel beyond it half.
    const std::uint8_t expected[] = { 255, 255, 255, 128, 0, 0 };

    for (int x = 0; x < 6; ++x)
        EXPECT_EQ (grown->pixels[x], expected[x]) << x;
}

//==============================================================================
TEST (QuilTextArtMoves, MovesEqualThePlainPerPixelSampling)
{
    const auto mask = randomMask (37, 23, 7, 40);
    const auto map = randomMap (29, 19, 11);
    // Covers no move, fractions of either sign, whole moves, one a hair from whole, and 50 pixels,
    // which is wider than both the mask and the map and so pushes all content out.
    const float moves[][2] = { { 0.0f, 0.0f }, { 0.45f, 0.89f }, { -3.25f, 1.5f }, { 7.0f, -2.0f }, { 0.999f, -0.001f }, { 50.0f, 0.0f } };

    for (const auto& m : moves)
    {
        auto fast = makeMask (37, 23), plain = makeMask (37, 23);
        moveMask (*mask, *fast, m[0], m[1]);
        PlainRaster::moveMask (*mask, *plain, m[0], m[1]);
        EXPECT_EQ (bytesOf (*fast), bytesOf (*plain)) << m[0] << ", " << m[1];

        EXPECT_EQ (moveMap (map, 29, 19, m[0], m[1]), PlainRaster::moveMap (map, 29, 19, m[0], m[1])) << m[0] << ", " << m[1];
    }
}

TEST (QuilTextArtMoves, AWholeMoveShiftsAndFillsWithZero)
{
    auto mask = makeMask (4, 3);
    mask->pixels[0] = 200;
    auto moved = makeMask (4, 3);
    moveMask (*mask, *moved, 2.0f, 1.0f);

    // Positive moves go right and down: the pixel from (0, 0) lands at column 2, row 1, and its
    // old place is emptied.
    EXPECT_EQ (moved->pixels[1 * 4 + 2], 200);
    EXPECT_EQ (moved->pixels[0], 0);
}

TEST (QuilTextArtSweep, DoublingEqualsTheUnionOfEveryWholeMove)
{
    struct Case { float dx, dy; int length; };
    // Directions are unit steps along an axis, so each k lands on whole pixels and the union is
    // exact. The length of 40 exceeds the 30 pixel width, so the last copies fall wholly outside.
    const Case cases[] = { { 1, 0, 1 }, { 1, 0, 5 }, { 0, 1, 7 }, { -1, 0, 12 }, { 0, -1, 3 }, { 1, 0, 40 } };

    for (const auto& c : cases)
    {
        const auto mask = randomMask (30, 20, (unsigned) c.length, 5);
        auto expected = makeMask (30, 20);
        auto moved = makeMask (30, 20);

        // Both ends count: a length of 5 joins six copies, the unmoved mask at k = 0 among them.
        // combineLarger gathers them in expected, which must start at zero.
        for (int k = 0; k <= c.length; ++k)
        {
            PlainRaster::moveMask (*mask, *moved, c.dx * (float) k, c.dy * (float) k);
            combineLarger (*expected, *moved);
        }

        EXPECT_EQ (bytesOf (*sweepMask (*mask, c.dx, c.dy, (float) c.length)), bytesOf (*expected))
            << c.dx << ", " << c.dy << " by " << c.length;
    }
}

TEST (QuilTextArtSweep, ASweepUnderHalfAPixelCopiesTheMask)
{
    const auto mask = randomMask (20, 20, 3, 30);

    for (float length : { 0.0f, 0.2f, 0.49f })
        EXPECT_EQ (bytesOf (*sweepMask (*mask, 0.6f, 0.8f, length)), bytesOf (*mask)) << length;
}

//==============================================================================
TEST (QuilTextArtCoverage, DownsamplingAveragesEachBlock)
{
    // Blocks are 3 x 3, so the 6 x 3 mask gives two values. Index 0 is in the left block; indices
    // 4 and 2 * 6 + 5 are both in the right one, whose mean is 306 / 2295, about 0.133.
    auto mask = makeMask (6, 3);
    mask->pixels[0] = 255;
    mask->pixels[4] = 255;
    mask->pixels[2 * 6 + 5] = 51;

    const auto averaged = downsampleCoverage (*mask, 2, 1, 3);
    EXPECT_FLOAT_EQ (averaged[0], 1.0f / 9.0f);
    EXPECT_FLOAT_EQ (averaged[1], (255.0f + 51.0f) / (255.0f * 9.0f));

    const auto big = randomMask (48, 30, 5, 50);
    EXPECT_EQ (downsampleCoverage (*big, 24, 15, 2), PlainRaster::downsampleCoverage (*big, 24, 15, 2));
}

TEST (QuilTextArtCoverage, BoxBlurEqualsThePlainMeans)
{
    struct Case { int width, height, radius; };
    // The radius of 12 is larger than the whole 5 x 5 map, and two cases are a single pixel wide
    // or high, so windows run past the edges on both sides.
    const Case cases[] = { { 20, 13, 1 }, { 9, 31, 4 }, { 5, 5, 12 }, { 1, 7, 2 }, { 30, 1, 3 } };

    for (const auto& c : cases)
    {
        auto fast = randomMap (c.width, c.height, (unsigned) c.radius);
        // boxBlur works in place, so the plain copy has to be taken before the first call.
        auto plain = fast;
        boxBlur (fast, c.width, c.height, c.radius);
        PlainRaster::boxBlur (plain, c.width, c.height, c.radius);

        for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_NEAR (fast[i], plain[i], 1.0e-5f) << c.width << " x " << c.height << " r " << c.radius << " at " << i;
    }
}

TEST (QuilTextArtCoverage, BoxBlurKeepsAnEvenMapAndItsMass)
{
    // An edge pixel whose window counted outside pixels as 0 would fall below 0.25, so this also
    // pins the treatment of the borders.
    std::vector<float> even (40, 0.25f);
    boxBlur (even, 8, 5, 3);

    for (float v : even)
        EXPECT_NEAR (v, 0.25f, 1.0e-6f);

    std::vector<float> unblurred { 1.0f, 2.0f };
    boxBlur (unblurred, 2, 1, 0);
    EXPECT_EQ (unblurred, (std::vector<float> { 1.0f, 2.0f }));
}

//==============================================================================
TEST (QuilTextArtMasks, PathsFillAntiAliasedUnderTheTransform)
{
    juce::Path square;
    square.addRectangle (1.0f, 1.0f, 2.0f, 2.0f);
    // Scaling comes first, then the move: 1 to 3 becomes 2 to 6, then 2.5 to 6.5 across and 2 to 6
    // down. That is why column 2 is half covered.
    const auto mask = rasterisePath (square, juce::AffineTransform::scale (2.0f).translated (0.5f, 0.0f), 8, 8);

    EXPECT_EQ (mask->pixels[3 * 8 + 4], 255);       // inside
    EXPECT_EQ (mask->pixels[0], 0);                 // outside
    EXPECT_NEAR (mask->pixels[3 * 8 + 2], 128, 2);  // the left edge halves column 2
    EXPECT_EQ (rasterisePath ({}, {}, 3, 3)->getNumBytes(), 9u);
}

TEST (QuilTextArtMasks, StepsGiveTheSameBytesInOneBandOrMany)
{
    const auto mask = randomMask (97, 61, 17, 3);

    auto run = [&mask] (int bands)
    {
        // Lives until the lambda returns, so the count holds for all the steps below. The 61 rows
        // do not divide evenly by 7, which makes the bands unequal.
        const ScopedRowBandCount count (bands);
        auto distance = distanceTransform (*mask);
        auto swept = sweepMask (*mask, 0.6f, 0.8f, 9.3f);
        auto map = downsampleCoverage (*swept, 97, 61, 1);
        boxBlur (map, 97, 61, 4);
        map = moveMap (map, 97, 61, 2.3f, 4.1f);
        return std::make_tuple (distance, bytesOf (*swept), map);
    };

    EXPECT_EQ (run (1), run (7));
}

TEST (QuilTextArtMasks, CoveredAreasAndDistancesOverAnArea)
{
    auto mask = makeMask (40, 30);
    EXPECT_TRUE (findCoveredArea (*mask).isEmpty());

    // A value of 1 is enough to count as covered here, though far below the 128 of a seed. The
    // right and bottom bounds are exclusive: the furthest pixels are at column 35 and row 20,
    // giving 36 and 21.
    mask->pixels[5 * 40 + 12] = 1;
    mask->pixels[20 * 40 + 30] = 200;
    mask->pixels[9 * 40 + 35] = 255;
    EXPECT_EQ (findCoveredArea (*mask), juce::Rectangle<int>::leftTopRightBottom (12, 5, 36, 21));

    // With every seed inside, distances over an area equal those over the whole mask there, and growing over
    // the area equals growing over the whole mask.
    const juce::Rectangle<int> area (7, 2, 33, 26);
    const auto whole = distanceTransform (*mask);
    const auto part = distanceTransform (*mask, area);

    // The part is indexed from the area's own corner, so (0, 0) there is (7, 2) in the whole mask.
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            ASSERT_EQ (part[(size_t) (y * area.getWidth() + x)], whole[(size_t) ((y + area.getY()) * 40 + x + area.getX())]);

    // Equality needs an area with room for the growth. The seed at column 35 reaches column 39 at
    // distance 4, where 3.5 + 1 - 4 leaves half coverage, and that is the area's last column.
    EXPECT_EQ (bytesOf (*growByDistance (*mask, part, area, 3.5f)), bytesOf (*growByDistance (*mask, whole, 3.5f)));
}

} // namespace QuilTextArtRasterTestFile
