/*
 * Checks how a mask is grown along its edges, by values worked out by hand and against a slow
 * reference. The reference marks edges with the same markEdgeRow as the tests call directly, so
 * those hand-made cases have to hold before its results mean anything. It then searches the full
 * window around each pixel and passes the value through an optional height profile. Random masks
 * go through the reference and applyEdgeProfile, and the bytes must match exactly, in place as
 * well as into a separate destination.
 */
#include <gtest/gtest.h>

#include "core/image/SxBevelStraightSoft2.h"
#include "core/image/SxEdgeProfile.h"
#include "core/image/SxImageAlphaByte.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
    std::uint8_t& at (SxImageAlphaByte& mask, int x, int y)
    {
        return mask.pixels[(size_t) y * (size_t) mask.width + (size_t) x];
    }

    std::vector<std::uint8_t> maskBytesOf (const SxImageAlphaByte& mask)
    {
        return std::vector<std::uint8_t> (mask.pixels, mask.pixels + mask.getNumBytes());
    }

    void copyBytes (SxImageAlphaByte& mask, const std::vector<std::uint8_t>& bytes)
    {
        std::memcpy (mask.pixels, bytes.data(), bytes.size());
    }

    /** Edge map of a whole mask through markEdgeRow, the border rows paired with themselves. */
    std::vector<std::uint8_t> markEdges (const std::vector<std::uint8_t>& mask, int width, int height)
    {
        std::vector<std::uint8_t> edges (mask.size());

        for (int y = 0; y < height; ++y)
        {
            const auto* current = mask.data() + (size_t) y * (size_t) width;
            // A pixel compared with itself cannot become an edge, so the mask's top and bottom add
            // none, and no pointer leaves the buffer.
            markEdgeRow (edges.data() + (size_t) y * (size_t) width,
                         y > 0 ? current - width : current, current,
                         y < height - 1 ? current + width : current, width);
        }

        return edges;
    }

    /** The growth by its definition: the full (2r + 1)^2 window of edge pixels around every pixel. */
    std::vector<std::uint8_t> growByWindowSearch (const std::vector<std::uint8_t>& source, int width, int height,
                                                   int r, bool outward, const SxBevelCallback* profile)
    {
        // Comes before the kernel, whose formula divides by r squared, and before the profile, so
        // a radius below 1 gives back the source bytes even when a profile is passed.
        if (r < 1)
            return source;

        std::vector<std::uint8_t> working (source);

        // Inward growth is outward growth of the complement. 255 - v maps 128 to 127 and 127 to
        // 128, so inside and outside swap exactly at the edge threshold, and the edge pixels are
        // then the ones just outside the shape.
        if (! outward)
            for (auto& v : working)
                v = (std::uint8_t) (255 - v);

        const auto edges = markEdges (working, width, height);

        std::vector<int> kernel ((size_t) (2 * r + 1) * (size_t) (2 * r + 1));

        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
            {
                // Distances run to the near side of the edge pixel, hence the half pixel less.
                // With r = 10, one column away gives q = 0.0025 and (1 - 0.05) * 255 = 242 after
                // truncation; ten columns away gives 12. The edge pixel itself gets 255.
                const double a = dx == 0 ? 0.0 : std::abs (dx) - 0.5;
                const double b = dy == 0 ? 0.0 : std::abs (dy) - 0.5;
                const double q = (a * a + b * b) / ((double) r * (double) r);
                kernel[(size_t) (dy + r) * (size_t) (2 * r + 1) + (size_t) (dx + r)] = q < 1.0 ? (int) ((1.0 - std::sqrt (q)) * 255.0) : 0;
            }

        std::vector<std::uint8_t> result (source.size());

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                int b = 0;

                // Clipping the window to the mask keeps the edge index valid when the radius
                // exceeds the mask, while ey - y + r and ex - x + r stay within 0 .. 2r, the
                // kernel's range.
                for (int ey = std::max (0, y - r); ey <= std::min (height - 1, y + r); ++ey)
                    for (int ex = std::max (0, x - r); ex <= std::min (width - 1, x + r); ++ex)
                        if (edges[(size_t) ey * (size_t) width + (size_t) ex] != 0)
                            b = std::max (b, kernel[(size_t) (ey - y + r) * (size_t) (2 * r + 1) + (size_t) (ex - x + r)]);

                // The larger value wins, so growth cannot lower a pixel of working. An edge pixel
                // of 128 rises to 255, since the kernel's centre is 255.
                int v = std::max ((int) working[(size_t) y * (size_t) width + (size_t) x], b);

                if (profile != nullptr)
                {
                    const float h = profile->getBevelHeight ((float) v / 255.0f, (float) x, (float) y, 1.0f);
                    // Clamped before the cast, because a profile may leave 0 .. 1 and the byte
                    // would wrap: a height of 1.3 would give 331, stored as 75.
                    v = h < 0.0f ? 0 : (int) (std::min (h, 1.0f) * 255.0f);
                }

                // Inverting again returns an inward result to the shape's own levels: without a
                // profile, a 255 pixel directly beside an edge pixel reaches 242 at r = 10 and
                // ends as 13.
                result[(size_t) y * (size_t) width + (size_t) x] = (std::uint8_t) (outward ? v : 255 - v);
            }
        }

        return result;
    }

    /** A profile that depends on the position and leaves 0 .. 1 on both sides. */
    struct TiltedProfile : public SxBevelCallback
    {
        // At (0, 0), t = 0 gives -0.2 and t = 1 gives 1.3, so both clamps are needed. x and y
        // count with opposite signs, so swapped coordinates change the height.
        float getBevelHeight (float t, float x, float y, float w) const override
        {
            return t * 1.5f - 0.2f + (x - y) * 0.002f * w;
        }
    };

    /** Soft blobs, hard discs and noise. */
    std::vector<std::uint8_t> randomMaskBytes (int width, int height, std::mt19937& random)
    {
        std::vector<std::uint8_t> mask ((size_t) width * (size_t) height, 0);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        const int blobs = 1 + (width * height) / 300;

        for (int i = 0; i < blobs; ++i)
        {
            const float cx = unit (random) * (float) width, cy = unit (random) * (float) height;
            const float radius = 1.0f + unit (random) * std::min ((float) std::max (width, height) / 4.0f, 24.0f);
            const int level = (int) (unit (random) * 3.0f) == 0 ? 200 : 255;

            for (int y = std::max (0, (int) (cy - radius)); y <= std::min (height - 1, (int) (cy + radius)); ++y)
                for (int x = std::max (0, (int) (cx - radius)); x <= std::min (width - 1, (int) (cx + radius)); ++x)
                    if (std::hypot ((float) x - cx, (float) y - cy) < radius)
                        mask[(size_t) y * (size_t) width + (size_t) x] = (std::uint8_t) level;
        }

        for (auto& v : mask)
            if (unit (random) < 0.03f)
                v = (std::uint8_t) (random() & 0xff);

        return mask;
    }
}

