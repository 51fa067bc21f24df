/*
 * Checks the decorative shapes drawn around a block of glyphs: which pieces a flourish yields, the
 * geometry of single figures, and where the pieces land. makeFlourishShapes supplies placed
 * pieces, while the add functions draw one figure into a path at a given centre. Expected numbers
 * follow from one shared glyph rectangle, or from a wider and a narrower one where a span depends
 * on the width. y grows downwards throughout. A failed ASSERT ends its whole test, so the cases
 * after it in a table do not run.
 */
#include "textart/engine/QuilTextArtFlourishes.h"

#include "TextArtShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtFlourishesTestFile
{

using namespace QuilTextArt;
using namespace TextArtShapeTests;

namespace
{
    // The right edge is at 600, the bottom at 20 and the centre at (350, -30). Being off the
    // origin, it exposes a piece placed relative to 0 instead of to the glyphs.
    const juce::Rectangle<float> glyphs { 100.0f, -80.0f, 500.0f, 100.0f };   // bx, by, bw, bh
}

TEST (QuilTextArtFlourishes, EachFlourishMakesItsPiecesWithTheirGroupsAndStyles)
{
    // Each pair is a piece's group, then its style, in the order the pieces come out, so the list
    // also fixes their number.
    struct Case { int flourish; std::vector<std::pair<int, int>> groupStyle; };

    const std::pair<int, int> bent { 1, 0 }, whole { 2, 0 }, apart { 2, 2 }, bentApart { 1, 2 };

    // 12 and -1 lie outside the listed flourishes and must give no shapes, as flourishNone does.
    // The divider mixes groups: two pieces of group 1, then one of group 2.
    const Case cases[] = {
        { flourishNone,            {} },
        { flourishSwoosh,          { bent } },
        { flourishRules,           { bent, bent } },
        { flourishStars,           { whole, whole } },
        { flourishHearts,          { whole, whole } },
        { flourishSnowflakes,      { whole, whole } },
        { flourishSparkles,        { whole, whole, whole, whole } },
        { flourishTwinkles,        { apart, apart, apart, apart, apart, apart } },
        { flourishScatteredHearts, { apart, apart, apart, apart, apart, apart } },
        { flourishScatteredStars,  { apart, apart, apart, apart, apart, apart } },
        { flourishFireworks,       { apart, apart } },
        { flourishDivider,         { bentApart, bentApart, apart } },
        { 12,                      {} },
        { -1,                      {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.flourish);
        const auto shapes = makeFlourishShapes (c.flourish, glyphs);
        ASSERT_EQ (shapes.size(), c.groupStyle.size());

        for (size_t i = 0; i < shapes.size(); ++i)
        {
            EXPECT_EQ (shapes[i].group, c.groupStyle[i].first);
            EXPECT_EQ (shapes[i].style, c.groupStyle[i].second);
            EXPECT_FALSE (shapes[i].outline.isEmpty());
        }

        // Left before right.
        if (shapes.size() == 2 && c.flourish != flourishRules)
        {
            // The two rules are left out because they lie above and below the glyphs with the same
            // centre x, 350, where a strict comparison would fail.
            EXPECT_LT (shapes[0].outline.getBounds().getCentreX(), shapes[1].outline.getBounds().getCentreX());
        }
    }
}

TEST (QuilTextArtFlourishes, StarAndSparkleCorners)
{
    juce::Path star;
    addFivePointStar (star, { 10, 20 }, 21.0f, 8.82f);
    const auto s = cornersOf (star);
    ASSERT_EQ (s.size(), 10u);

    for (size_t i = 0; i < s.size(); ++i)
    {
        SCOPED_TRACE (i);
        // Corners are 36 degrees apart, outer on even i and inner on odd. Corner 1 is at -54
        // degrees: x = 10 + 8.82 x 0.588 = 15.18 and y = 20 - 8.82 x 0.809 = 12.86.
        const float a = (-90.0f + 36.0f * (float) i) * juce::MathConstants<float>::pi / 180.0f;
        const float r = i % 2 == 0 ? 21.0f : 8.82f;
        EXPECT_NEAR (s[i].x, 10 + r * std::cos (a), 1e-4f);
        EXPECT_NEAR (s[i].y, 20 + r * std::sin (a), 1e-4f);
    }

    EXPECT_NEAR (s[0].x, 10.0f, 1e-5f);     // first point straight up
    EXPECT_NEAR (s[0].y, -1.0f, 1e-5f);
    EXPECT_GT (s[2].x, s[0].x);             // clockwise on screen: the next outer point is to the right

    juce::Path sparkle;
    addSparkle (sparkle, { 0, 0 }, 20.0f, 6.0f);
    const auto k = cornersOf (sparkle);
    // The inner corners lie on the diagonals at distance 6, so each of their coordinates is 6 /
    // 1.414 = 4.24 in size.
    const float d = 6.0f / std::sqrt (2.0f);
    const juce::Point<float> expected[] = { { 0, -20 }, { d, -d }, { 20, 0 }, { d, d }, { 0, 20 }, { -d, d }, { -20, 0 }, { -d, -d } };
    ASSERT_EQ (k.size(), 8u);

    for (size_t i = 0; i < k.size(); ++i)
    {
        EXPECT_NEAR (k[i].x, expected[i].x, 1e-4f);
        EXPECT_NEAR (k[i].y, expected[i].y, 1e-4f);
    }
}

TEST (QuilTextArtFlourishes, FiguresHaveTheirSizes)
{
    // The loop compares the top, the bottom and the centre x of bounds. tolerance applies to the
    // first two, while the centre must agree within 0.001.
    struct Case { const char* what; std::function<void (juce::Path&)> build; juce::Rectangle<float> bounds; float tolerance; };

    const Case cases[] = {
        // Arms of length u in six directions: up and down reach u, the sides u cos 30 plus the stem's half width.
        { "snowflake", [] (juce::Path& p) { addSnowflake (p, { 0, 0 }, 20.0f); }, { -18.32f, -20.0f, 36.64f, 40.0f }, 0.01f },
        // Rays reach 28 at even angles (up, down, sideways).
        { "firework",  [] (juce::Path& p) { addFirework (p, { 0, 0 }); }, { -28.0f, -28.0f, 56.0f, 56.0f }, 0.05f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Path path;
        c.build (path);
        const auto b = path.getBounds();
        EXPECT_NEAR (b.getY(), c.bounds.getY(), c.tolerance);
        EXPECT_NEAR (b.getBottom(), c.bounds.getBottom(), c.tolerance);
        EXPECT_NEAR (b.getCentreX(), c.bounds.getCentreX(), 1e-3f);
    }

    // The heart: its point 0.95 u below the centre, the notch 0.45 u above it, the lobes 0.9 u wide.
    juce::Path heart;
    // With u = 10 the point is at y 9.5 and the notch at y -4.5. The probes sit close to those
    // edges: 9 is inside and 10 outside, and (0, -6) falls in the gap between the lobes.
    addHeart (heart, { 0, 0 }, 10.0f);
    EXPECT_TRUE (heart.contains (0.0f, 0.0f));
    EXPECT_TRUE (heart.contains (0.0f, 9.0f));
    EXPECT_TRUE (heart.contains (-5.0f, -5.0f));
    EXPECT_TRUE (heart.contains (5.0f, -5.0f));
    EXPECT_FALSE (heart.contains (0.0f, -6.0f));
    EXPECT_FALSE (heart.contains (-9.5f, 0.0f));
    EXPECT_FALSE (heart.contains (0.0f, 10.0f));

    // The snowflake's arms overlap at the centre and still fill it under the non-zero rule.
    juce::Path flake;
    addSnowflake (flake, { 0, 0 }, 20.0f);
    EXPECT_TRUE (flake.contains (0.0f, 0.0f));
    EXPECT_TRUE (flake.contains (0.0f, -15.0f));
}

TEST (QuilTextArtFlourishes, PlacesAroundTheGlyphs)
{
    const float bx = glyphs.getX(), by = glyphs.getY(), bw = glyphs.getWidth(), bh = glyphs.getHeight();
    const float my = by + bh / 2, bottom = by + bh, right = bx + bw;

    struct Case { int flourish; size_t piece; juce::Point<float> centre; float tolerance; };

    // For twinkle 0, x = 100 - 24 = 76 and y = -80 + 0.08 x 100 = -72. A negative fraction such as
    // -0.16 puts a piece above the glyphs, here at y -96, and a fraction of 1 level with their
    // bottom.
    const Case cases[] = {
        { flourishStars,           0, { bx - 35.7f, my }, 0.01f },
        { flourishStars,           1, { right + 35.7f, my }, 0.01f },
        { flourishHearts,          1, { right + 32.3f, my }, 0.01f },
        { flourishSnowflakes,      0, { bx - 32.3f, my }, 0.01f },
        { flourishSparkles,        0, { bx - 32.0f, my + 6 }, 0.01f },
        { flourishSparkles,        1, { bx - 54.0f, my - 22 }, 0.01f },
        { flourishSparkles,        3, { right + 54.0f, my - 22 }, 0.01f },
        { flourishFireworks,       1, { right + 20.0f, by + 5 }, 0.01f },
        // scatter: left at bx - 100 distance, right at right + 100 distance, y at by + fraction x bh
        { flourishTwinkles,        0, { bx - 24.0f, by + 0.08f * bh }, 0.01f },
        { flourishTwinkles,        1, { bx - 2.0f,  by - 0.16f * bh }, 0.01f },
        { flourishTwinkles,        2, { bx - 34.0f, by + 0.78f * bh }, 0.01f },
        { flourishScatteredStars,  3, { right + 22.0f, by + 0.02f * bh }, 0.05f },
        { flourishTwinkles,        4, { right + 46.0f, by + 0.36f * bh }, 0.01f },
        { flourishTwinkles,        5, { right + 8.0f,  by + bh }, 0.01f },
        { flourishDivider,         2, { bx + bw / 2, bottom + 20.0f }, 0.8f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.flourish << " piece " << c.piece);
        const auto shapes = makeFlourishShapes (c.flourish, glyphs);
        ASSERT_LT (c.piece, shapes.size());
        // The middle of the bounding box stands in for the figure's centre, which holds only along
        // an axis in which the figure is symmetric.
        const auto b = shapes[c.piece].outline.getBounds();

        EXPECT_NEAR (b.getCentreX(), c.centre.x, c.tolerance);

        // Stars and hearts are not symmetric top to bottom, so only their x is checked.
        if (c.flourish != flourishScatteredStars && c.flourish != flourishDivider && c.flourish != flourishStars
             && c.flourish != flourishHearts)
        {
            // The divider's last piece is left out here as well, so its 0.8 tolerance applies to x
            // alone.
            EXPECT_NEAR (b.getCentreY(), c.centre.y, c.tolerance);
        }
    }

    // Twinkle sizes: outer radius 100 x size.
    const auto twinkles = makeFlourishShapes (flourishTwinkles, glyphs);
    // Widths are twice the outer radius: 30 means a size of 0.15, and 32 a size of 0.16.
    EXPECT_NEAR (twinkles[0].outline.getBounds().getWidth(), 30.0f, 1e-3f);
    EXPECT_NEAR (twinkles[3].outline.getBounds().getWidth(), 32.0f, 1e-3f);
}

TEST (QuilTextArtFlourishes, DividerAndRulesSpan)
{
    struct Case { float width; float reach; };
    // At a width of 300 the reach is 0.42 x 300 = 126. The same share of 2000 would be 840, but
    // the reach stops at 220.
    const Case cases[] = { { 2000.0f, 220.0f }, { 300.0f, 126.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        const juce::Rectangle<float> wide { -c.width / 2, -50, c.width, 100 };
        const auto divider = makeFlourishShapes (flourishDivider, wide);
        EXPECT_NEAR (divider[0].outline.getBounds().getX(), -c.reach, 1e-3f);
        // Both lines stop 16 short of the middle, which leaves a gap of 32 for the third piece.
        // Their centre height of 70 is 20 below the rectangle's bottom at 50.
        EXPECT_NEAR (divider[0].outline.getBounds().getRight(), -16.0f, 1e-3f);
        EXPECT_NEAR (divider[1].outline.getBounds().getX(), 16.0f, 1e-3f);
        EXPECT_NEAR (divider[1].outline.getBounds().getRight(), c.reach, 1e-3f);
        EXPECT_NEAR (divider[0].outline.getBounds().getCentreY(), 70.0f, 1e-3f);
    }

    const auto rules = makeFlourishShapes (flourishRules, glyphs);
    // The rules are inset by 25 at both ends, from 100 + 25 to 600 - 25. They lie 15 above the top
    // at -80 and 15 below the bottom at 20.
    EXPECT_NEAR (rules[0].outline.getBounds().getX(), 125.0f, 1e-3f);
    EXPECT_NEAR (rules[0].outline.getBounds().getRight(), 575.0f, 1e-3f);
    EXPECT_NEAR (rules[0].outline.getBounds().getCentreY(), -95.0f, 1e-3f);
    EXPECT_NEAR (rules[1].outline.getBounds().getCentreY(), 35.0f, 1e-3f);

    // The swoosh: a crescent from 0.03 to 1.02 of the width under the glyphs, its controls 4 and 24 below.
    const auto swoosh = makeFlourishShapes (flourishSwoosh, glyphs)[0].outline.getBounds();
    // 115 is 100 + 0.03 x 500 and 610 is 100 + 1.02 x 500. A juce::Path's bounds include its
    // control points, so top and bottom are at the controls, 20 + 4 and 20 + 24, and not at the
    // curve's own extremes.
    EXPECT_NEAR (swoosh.getX(), 115.0f, 1e-3f);
    EXPECT_NEAR (swoosh.getRight(), 610.0f, 1e-3f);
    EXPECT_NEAR (swoosh.getY(), 24.0f, 1e-3f);
    EXPECT_NEAR (swoosh.getBottom(), 44.0f, 1e-3f);
}

} // namespace QuilTextArtFlourishesTestFile
