/*
 * Checks the number, rectangle and pixel helpers at the values where a small change in them would
 * show first.
 */
#include "core/canvas/SxGeometry.h"
#include "core/util/SxMinMax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (SxMinMax, PickTheLargerOrSmaller)
{
    EXPECT_EQ (maxInt (3, -4), 3);
    EXPECT_EQ (minInt (3, -4), -4);
    EXPECT_FLOAT_EQ (maxFloat (1.5f, 2.5f), 2.5f);
    EXPECT_FLOAT_EQ (minFloat (1.5f, 2.5f), 1.5f);
}

TEST (SxMinMax, ANaNOperandGivesTheSecondOperand)
{
    // Comparisons with NaN are false, so the result falls to the second operand and the argument
    // order matters: minFloat (nan, 2) gives 2, minFloat (2, nan) gives NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ (minFloat (nan, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ (maxFloat (nan, 2.0f), 2.0f);
    EXPECT_TRUE (std::isnan (minFloat (2.0f, nan)));
    EXPECT_TRUE (std::isnan (maxFloat (2.0f, nan)));
}

TEST (SxGeometry, UnsetRectanglesAreExactlyTheSentinelAndAllZero)
{
    EXPECT_TRUE (isRectUnset (makeEmptySxRect()));
    EXPECT_TRUE (isRectUnset (SxRect()));
    EXPECT_FALSE (isRectUnset ({ 0, 0, 0, 1 }));
    // One coordinate off by 1 is enough for a rectangle to count as set.
    EXPECT_FALSE (isRectUnset ({ 50000, 50000, -50000, -49999 }));
    EXPECT_FALSE (isRectUnset ({ 0, 0, 99, 99 }));

    const SxPoint p;
    EXPECT_EQ (p.z, 1.0f);
    EXPECT_EQ (p.x, 0.0f);
    EXPECT_EQ (p.extra[2], 0.0f);
}

TEST (SxGeometry, PixelsAreAlphaRedGreenBlueFromTheLowByte)
{
    // Alpha sits in the lowest byte: 0xff with three times 0x41 gives 0x414141ff.
    EXPECT_EQ (makeSxPixel (0xff, 0x41, 0x41, 0x41), 0x414141ffu);
    constexpr auto p = makeSxPixel (1, 2, 3, 4);
    EXPECT_EQ (getSxPixelAlpha (p), 1);
    EXPECT_EQ (getSxPixelRed (p), 2);
    EXPECT_EQ (getSxPixelGreen (p), 3);
    EXPECT_EQ (getSxPixelBlue (p), 4);
}