//==============================================================================
TEST (SxEdgeProfile, MarkEdgeRowFindsTheBorderOfABlock)
{
    // A 3 x 3 block of 255 in a 5 x 5 mask of 0.
    std::vector<std::uint8_t> mask (25, 0);

    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            mask[(size_t) y * 5 + (size_t) x] = 255;

    const auto edges = markEdges (mask, 5, 5);

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const bool inBlock = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            const bool centre = x == 2 && y == 2;
            EXPECT_EQ (edges[(size_t) y * 5 + (size_t) x], inBlock && ! centre ? 255 : 0) << x << ", " << y;
        }
}

TEST (SxEdgeProfile, MarkEdgeRowLevelsAndBorders)
{
    // Full masks have no edges: the mask's border is no edge.
    const std::vector<std::uint8_t> full (12, 255);
    EXPECT_EQ (markEdges (full, 4, 3), std::vector<std::uint8_t> (12, 0));

    // 128 is inside, 127 is not.
    const std::uint8_t row[] = { 128, 128, 127, 128 };
    std::uint8_t out[4];
    // Passing the row as its own upper and lower neighbour leaves the decision to left and right.
    // Pixel 2 is outside, so it is no edge, though both its neighbours are inside.
    markEdgeRow (out, row, row, row, 4);
    EXPECT_EQ (out[0], 0);
    EXPECT_EQ (out[1], 255);
    EXPECT_EQ (out[2], 0);
    EXPECT_EQ (out[3], 255);

    // Length 1: only the pixels above and below are neighbours.
    const std::uint8_t inside = 255, outside = 0;
    markEdgeRow (out, &inside, &inside, &inside, 1);
    EXPECT_EQ (out[0], 0);
    markEdgeRow (out, &inside, &inside, &outside, 1);
    EXPECT_EQ (out[0], 255);
    markEdgeRow (out, &outside, &outside, &outside, 1);
    EXPECT_EQ (out[0], 0);
}

