// The crop panel's arithmetic without a window: the aspect table, the default rectangle of a mode, the
// normalised rectangle on the drawn picture and back, the corner drag and the move, and the pixels Apply
// cuts.
#include "panels/crop/CropGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
    // A drawn picture area of 301 x 201 pixels at (10, 20).
    constexpr SxRect picture { 10.0f, 20.0f, 310.0f, 220.0f };

    // The edges are compared one by one without stopping, so a failure lists each wrong edge, with
    // the text in what naming the case.
    void expectRectNear (const SxRect& actual, const SxRect& expected, float tolerance, const char* what)
    {
        EXPECT_NEAR (actual.left, expected.left, tolerance) << what;
        EXPECT_NEAR (actual.top, expected.top, tolerance) << what;
        EXPECT_NEAR (actual.right, expected.right, tolerance) << what;
        EXPECT_NEAR (actual.bottom, expected.bottom, tolerance) << what;
    }

    SxPoint point (float x, float y)
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }
}

TEST (CropGeometry, AspectModesGiveTheTablesRatios)
{
    // The drawn picture counts both edge pixels, so its width is 310 - 10 + 1 = 301 and its height
    // 220 - 20 + 1 = 201. Modes 9 and -1 are outside the table and must fall back to a square.
    struct Case { int mode; float ratio; };
    const Case cases[] = {
        { 0, 301.0f / 201.0f },   // the drawn picture's own ratio
        { 1, 1.0f },
        { 2, 0.6666667f },
        { 3, 1.5f },
        { 4, 0.75f },
        { 5, 1.25f },
        { 6, 1.777777f },
        { 9, 1.0f },
        { -1, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (CropGeometry::getAspectRatio (c.mode, picture), c.ratio) << "mode " << c.mode;

    // Mode 6 is the single-precision value just below 16 / 9.
    const float sixteenNinths = CropGeometry::getAspectRatio (6, picture);
    // The bits are copied out to compare them exactly: EXPECT_FLOAT_EQ accepts values up to four
    // steps apart, so the table above does not pin the last digits.
    std::uint32_t bits = 0;
    std::memcpy (&bits, &sixteenNinths, sizeof (bits));
    // The nearest float to 16 / 9 is 0x3FE38E39, seven steps higher, so replacing the constant by
    // a division fails here.
    EXPECT_EQ (bits, 0x3FE38E32u);
}

TEST (CropGeometry, AnAspectModeCentresItsRatioOnEightyPercentOfTheLimitingSide)
{
    // Both ratios are width over height, and the result is in fractions of the picture. For a
    // square on 1.5 the height limits: it takes 0.8, the width is 0.8 / 1.5 = 0.5333, and centring
    // puts the left edge at 0.5 - 0.2667 = 0.2333. For 3.0 on a square picture the width limits,
    // and the height is 0.8 / 3 = 0.2667.
    struct Case { float ratio, pictureRatio; SxRect expected; };
    const Case cases[] = {
        { 1.0f, 1.5f,        { 0.2333f, 0.1f, 0.7667f, 0.9f } },     // square on 3000 x 2000
        { 1.0f, 2.0f / 3.0f, { 0.1f, 0.2333f, 0.9f, 0.7667f } },     // square on 2000 x 3000
        { 1.5f, 1.5f,        { 0.1f, 0.1f, 0.9f, 0.9f } },           // the picture's own ratio
        { 3.0f, 1.0f,        { 0.1f, 0.5f - 0.4f / 3.0f, 0.9f, 0.5f + 0.4f / 3.0f } },
    };

    for (const auto& c : cases)
        expectRectNear (CropGeometry::getAspectRect (c.ratio, c.pictureRatio), c.expected, 1.0e-4f, "aspect rect");
}

TEST (CropGeometry, ANormalisedRectangleRoundTripsThroughThePicturesArea)
{
    // The last rectangle is a single point, which must come back as that point.
    const SxRect rects[] = { { 0.0f, 0.0f, 1.0f, 1.0f }, { 0.1f, 0.2f, 0.6f, 0.7f }, { 0.2333f, 0.1f, 0.7667f, 0.9f },
                             { 0.5f, 0.5f, 0.5f, 0.5f } };

    // A round trip shows that the two conversions undo each other, but an error made in both would
    // cancel out. The whole-picture check below therefore pins one direction by itself.
    for (const auto& n : rects)
        expectRectNear (CropGeometry::areaToNormalised (CropGeometry::normalisedToArea (n, picture), picture), n,
                        1.0e-4f, "round trip");

    // The whole picture is its drawn area: left to left + W - 1.
    expectRectNear (CropGeometry::normalisedToArea ({ 0.0f, 0.0f, 1.0f, 1.0f }, picture), picture, 1.0e-4f, "whole");

    // A picture of no size gives nothing rather than a division by zero.
    const auto none = CropGeometry::areaToNormalised ({ 1.0f, 1.0f, 2.0f, 2.0f }, {});
    // The second argument above is an empty area; callers can recognise the result with
    // isRectUnset.
    EXPECT_TRUE (isRectUnset (none));
}

TEST (CropGeometry, ACornerKeepsTwentyPixelsFromTheOppositeEdgesAndItsAspect)
{
    // 100 wide and 80 high, so the two sides react differently once the square aspect applies.
    const SxRect crop { 100.0f, 100.0f, 200.0f, 180.0f };

    // Corners are numbered 1 top-left, 2 top-right, 3 bottom-left and 4 bottom-right. With corner
    // 4 at (260, 220) the sides would be 160 and 120; a square takes 120 for both and ends at
    // (220, 220). With corner 1 at (300, 300) the left edge stops at 200 - 20 = 180 and the top at
    // 180 - 20 = 160.
    struct Case { int corner; int mode; SxPoint pointer; SxRect expected; };
    const Case cases[] = {
        { 4, 0, point (50.0f, 50.0f),   { 100.0f, 100.0f, 120.0f, 120.0f } },   // bottom-right past top-left
        { 1, 0, point (300.0f, 300.0f), { 180.0f, 160.0f, 200.0f, 180.0f } },   // top-left past bottom-right
        { 2, 0, point (40.0f, 250.0f),  { 100.0f, 160.0f, 120.0f, 180.0f } },   // top-right past bottom-left
        { 3, 0, point (60.0f, 150.0f),  { 60.0f, 100.0f, 200.0f, 150.0f } },    // free: follows the pointer
        { 4, 1, point (260.0f, 220.0f), { 100.0f, 100.0f, 220.0f, 220.0f } },   // square: the shorter side wins
        { 4, 1, point (50.0f, 50.0f),   { 100.0f, 100.0f, 120.0f, 120.0f } },   // square, stopped at 20
        { 1, 1, point (300.0f, 300.0f), { 180.0f, 160.0f, 200.0f, 180.0f } },
    };

    for (const auto& c : cases)
    {
        // In mode 0 the crop's own ratio of 100 / 80 is passed, yet the free drag of corner 3 is
        // expected to give 140 x 50: the ratio must be ignored there.
        const auto ratio = c.mode == 0 ? 1.25f : 1.0f;
        const auto result = CropGeometry::dragCorner (crop, c.corner, c.pointer, c.mode, ratio);
        expectRectNear (result, c.expected, 1.0e-4f, ("corner " + std::to_string (c.corner)).c_str());

        if (c.mode == 1)
        {
            // Compares the sides with each other, more tightly than the tolerance used for the
            // edges.
            EXPECT_FLOAT_EQ (result.right - result.left, result.bottom - result.top) << "square stays square";
        }
    }
}

TEST (CropGeometry, AMoveStopsAtThePicturesEdgeWithoutResizing)
{
    const SxRect crop { 100.0f, 100.0f, 200.0f, 180.0f };

    // A move of -500 stops with the left edge at 10 and the top at 20; the right edge follows at
    // 10 + 100 = 110 and the bottom at 20 + 80 = 100, where clamping the edges separately would
    // have squashed the rectangle.
    struct Case { float dx, dy; SxRect expected; };
    const Case cases[] = {
        { -500.0f, -500.0f, { 10.0f, 20.0f, 110.0f, 100.0f } },
        { 500.0f, 500.0f,   { 210.0f, 140.0f, 310.0f, 220.0f } },
        { 5.0f, -3.0f,      { 105.0f, 97.0f, 205.0f, 177.0f } },
    };

    for (const auto& c : cases)
        expectRectNear (CropGeometry::moveInside (crop, c.dx, c.dy, picture), c.expected, 1.0e-4f, "move");

    // The two axes are clamped independently, and the area's far edge at 220 is still inside.
    const auto clamped = CropGeometry::clampIntoArea (point (-4.0f, 900.0f), picture);
    EXPECT_FLOAT_EQ (clamped.x, 10.0f);
    EXPECT_FLOAT_EQ (clamped.y, 220.0f);
}

TEST (CropGeometry, ApplyCutsWholePixelsInsideTheSourceOrNothing)
{
    const auto cut = CropGeometry::getCropPixelRect ({ 0.1f, 0.2f, 0.6f, 0.7f }, 3000, 2000);
    // ASSERT rather than EXPECT, because reading the value of an empty optional below is
    // undefined.
    ASSERT_TRUE (cut.has_value());
    // 0.1 x 3000 = 300 and 0.2 x 2000 = 400 give the corner; half of either side gives 1500 x
    // 1000.
    EXPECT_EQ (*cut, juce::Rectangle<int> (300, 400, 1500, 1000));

    // Past the picture: clamped to its edges first.
    const auto clamped = CropGeometry::getCropPixelRect ({ 0.5f, -0.25f, 1.2f, 0.5f }, 3000, 2000);
    ASSERT_TRUE (clamped.has_value());
    // The right edge of 1.2 becomes 1 and the top of -0.25 becomes 0, so the cut runs from 1500 to
    // 3000 across and from 0 to 1000 down.
    EXPECT_EQ (*clamped, juce::Rectangle<int> (1500, 0, 1500, 1000));

    struct Case { const char* what; SxRect rect; int width, height; };
    // Several of these look usable until worked out. 1.1 and 1.5 both clamp to 1, which leaves no
    // width; 0.0002 of 2000 rows is 0.4 of a pixel; the Custom rectangle has its right edge left
    // of its left one. Comparisons with a NaN are false, so a plain range test can let it through.
    const Case nothing[] = {
        { "the empty sentinel",             makeEmptySxRect(),                 3000, 2000 },
        { "all zero",                       {},                                3000, 2000 },
        { "Custom with no rectangle",       { -0.1f, -0.1f, -0.9f, -0.9f },    3000, 2000 },
        { "no width",                       { 0.3f, 0.1f, 0.3f, 0.9f },        3000, 2000 },
        { "clamped to no width",            { 1.1f, 0.1f, 1.5f, 0.9f },        3000, 2000 },
        { "less than a pixel high",         { 0.1f, 0.5f, 0.9f, 0.5002f },     3000, 2000 },
        { "an unreadable source",           { 0.1f, 0.1f, 0.9f, 0.9f },        0, 0 },
        { "not a number",                   { std::nanf (""), 0.1f, 0.9f, 0.9f }, 3000, 2000 },
    };

    for (const auto& c : nothing)
        EXPECT_FALSE (CropGeometry::getCropPixelRect (c.rect, c.width, c.height).has_value()) << c.what;
}
