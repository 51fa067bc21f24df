/*
 * Checks how text art is bent: warpPoint for single points, warpPath for outlines and shapePiece
 * for pieces of lettering or ornament. The tests first let makeWarpParams turn a shape, a bend, a
 * detail and the size of the straight text into the parameters that those functions share. The
 * origin is the middle of the text and y runs downwards, so a lifted point gets a smaller y. An
 * arc or a rise bends an outline point by point and flattens it into lines, while circle and
 * bounce carry a whole glyph by a transform that leaves its form alone.
 */
#include "textart/engine/QuilTextArtWarps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtWarpsTestFile
{

using namespace QuilTextArt;

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // Keeps the first point of a path element. That is the whole of a start or a line, but of a
    // curve just the first control point.
    struct Element
    {
        juce::Path::Iterator::PathElementType type;
        juce::Point<float> point;
    };

    std::vector<Element> elementsOf (const juce::Path& path)
    {
        std::vector<Element> result;
        juce::Path::Iterator it (path);

        while (it.next())
            result.push_back ({ it.elementType, { it.x1, it.y1 } });

        return result;
    }

    // Counts lineTo elements alone. The edge that closePath implies is not among them, so a
    // closing edge shows up here only where the warp has written it out as lines.
    int countLines (const juce::Path& path)
    {
        int n = 0;

        for (const auto& e : elementsOf (path))
            n += e.type == juce::Path::Iterator::lineTo ? 1 : 0;

        return n;
    }

    // The group decides how shapePiece treats the piece, the index drives the bounce, and centreX
    // is where the piece is stood on the circle or turned.
    GlyphPiece makePiece (const juce::Path& outline, int group, int index, float centreX)
    {
        GlyphPiece piece;
        piece.outline = outline;
        piece.group = group;
        piece.index = index;
        piece.centreX = centreX;
        return piece;
    }

    // Compares the text forms, which hold the elements and their coordinates, so a curve that was
    // flattened into lines counts as a difference even if it looks the same.
    bool samePath (const juce::Path& a, const juce::Path& b)
    {
        return a.toString() == b.toString() && a.isUsingNonZeroWinding() == b.isUsingNonZeroWinding();
    }
}