TEST (SxEdgeProfile, StraightEdgeWithAndWithoutTheStrokeProfile)
{
    // Columns 0 .. 19 filled: the edge pixels are column 19; d columns outside is column 19 + d.
    SxImageAlphaByte mask (50, 9);

    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 20; ++x)
            at (mask, x, y) = 255;

    const auto filled = maskBytesOf (mask);

    applyEdgeProfile (mask, mask, 10, true, nullptr, 128);

    for (int y : { 0, 4, 8 })
    {
        EXPECT_EQ (at (mask, 20, y), 242);
        EXPECT_EQ (at (mask, 28, y), 38);
        EXPECT_EQ (at (mask, 29, y), 12);
        EXPECT_EQ (at (mask, 30, y), 0);
        EXPECT_EQ (at (mask, 5, y), 255);
    }

    // The first call overwrote the mask in place, so the second has to start from the saved bytes.
    copyBytes (mask, filled);
    const SxBevelStraightSoft2 stroke;
    applyEdgeProfile (mask, mask, 10, true, &stroke, 128);

    // The lowest value before the profile is 38 / 255 = 0.149 at d = 9, still above 0.1, where the
    // profile reaches full height.
    for (int d = 1; d <= 9; ++d)
        EXPECT_EQ (at (mask, 19 + d, 4), 255) << "d = " << d;

    EXPECT_EQ (at (mask, 29, 4), 120) << "about half: 12 / 255 / 0.1 of 255";
    EXPECT_EQ (at (mask, 30, 4), 0);
    EXPECT_EQ (at (mask, 10, 4), 255);
}

