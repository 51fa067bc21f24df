// Inverting a region of a mask, and giving a mask a new size in place.
#include "core/image/SxAlphaEdits.h"
#include "core/image/SxAlphaResample.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Byte i is i * 13 modulo 256, which gives different values in neighbouring pixels, so a
    // shifted copy shows. The caller owns the new mask and has to release it.
    SxImageAlphaByte* makeRamp (int width, int height)
    {
        auto* mask = new SxImageAlphaByte (width, height);
        for (std::size_t i = 0; i < mask->getNumBytes(); ++i)
            mask->pixels[i] = (std::uint8_t) (i * 13);
        return mask;
    }

    std::vector<std::uint8_t> bytesOf (const SxImageAlphaByte& mask)
    {
        return { mask.pixels, mask.pixels + mask.getNumBytes() };
    }

    // Lets unique_ptr hand the mask back through release() instead of delete.
    struct AlphaEditsReleased
    {
        void operator() (SxImageAlphaByte* m) const { m->release(); }
    };
    using Mask = std::unique_ptr<SxImageAlphaByte, AlphaEditsReleased>;
}

TEST (AlphaEdits, InvertingARegionIsClippedToTheMaskAndIncludesBothEnds)
{
    // The last four numbers are the inclusive pixel range expected to change. Left 1 with right 0
    // matches no pixel, so nothing changes there, whereas the empty sentinel stands for the whole
    // mask.
    struct Case { const char* name; SxRect region; int left, top, right, bottom; };
    const Case cases[] = {
        { "inside",             {  1.0f,  1.0f,  2.0f,  2.0f },  1, 1, 2, 2 },
        { "truncated edges",    {  1.9f,  0.2f,  2.7f,  1.9f },  1, 0, 2, 1 },
        { "past every edge",    { -5.0f, -5.0f, 99.0f, 99.0f },  0, 0, 4, 3 },
        { "wholly outside",     { 10.0f, 10.0f, 12.0f, 12.0f },  1, 1, 0, 0 },
        { "empty sentinel",     makeEmptySxRect(),               0, 0, 4, 3 },
    };

    for (const auto& c : cases)
    {
        // A new ramp for each row, since the inversion happens in place.
        Mask mask (makeRamp (5, 4));
        const auto before = bytesOf (*mask);
        invertAlphaRegion (*mask, &c.region);

        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
            {
                const auto i = (std::size_t) (y * 5 + x);
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                // Pixels outside the region are compared too, so an inversion that spills over its
                // edges fails.
                EXPECT_EQ (mask->pixels[i], inside ? 255 - before[i] : before[i]) << c.name << " at " << x << ", " << y;
            }
    }

    Mask whole (makeRamp (3, 3));
    const auto before = bytesOf (*whole);
    invertAlphaRegion (*whole);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (whole->pixels[i], 255 - before[i]) << "no region: the whole mask";

    // With no pixels there is nothing to compare; the call only has to return.
    SxImageAlphaByte empty (0, 0);
    invertAlphaRegion (empty);
}

TEST (AlphaEdits, ResizingWithQuality50OnlyReallocatesZeroedBytes)
{
    Mask mask (makeRamp (4, 3));
    // None of the old ramp may survive: all 35 bytes of the new 7 x 5 mask must be 0.
    resizeAlphaImage (*mask, 7, 5, 50);

    ASSERT_EQ (mask->width, 7);
    ASSERT_EQ (mask->height, 5);
    ASSERT_NE (mask->pixels, nullptr);
    for (std::size_t i = 0; i < mask->getNumBytes(); ++i)
        EXPECT_EQ (mask->pixels[i], 0) << i;

    resizeAlphaImage (*mask, -3, 2, 50);
    EXPECT_EQ (mask->width, 0) << "negative sides count as 0";
    EXPECT_EQ (mask->getNumBytes(), 0u);
}

TEST (AlphaEdits, ResizingScalesTheWholeMaskAndQuality4FollowsTheWidth)
{
    // The starting mask is 6 wide. For quality 4 the new width alone decides: 12 gives mode 3 and
    // 3 gives mode 1, although that second mask grows from 4 to 9 in height.
    struct Case { const char* name; int width, height, quality, expectedMode; };
    const Case cases[] = {
        { "quality 4, wider: area average",   12, 5, 4, 3 },
        { "quality 4, narrower: bilinear",     3, 9, 4, 1 },
        { "quality 4, same width: stays 4",    6, 2, 4, 4 },
        { "quality 0: nearest",                9, 7, 0, 0 },
        { "quality 2: Catmull-Rom",           11, 3, 2, 2 },
    };

    for (const auto& c : cases)
    {
        Mask mask (makeRamp (6, 4));
        Mask expected (new SxImageAlphaByte (c.width, c.height));
        // The rectangles end at the full width and height, not at the last pixel. resizeAlphaImage
        // has to use the same ones for the bytes to agree.
        SxRect from { 0.0f, 0.0f, 6.0f, 4.0f }, to { 0.0f, 0.0f, (float) c.width, (float) c.height };
        // Takes both rectangles by reference and may change them, hence the named variables.
        copyImageRect (*expected, *mask, from, to, c.expectedMode);

        resizeAlphaImage (*mask, c.width, c.height, c.quality);
        ASSERT_EQ (mask->width, c.width) << c.name;
        ASSERT_EQ (mask->height, c.height) << c.name;
        EXPECT_EQ (bytesOf (*mask), bytesOf (*expected)) << c.name;
    }
}