TEST (QuilTextArtWarps, ArcAndCircleParametersFollowTheBendAndTheHeightLimit)
{
    // An arc turns through pi x bend and a circle through 2 pi x bend, and the radius is width /
    // angle. At bend 0.5 a 400-wide arc turns pi / 2, so its radius is 400 / 1.5708 = 254.648. The
    // sagitta is the height of the arc over its chord, 254.648 x (1 - cos (pi / 4)) = 74.585; for
    // a circle it is 0. A negative bend turns the signs round.
    struct Case { const char* what; int shape; float bend, w, h; float angle, radius, sagitta; };

    // The radius of an arc is held at 0.62 x height or more, so that a short word does not curl
    // up. At 100 by 100 and bend 1 it would be 100 / pi = 31.8; it becomes 62, and the angle
    // shrinks to 100 / 62 to match. A bend of 3 counts as 1.
    const Case cases[] = {
        { "half arc",              shapeArc,    0.5f,   400, 100, pi / 2,          254.648f,  74.585f },
        { "negative arc",          shapeArc,   -0.5f,   400, 100, -pi / 2,        -254.648f, -74.585f },
        { "short word held",       shapeArc,    1.0f,   100, 100, 1.0f / 0.62f,    62.0f,    19.092f },
        { "full arc on long line", shapeArc,    1.0f,  2000, 100, pi,             2000 / pi, 2000 / pi },
        { "circle half",           shapeCircle, 0.5f,  2000, 100, pi,             2000 / pi, 0.0f },
        { "bend clamped",          shapeArc,    3.0f,  2000, 100, pi,             2000 / pi, 2000 / pi },
        { "wave has no turn",      shapeWave,   0.5f,   400, 100, 0.0f,            0.0f,     0.0f },
        { "size at least 1",       shapeArc,    0.0f,     0,   0, 0.0f,            0.0f,     0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = makeWarpParams (c.shape, c.bend, 0.2f, c.w, c.h);
        EXPECT_NEAR (p.angle, c.angle, 1e-4f);
        EXPECT_NEAR (p.radius, c.radius, 0.01f);
        EXPECT_NEAR (p.sagitta, c.sagitta, 0.01f);

        // A size of 0 is raised to 1, so later divisions by width or height are well defined.
        EXPECT_GE (p.width, 1.0f);
        EXPECT_GE (p.height, 1.0f);
    }
}

TEST (QuilTextArtWarps, CircleAndArcStayStraightBelowATurnOfTwoHundredths)
{
    // 2 pi b < 0.02 below b = 0.00318; pi b < 0.02 below b = 0.00637.
    struct Case { int shape; float bend; bool turns; };
    // A circle turns twice as far as an arc at the same bend. At 0.005 the circle has 0.0314 and
    // bends, whereas an arc would have 0.0157 and stay straight. The sign of the bend does not
    // matter for the limit.
    const Case cases[] = {
        { shapeCircle, 0.0031f, false }, { shapeCircle, 0.0033f, true }, { shapeCircle, 0.005f, true },
        { shapeArc,    0.0063f, false }, { shapeArc,    0.0065f, true }, { shapeCircle, -0.0031f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.shape << " " << c.bend);
        const auto p = makeWarpParams (c.shape, c.bend, 0, 1000, 100);
        EXPECT_EQ (p.angle != 0.0f, c.turns);

        // Compared exactly, not with a tolerance: below the limit the point has to come back
        // untouched.
        const auto moved = warpPoint (p, 300, 20);
        EXPECT_EQ (moved != juce::Point<float> (300, 20), c.turns);
    }
}

TEST (QuilTextArtWarps, PointWarpsOfEveryShape)
{
    const float w = 400, h = 100;
    // On the arc of radius 254.648 the point x = 200 lies at an angle of 200 / 254.648 = 0.7854,
    // so its new x is 254.648 x sin 0.7854 = 180.063. The arc is lowered or lifted by its sagitta
    // so that the ends of the centre line keep y = 0 and the middle moves by 74.585. Rise is a
    // shear that leaves x alone: 100 x tan 0.21 = 21.314 at bend 0.5.
    struct Case { const char* what; int shape; float bend, detail, x, y, nx, ny; };

    const float wave1 = 0.45f * 0.5f * 100.0f;   // amplitude at bend 0.5 on a 100-high text

    // The text spans x from -200 to 200 and y from -50 to 50. Dome moves the top edge and keeps
    // the bottom, Bridge the other way round, and both leave points past the ends alone. Bend and
    // size do not mirror: the dome's top rises by 45 at bend 0.5 but sinks by 30 at -0.5. Bulge
    // scales y by 1.4 or 0.625 in the middle and by 1 at the end. Megaphone scales it by 0.675 at
    // the left end and 1.325 at the right, and holds that factor beyond it. Bounce changes no
    // single point, since it moves whole glyphs.
    const Case cases[] = {
        { "straight",            shapeStraight,   0.9f, 0.2f,  100,  30,  100,      30 },
        { "arc left end",        shapeArc,        0.5f, 0.2f, -200,   0, -180.063f,  0 },
        { "arc right end",       shapeArc,        0.5f, 0.2f,  200,   0,  180.063f,  0 },
        { "arc centre",          shapeArc,        0.5f, 0.2f,    0,   0,    0,     -74.585f },
        { "arc negative centre", shapeArc,       -0.5f, 0.2f,    0,   0,    0,      74.585f },
        { "rise",                shapeRise,       0.5f, 0.2f,  100,   0,  100,     -21.314f },
        { "rise negative",       shapeRise,      -0.5f, 0.2f,  100,   0,  100,      21.314f },
        // detail 0: half a wave across the width, so its crest is at the right end
        { "wave half",           shapeWave,       0.5f, 0.0f,  200,   0,  200,     -wave1 },
        // detail 1: three waves, a quarter wave is w / 12
        { "wave three",          shapeWave,       0.5f, 1.0f,  400.0f / 12, 0, 400.0f / 12, -wave1 },
        { "dome top centre",     shapeDome,       0.5f, 0.2f,    0, -50,    0,     -95 },
        { "dome bottom kept",    shapeDome,       0.5f, 0.2f,    0,  50,    0,      50 },
        { "dome negative",       shapeDome,      -0.5f, 0.2f,    0, -50,    0,     -20 },
        { "dome past end",       shapeDome,       0.5f, 0.2f,  260, -50,  260,     -50 },
        { "bridge bottom",       shapeBridge,     0.5f, 0.2f,    0,  50,    0,     22.5f },
        { "bridge top kept",     shapeBridge,     0.5f, 0.2f,    0, -50,    0,     -50 },
        { "bridge past end",     shapeBridge,     0.5f, 0.2f, -300,  50, -300,      50 },
        { "bulge",               shapeBulge,      0.5f, 0.2f,    0, -50,    0,     -70 },
        { "bulge negative",      shapeBulge,     -0.5f, 0.2f,    0, -50,    0,  -31.25f },
        { "bulge past end",      shapeBulge,      0.5f, 0.2f,  200, -50,  200,     -50 },
        { "megaphone right",     shapeMegaphone,  0.5f, 0.2f,  200, -50,  200,  -66.25f },
        { "megaphone beyond",    shapeMegaphone,  0.5f, 0.2f,  900, -50,  900,  -66.25f },
        { "megaphone left",      shapeMegaphone,  0.5f, 0.2f, -200, -50, -200,  -33.75f },
        { "bounce",              shapeBounce,     0.5f, 0.2f,  100,  30,  100,      30 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto p = makeWarpParams (c.shape, c.bend, c.detail, w, h);
        const auto q = warpPoint (p, c.x, c.y);
        EXPECT_NEAR (q.x, c.nx, 0.01f);
        EXPECT_NEAR (q.y, c.ny, 0.01f);
    }
}

TEST (QuilTextArtWarps, WaveAmplitudeStopsAtThatOfA130UnitText)
{
    // With detail 0 the crest lies at x = 200. A height of 200 would give an amplitude of 0.45 x
    // 200 = 90, but the height counts as 130 at most, which gives 58.5 for both texts.
    const auto tall = makeWarpParams (shapeWave, 1.0f, 0.0f, 400, 200);
    const auto limit = makeWarpParams (shapeWave, 1.0f, 0.0f, 400, 130);
    EXPECT_NEAR (warpPoint (tall, 200, 0).y, -0.45f * 130.0f, 1e-3f);
    EXPECT_FLOAT_EQ (warpPoint (tall, 200, 0).y, warpPoint (limit, 200, 0).y);
}

TEST (QuilTextArtWarps, PathsThatNoWarpChangesComeBackAsTheyAre)
{
    juce::Path source;
    source.addEllipse (-50, -20, 100, 40);
    // The even-odd rule is not the default of a JUCE path, so a path rebuilt without copying the
    // rule would show up.
    source.setUsingNonZeroWinding (false);

    // Straight and Bounce have nothing to do here at any bend, and the others have a bend of 0 or,
    // for the arc, a turn of 0.003, below the limit of 0.02. The ellipse has to keep its curves:
    // flattening it for nothing would change the outline.
    const WarpParams unchanged[] = {
        makeWarpParams (shapeStraight, 0.8f, 0.2f, 400, 100),
        makeWarpParams (shapeBounce, 0.8f, 0.2f, 400, 100),
        makeWarpParams (shapeArc, 0.001f, 0.2f, 400, 100),
        makeWarpParams (shapeCircle, 0.0f, 0.2f, 400, 100),
        makeWarpParams (shapeWave, 0.0f, 0.2f, 400, 100),
        makeWarpParams (shapeMegaphone, 0.0f, 0.2f, 400, 100),
    };

    for (const auto& p : unchanged)
    {
        SCOPED_TRACE (p.shape);
        EXPECT_TRUE (samePath (warpPath (source, p), source));
    }
}

TEST (QuilTextArtWarps, WarpedPathsAreFlattenedIntoShortLines)
{
    // A bend other than 0 is needed, as an unbent path comes back without being flattened.
    const auto rise = makeWarpParams (shapeRise, 0.3f, 0.2f, 400, 100);

    // The function builds the source path into an empty one, and lines is the number of lineTo
    // elements expected after the warp.
    struct Case { const char* what; std::function<void (juce::Path&)> build; int lines; };
    // The number of lines is the length / 3, rounded up, and held between 1 and 96 for a line, 3
    // and 64 for a quad, 4 and 64 for a cubic. Thus 31 / 3 gives 11, and 1000 / 3 = 334 is cut to
    // 96. The length is that of the path before the warp, and for curves it follows the control
    // points. The triangle's closing edge runs from (30, 30) to (0, 0), 42.4 long, so it gets 15
    // lines.
    const Case cases[] = {
        { "30-unit line",  [] (juce::Path& p) { p.startNewSubPath (0, 0); p.lineTo (30, 0); }, 10 },
        { "31-unit line",  [] (juce::Path& p) { p.startNewSubPath (0, 0); p.lineTo (31, 0); }, 11 },
        { "1000-unit line",[] (juce::Path& p) { p.startNewSubPath (0, 0); p.lineTo (1000, 0); }, 96 },
        { "empty line",    [] (juce::Path& p) { p.startNewSubPath (5, 5); p.lineTo (5, 5); }, 1 },
        { "short quad",    [] (juce::Path& p) { p.startNewSubPath (0, 0); p.quadraticTo (1, 1, 2, 0); }, 3 },
        { "quad 60",       [] (juce::Path& p) { p.startNewSubPath (0, 0); p.quadraticTo (30, 0, 60, 0); }, 20 },
        { "long quad",     [] (juce::Path& p) { p.startNewSubPath (0, 0); p.quadraticTo (500, 0, 1000, 0); }, 64 },
        { "short cubic",   [] (juce::Path& p) { p.startNewSubPath (0, 0); p.cubicTo (1, 0, 2, 0, 3, 0); }, 4 },
        { "cubic 90",      [] (juce::Path& p) { p.startNewSubPath (0, 0); p.cubicTo (30, 0, 60, 0, 90, 0); }, 30 },
        { "long cubic",    [] (juce::Path& p) { p.startNewSubPath (0, 0); p.cubicTo (0, 900, 900, 900, 900, 0); }, 64 },
        // a triangle whose closing edge is 30 long: 10 + 10 + 10 lines
        { "closing line",  [] (juce::Path& p) { p.startNewSubPath (0, 0); p.lineTo (30, 0); p.lineTo (30, 30); p.closeSubPath(); }, 10 + 10 + 15 },
        // closed where it started: no extra line
        { "closed at start", [] (juce::Path& p) { p.startNewSubPath (0, 0); p.lineTo (30, 0); p.lineTo (0, 0); p.closeSubPath(); }, 10 + 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Path source;
        c.build (source);
        EXPECT_EQ (countLines (warpPath (source, rise)), c.lines);
    }
}

TEST (QuilTextArtWarps, WarpedPathKeepsWindingRuleAndSubpaths)
{
    const auto arc = makeWarpParams (shapeArc, 0.5f, 0.2f, 400, 100);

    juce::Path source;
    source.addRectangle (-200, -50, 400, 100);
    source.addRectangle (-20, -10, 40, 20);

    // The same source is warped under both winding rules, because the inner rectangle may be
    // filled or left open depending on the rule.
    for (bool nonZero : { true, false })
    {
        source.setUsingNonZeroWinding (nonZero);
        const auto warped = warpPath (source, arc);
        EXPECT_EQ (warped.isUsingNonZeroWinding(), nonZero);

        // Two rectangles must stay two closed subpaths. Joined or left open, they would fill or be
        // outlined differently.
        int starts = 0, closes = 0;

        for (const auto& e : elementsOf (warped))
        {
            starts += e.type == juce::Path::Iterator::startNewSubPath ? 1 : 0;
            closes += e.type == juce::Path::Iterator::closePath ? 1 : 0;
        }

        EXPECT_EQ (starts, 2);
        EXPECT_EQ (closes, 2);
    }

    // The first corner goes where warpPoint sends it.
    const auto corner = elementsOf (source).front().point;
    // Exact equality holds because the start of a subpath is warped as it is, with no step of the
    // flattening in between.
    EXPECT_EQ (elementsOf (warpPath (source, arc)).front().point, warpPoint (arc, corner.x, corner.y));

    // Flattened points follow the warp of the straight segment, so a warped line follows the arc closely.
    const auto bounds = warpPath (source, arc).getBounds();
    // The top edge is one line of 400 units before the warp. Had only its two corners been moved,
    // the bounds would miss the lift in the middle; cut into 96 lines, the edge comes within 0.05
    // of the arc's highest point.
    EXPECT_NEAR (bounds.getY(), warpPoint (arc, 0, -50).y, 0.05f);
}

TEST (QuilTextArtWarps, CirclePlacementStandsGlyphsUprightWithoutDistortion)
{
    const auto p = makeWarpParams (shapeCircle, 0.6f, 0.2f, 600, 100);
    // Without a turn there is no radius to divide by, so the rest of the test would have no
    // meaning.
    ASSERT_NE (p.angle, 0.0f);

    juce::Path glyph;
    glyph.addRectangle (100, -40, 30, 50);
    glyph.addEllipse (105, -30, 20, 10);
    // The middle of the rectangle, which runs from x = 100 to 130.
    const float centreX = 115.0f;

    const auto moved = shapePiece (makePiece (glyph, GlyphPiece::glyph, 3, centreX), p);
    const auto t = getCirclePlacement (p, centreX);

    // The rule's three steps as one transform: the glyph's foot on the centre line lands on the circle.
    const float theta = centreX / p.radius;
    // The length of centreX along the straight line becomes the same length along the circle,
    // which is why theta is centreX / radius. The circle touches the centre line at x = 0 and has
    // its middle at y = radius, so the foot of a glyph at 0 would stay where it is.
    const auto foot = juce::Point<float> (centreX, 0).transformedBy (t);
    EXPECT_NEAR (foot.x, p.radius * std::sin (theta), 1e-3f);
    EXPECT_NEAR (foot.y, p.radius - p.radius * std::cos (theta), 1e-3f);

    // Undoing the transform has to give the glyph back element by element. The equal types show
    // that the ellipse is still made of curves and was not flattened.
    juce::Path back (moved);
    back.applyTransform (t.inverted());

    const auto a = elementsOf (back), b = elementsOf (glyph);
    ASSERT_EQ (a.size(), b.size());

    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ (a[i].type, b[i].type);
        EXPECT_NEAR (a[i].point.x, b[i].point.x, 0.001f);
        EXPECT_NEAR (a[i].point.y, b[i].point.y, 0.001f);
    }

    // Whole ornaments are carried the same way and keep their size; bent ornaments are warped.
    const auto ornament = shapePiece (makePiece (glyph, GlyphPiece::placedFlourish, 9, centreX), p);
    EXPECT_NEAR (ornament.getBounds().getWidth(), moved.getBounds().getWidth(), 1e-3f);
    EXPECT_TRUE (samePath (ornament, moved));
    // The same outline in another group takes another way: a bent ornament follows the circle
    // point by point through warpPath.
    EXPECT_TRUE (samePath (shapePiece (makePiece (glyph, GlyphPiece::bentFlourish, 9, centreX), p), warpPath (glyph, p)));
}

TEST (QuilTextArtWarps, BounceMovesOnlyGlyphsTheSameWayEveryTime)
{
    juce::Path glyph;
    // The glyph stands on y = 0, so its bottom edge gives the drop directly.
    glyph.addRectangle (0, -70, 40, 70);

    const auto p = makeWarpParams (shapeBounce, 0.7f, 0.5f, 400, 100);

    // Two even and two odd indexes, since the direction alternates from glyph to glyph.
    for (int index : { 0, 1, 2, 7 })
    {
        SCOPED_TRACE (index);
        // Shaped twice with equal input. The scatter is worked out from the index and not drawn
        // from a random generator, so a layout that is built again does not jump.
        const auto once = shapePiece (makePiece (glyph, GlyphPiece::glyph, index, 20), p);
        EXPECT_TRUE (samePath (once, shapePiece (makePiece (glyph, GlyphPiece::glyph, index, 20), p)));
        EXPECT_FALSE (samePath (once, glyph));

        // Odd glyphs drop, even ones rise (about 20 x bend, plus scatter).
        const float drop = once.getBounds().getBottom() - glyph.getBounds().getBottom();
        // At bend 0.7 the regular part is 20 x 0.7 = 14 units. The scatter has to stay smaller
        // than that, or a glyph could end up on the wrong side.
        EXPECT_EQ (drop > 0.0f, index % 2 != 0);

        // Flourish pieces never bounce.
        EXPECT_TRUE (samePath (shapePiece (makePiece (glyph, GlyphPiece::placedFlourish, index, 20), p), glyph));
        EXPECT_TRUE (samePath (shapePiece (makePiece (glyph, GlyphPiece::bentFlourish, index, 20), p), glyph));
    }

    // The scatter grows with the bend too, so even at detail 1 a bend of 0 leaves the glyph in
    // place.
    const auto still = makeWarpParams (shapeBounce, 0.0f, 1.0f, 400, 100);
    EXPECT_TRUE (samePath (shapePiece (makePiece (glyph, GlyphPiece::glyph, 3, 20), still), glyph));
}

TEST (QuilTextArtWarps, BouncePlacementUsesTheSinglePrecisionNoise)
{
    // index 1: h1 = fract (sin (14.6898f) * 43758.547f), h2 = fract (sin (17.0898f) * 43758.547f)
    const auto p = makeWarpParams (shapeBounce, 0.5f, 1.0f, 400, 100);
    // The sine is multiplied by a large number and only the fraction is kept, so a tiny rounding
    // difference changes the result. Floats of this size are 1/256 apart; the same sum in double
    // would give another fraction and move the glyphs.
    const float v1 = std::sin (12.9898f + 1.7f) * 43758.547f, v2 = std::sin (12.9898f + 4.1f) * 43758.547f;
    // Taking away the floor keeps the fraction from 0 up to 1 for negative numbers too, and v2 is
    // negative, as sin 17.09 is about -0.98.
    const float h1 = v1 - std::floor (v1), h2 = v2 - std::floor (v2);

    // With h2 between 0 and 1 the turn lies between -0.18 and 0.02 radians: -0.08 for an odd glyph
    // at bend 0.5, and up to 0.1 of scatter to either side. The drop is 10 with up to 8.5 either
    // way, so it stays between 1.5 and 18.5 and an odd glyph still goes down.
    const float turn = (h2 - 0.5f) * 0.5f * 0.4f - 0.16f * 0.5f;
    const float drop = 20.0f * 0.5f + (h1 - 0.5f) * 0.5f * 34.0f;

    // The order counts: the glyph turns about its own foot at (10, 0) first and is then moved
    // down. Turning it after the move would also shift it sideways.
    const auto expected = juce::AffineTransform::rotation (turn, 10.0f, 0.0f).translated (0.0f, drop);
    const auto t = getBouncePlacement (p, 1, 10.0f);
    // The first column shows the turn and the last one the shift, which together settle a rotation
    // followed by a translation.
    EXPECT_FLOAT_EQ (t.mat00, expected.mat00);
    EXPECT_FLOAT_EQ (t.mat10, expected.mat10);
    EXPECT_FLOAT_EQ (t.mat02, expected.mat02);
    EXPECT_FLOAT_EQ (t.mat12, expected.mat12);
}

} // namespace QuilTextArtWarpsTestFile