TEST (SxEdgeProfile, StraightSoft2Formula)
{
    const SxBevelStraightSoft2 profile;
    EXPECT_FLOAT_EQ (profile.getBevelHeight (0.05f, 3, 4, 1), 0.5f);
    EXPECT_FLOAT_EQ (profile.getBevelHeight (0.0f, 0, 0, 1), 0.0f);
    EXPECT_FLOAT_EQ (profile.getBevelHeight (0.1f, 0, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ (profile.getBevelHeight (0.7f, 0, 0, 1), 1.0f);
    EXPECT_LT (profile.getBevelHeight (0.0999f, 0, 0, 1), 1.0f);
}

TEST (SxEdgeProfile, RadiusBelowOneCopies)
{
    std::mt19937 random (1);
    SxImageAlphaByte source (13, 7);
    copyBytes (source, randomMaskBytes (13, 7, random));

    for (int radius : { 0, -4 })
    {
        SxImageAlphaByte destination (13, 7);
        // The fill of 9 makes a call that writes nothing fail the comparison below.
        std::memset (destination.pixels, 9, destination.getNumBytes());
        applyEdgeProfile (source, destination, radius, true, nullptr, 128);
        EXPECT_EQ (maskBytesOf (destination), maskBytesOf (source));

        const auto before = maskBytesOf (source);
        applyEdgeProfile (source, source, radius, false, nullptr, 128);
        EXPECT_EQ (maskBytesOf (source), before);
    }
}

TEST (SxEdgeProfile, InwardGrowthLeavesASeparateSourceAsItWas)
{
    std::mt19937 random (2);
    SxImageAlphaByte source (40, 30);
    copyBytes (source, randomMaskBytes (40, 30, random));
    const auto original = maskBytesOf (source);

    SxImageAlphaByte destination (40, 30);
    applyEdgeProfile (source, destination, 6, false, nullptr, 128);
    // Has to be compared before the in-place call further down, which overwrites source.
    EXPECT_EQ (maskBytesOf (source), original);

    // The shape shrinks: no pixel gains.
    for (size_t i = 0; i < original.size(); ++i)
        EXPECT_LE (destination.pixels[i], original[i]);

    // In place gives the same result.
    applyEdgeProfile (source, source, 6, false, nullptr, 128);
    EXPECT_EQ (maskBytesOf (source), maskBytesOf (destination));
}

TEST (SxEdgeProfile, MasksOfDifferentSizesAreLeftAlone)
{
    SxImageAlphaByte source (10, 10), destination (10, 9);
    std::memset (source.pixels, 200, source.getNumBytes());
    std::memset (destination.pixels, 3, destination.getNumBytes());

    // Radius 0 is tried as well because the plain copy it leads to must respect the sizes too: 100
    // source bytes do not fit into 90.
    for (int radius : { 0, 5 })
    {
        applyEdgeProfile (source, destination, radius, true, nullptr, 128);
        EXPECT_EQ (maskBytesOf (destination), std::vector<std::uint8_t> (90, 3));
    }
}

TEST (SxEdgeProfile, EqualsTheWindowSearchOnRandomMasks)
{
    std::mt19937 random (4);
    const SxBevelStraightSoft2 stroke;
    const TiltedProfile tilted;
    const SxBevelCallback* profiles[] = { nullptr, &stroke, &tilted };

    struct Size { int width, height; };
    // Masks one pixel wide or high lack neighbours in that direction, and radius 70 is larger than
    // any side here.
    const Size sizes[] = { { 37, 29 }, { 1, 40 }, { 40, 1 }, { 64, 48 }, { 2, 2 } };

    int caseNumber = 0;

    for (const auto& size : sizes)
    {
        for (int radius : { 1, 2, 3, 5, 8, 13, 70 })
        {
            for (bool outward : { true, false })
            {
                // The profile advances with the case number. A size takes 14 cases, so radius 1
                // outward is case 0, 14 and 28 for the first three sizes, which picks nullptr,
                // tilted and stroke.
                const auto* profile = profiles[caseNumber++ % 3];
                const auto source = randomMaskBytes (size.width, size.height, random);
                const auto expected = growByWindowSearch (source, size.width, size.height, radius, outward, profile);

                SxImageAlphaByte separateSource (size.width, size.height), destination (size.width, size.height);
                copyBytes (separateSource, source);
                // The last argument is 77 here and 128 in place, and the reference has no such
                // input, so the result must not depend on it.
                applyEdgeProfile (separateSource, destination, radius, outward, profile, 77);

                ASSERT_EQ (maskBytesOf (destination), expected)
                    << size.width << " x " << size.height << " r " << radius << " outward " << outward;
                ASSERT_EQ (maskBytesOf (separateSource), source);

                SxImageAlphaByte inPlace (size.width, size.height);
                copyBytes (inPlace, source);
                applyEdgeProfile (inPlace, inPlace, radius, outward, profile, 128);

                ASSERT_EQ (maskBytesOf (inPlace), expected)
                    << "in place, " << size.width << " x " << size.height << " r " << radius << " outward " << outward;
            }
        }
    }
}

TEST (SxEdgeProfile, LargeMasksSplitOverCoresEqualTheWindowSearch)
{
    std::mt19937 random (8);
    const int width = 640, height = 300;
    const auto source = randomMaskBytes (width, height, random);

    // With radius 6 a row's result depends on edges up to 6 rows above and below, so rows worked
    // on separately must still see those edges as they were before the mask was overwritten.
    for (bool outward : { true, false })
    {
        const auto expected = growByWindowSearch (source, width, height, 6, outward, nullptr);

        SxImageAlphaByte mask (width, height);
        copyBytes (mask, source);
        applyEdgeProfile (mask, mask, 6, outward, nullptr, 128);
        EXPECT_EQ (maskBytesOf (mask), expected) << "outward " << outward;
    }
}
