// The rectangle helpers of the canvas geometry: unions that start from the empty sentinel, and margins that
// leave unset rectangles alone.
#include "core/canvas/SxGeometryFunctions.h"

#include <gtest/gtest.h>

namespace
{
    // The order is left, top, right, bottom, which the tables below rely on.
    SxRect rect (float l, float t, float r, float b)     { return { l, t, r, b }; }

    ::testing::AssertionResult sameRect (const SxRect& actual, const SxRect& expected)
    {
        // Exact comparison is enough because the inputs and margins, such as 47.5, are represented
        // exactly in a float. It also lets the sentinel be compared like any other rectangle.
        if (actual.left == expected.left && actual.top == expected.top && actual.right == expected.right
            && actual.bottom == expected.bottom)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "(" << actual.left << ", " << actual.top << ", " << actual.right
                                             << ", " << actual.bottom << ")";
    }
}

TEST (SxRectFunctions, UnionStartsFromTheSentinelAndTakesTheOuterEdges)
{
    const auto sentinel = makeEmptySxRect();

    // The expected result takes the smaller left and top and the larger right and bottom: (10, 10,
    // 29, 29) with (40, 50, 59, 69) gives (10, 10, 59, 69). An all-zero rectangle takes part as a
    // real one here, whereas growRect treats it as unset.
    struct Case { const char* what; SxRect target, other, expected; };
    const Case cases[] = {
        { "sentinel takes the other whole",  sentinel,                 rect (10, 10, 29, 29), rect (10, 10, 29, 29) },
        { "sentinel takes even a sentinel",  sentinel,                 sentinel,              sentinel },
        { "outer edges of two",              rect (10, 10, 29, 29),   rect (40, 50, 59, 69), rect (10, 10, 59, 69) },
        { "inside changes nothing",          rect (0, 0, 100, 100),   rect (10, 20, 30, 40), rect (0, 0, 100, 100) },
        { "a sentinel other changes nothing", rect (10, 10, 29, 29),  sentinel,              rect (10, 10, 29, 29) },
        { "all zero is a rectangle here",    rect (0, 0, 0, 0),       rect (40, 50, 59, 69), rect (0, 0, 59, 69) },
        { "negative coordinates",            rect (-5, -6, 1, 2),     rect (-9, 0, 0, 8),    rect (-9, -6, 1, 8) },
    };

    for (const auto& c : cases)
    {
        // unionRectInto changes its first argument, so it works on a copy of the constant table
        // row.
        auto target = c.target;
        unionRectInto (target, c.other);
        EXPECT_TRUE (sameRect (target, c.expected)) << c.what;
    }
}

TEST (SxRectFunctions, GrowLeavesBothUnsetValuesAlone)
{
    const auto sentinel = makeEmptySxRect();

    // The margin is taken from left and top and added to right and bottom: 5 turns (10, 20, 30,
    // 40) into (5, 15, 35, 45), and -2 shrinks it to (12, 22, 28, 38). One edge other than zero is
    // enough to make a rectangle count as set.
    struct Case { const char* what; SxRect start; float margin; SxRect expected; };
    const Case cases[] = {
        { "grows every side",      rect (10, 20, 30, 40), 5.0f,  rect (5, 15, 35, 45) },
        { "a negative margin",     rect (10, 20, 30, 40), -2.0f, rect (12, 22, 28, 38) },
        { "fractional margin",     rect (0, 1, 2, 3),     47.5f, rect (-47.5f, -46.5f, 49.5f, 50.5f) },
        { "the sentinel stays",    sentinel,              95.0f, sentinel },
        { "all zero stays",        rect (0, 0, 0, 0),     95.0f, rect (0, 0, 0, 0) },
        { "one zero edge is set",  rect (0, 0, 0, 1),     1.0f,  rect (-1, -1, 1, 2) },
    };

    for (const auto& c : cases)
    {
        auto grown = c.start;
        growRect (grown, c.margin);
        EXPECT_TRUE (sameRect (grown, c.expected)) << c.what;
    }
}
