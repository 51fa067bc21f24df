/*
 * Checks the outer bounds, drag handles and handle labels that go with a laid-out text. The tests
 * fill a Spec, and where geometry matters they pass it to buildLayout and compare the Layout with
 * numbers recomputed from its text size and pieces. Drags go through applyHandleDrag, which
 * changes a result Spec while the Spec and Layout from the drag's start serve as its reference. A
 * value of 1 in outline, depth, layer width or tracking stands for 100 drawing units, and y grows
 * downwards, so an upward drag is negative.
 */
#include "textart/engine/QuilTextArtHandles.h"
#include "TextArtShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtHandlesTestFile
{

using namespace QuilTextArt;
using TextArtShapeTests::makeTextSpec;

namespace
{
    // Rebuilds a warp from the spec and the layout's text size, so that expected positions can be
    // computed with warpPoint without reading layout.handles.
    WarpParams textWarpOf (const Spec& spec, const Layout& layout)
    {
        return makeWarpParams (spec.shape, spec.bend, spec.detail, layout.textSize.width, layout.textSize.height);
    }

    // Returns the first handle of the kind, or null if there is none. The pointer leads into
    // layout.handles, so the layout must be a named object that outlives it, not a temporary.
    const HandlePoint* findHandle (const Layout& layout, int kind)
    {
        for (const auto& h : layout.handles)
            if (h.kind == kind)
                return &h;

        return nullptr;
    }
}

TEST (QuilTextArtHandles, OuterBoundsGrowByOutlineDepthDecorationsAndLayers)
{
    auto spec = makeTextSpec ("Noel");
    spec.outline = 0.05f;
    spec.depth = 0.2f;
    spec.depthAngle = 90.0f;
    spec.backdrop = 2;    // Plaque
    spec.ribbonText = "2026";
    // The negative middle layer adds nothing: 0.1 + 0 + 0.05 gives the 15 units used below. The
    // outline of 0.05 gives 5 units and the depth of 0.2 gives 20.
    spec.layerWidth = { 0.1f, -0.3f, 0.05f };

    const auto layout = buildLayout (spec);
    const auto text = layout.textBounds;

    // 1: the outline; 2: the depth sweeps it 20 down; 3: backdrop and ribbon; 4: the layers (negative ones
    // count as 0) and 3 more.
    auto expected = text.expanded (5.0f);
    // The union keeps both ends of the sweep. At 90 degrees the depth points straight down, so
    // only the bottom edge moves.
    expected = expected.getUnion (expected.translated (0.0f, 20.0f));

    for (const auto& piece : layout.backdropPieces)
        expected = expected.getUnion (piece.path.getBounds());

    for (const auto& piece : layout.ribbonPieces)
        expected = expected.getUnion (piece.path.getBounds());

    expected = expected.expanded (15.0f + 3.0f);

    // The sums are rounded in float, so the edges are compared with a tolerance. The containment
    // check further down asks for 17.9 instead of the full 18 to leave the same kind of room.
    EXPECT_NEAR (layout.outerBounds.getX(), expected.getX(), 1e-3f);
    EXPECT_NEAR (layout.outerBounds.getY(), expected.getY(), 1e-3f);
    EXPECT_NEAR (layout.outerBounds.getRight(), expected.getRight(), 1e-3f);
    EXPECT_NEAR (layout.outerBounds.getBottom(), expected.getBottom(), 1e-3f);

    // Every backdrop and ribbon piece lies inside, with the layers around it.
    for (const auto* pieces : { &layout.backdropPieces, &layout.ribbonPieces })
        for (const auto& piece : *pieces)
            EXPECT_TRUE (layout.outerBounds.contains (piece.path.getBounds().expanded (17.9f)));

    // A plain text reaches 3 units past its letters.
    const auto plain = buildLayout (makeTextSpec ("Noel"));
    EXPECT_EQ (plain.outerBounds, plain.textBounds.expanded (3.0f));
}

TEST (QuilTextArtHandles, HandlesSitAtTheReferencePointsOfEachShape)
{
    // reference gives a point in the unwarped text block, whose centre is the origin: (0, -h / 2)
    // is the middle of the top edge.
    struct Case { int shape; juce::Point<float> (*reference) (float w, float h, const Spec&); };

    // The wave's point depends on the detail. At 0.2 the term is 1 / (1 x 4), a quarter of the
    // width right of the centre, and at 0 it meets the limit of 0.5, the right end.
    const Case cases[] = {
        { shapeArc,       [] (float, float h, const Spec&) { return juce::Point<float> (0, -h / 2); } },
        { shapeCircle,    [] (float w, float, const Spec&) { return juce::Point<float> (-w / 2, 0); } },
        { shapeWave,      [] (float w, float h, const Spec& s) { return juce::Point<float> (w * std::min (1.0f / ((s.detail * 2.5f + 0.5f) * 4.0f), 0.5f), -h / 2); } },
        { shapeRise,      [] (float w, float h, const Spec&) { return juce::Point<float> (w / 2, -h / 2); } },
        { shapeDome,      [] (float, float h, const Spec&) { return juce::Point<float> (0, -h / 2); } },
        { shapeBridge,    [] (float, float h, const Spec&) { return juce::Point<float> (0, h / 2); } },
        { shapeBulge,     [] (float, float h, const Spec&) { return juce::Point<float> (0, -h / 2); } },
        { shapeMegaphone, [] (float w, float h, const Spec&) { return juce::Point<float> (w / 2, -h / 2); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        const auto spec = makeTextSpec ("Happy Holidays", c.shape, 0.5f);
        const auto layout = buildLayout (spec);
        ASSERT_EQ (layout.handles.size(), 3u);
        EXPECT_EQ (layout.handles[0].kind, (int) HandlePoint::bend);
        EXPECT_EQ (layout.handles[1].kind, (int) HandlePoint::spacing);
        EXPECT_EQ (layout.handles[2].kind, (int) HandlePoint::layers);

        const auto warp = textWarpOf (spec, layout);
        const auto ref = c.reference (layout.textSize.width, layout.textSize.height, spec);
        const auto bend = warpPoint (warp, ref.x, ref.y);
        EXPECT_NEAR (layout.handles[0].x, bend.x, 1e-3f);
        EXPECT_NEAR (layout.handles[0].y, bend.y, 1e-3f);

        const auto spacing = warpPoint (warp, layout.textSize.width / 2, 0);
        EXPECT_NEAR (layout.handles[1].x, spacing.x, 1e-3f);
        EXPECT_NEAR (layout.handles[1].y, spacing.y, 1e-3f);

        EXPECT_NEAR (layout.handles[2].x, layout.textBounds.getCentreX(), 1e-3f);
        // The outer bounds end with a margin of 3. Taking it off puts this handle on the lower
        // edge of the outermost layer, or of the letters themselves when there are no layers.
        EXPECT_NEAR (layout.handles[2].y, layout.outerBounds.getBottom() - 3, 1e-3f);
    }

    // Bounce's handle is not warped: it rises with the bend above the left end.
    const auto bounce = buildLayout (makeTextSpec ("Happy", shapeBounce, 0.5f));
    EXPECT_NEAR (bounce.handles[0].x, -bounce.textSize.width / 2, 1e-3f);
    EXPECT_NEAR (bounce.handles[0].y, -bounce.textSize.height / 2 - 10.0f, 1e-3f);

    // Straight: spacing first, then layers.
    const auto straight = buildLayout (makeTextSpec ("Happy"));
    // A straight text has no bend handle, so the spacing handle moves up to index 0. Handles
    // therefore have to be looked up by kind, not by position.
    ASSERT_EQ (straight.handles.size(), 2u);
    EXPECT_EQ (straight.handles[0].kind, (int) HandlePoint::spacing);
    EXPECT_NEAR (straight.handles[0].x, straight.textSize.width / 2, 1e-3f);
    EXPECT_EQ (straight.handles[1].kind, (int) HandlePoint::layers);

    EXPECT_TRUE (buildLayout (makeTextSpec (" \n ")).handles.empty());
}

TEST (QuilTextArtHandles, BendDragFindsTheBendThatPutsTheHandleUnderThePointer)
{
    for (int shape : { (int) shapeArc, (int) shapeWave, (int) shapeDome, (int) shapeCircle })
    {
        SCOPED_TRACE (shape);
        // The target layout tells where the handle lies at a bend of 0.3. Dragging there from a
        // bend of -0.6 must find 0.3 again, which makes the search the inverse of the handle's
        // placement.
        auto target = makeTextSpec ("Happy Holidays", shape, 0.3f);
        const auto targetLayout = buildLayout (target);
        const auto* handle = findHandle (targetLayout, HandlePoint::bend);
        ASSERT_NE (handle, nullptr);

        const auto start = makeTextSpec ("Happy Holidays", shape, -0.6f);
        const auto startLayout = buildLayout (start);

        auto result = start;
        // The drag's origin is given as (0, 0), not as the handle's place, so the bend has to come
        // from the pointer position alone.
        applyHandleDrag (result, HandlePoint::bend, { handle->x, handle->y }, { 0, 0 }, start, startLayout);
        EXPECT_NEAR (result.bend, 0.3f, 0.002f);

        // Nothing else changes.
        auto rest = result;
        // With the old bend put back, comparing whole specs shows whether the drag touched another
        // setting.
        rest.bend = start.bend;
        EXPECT_TRUE (rest == start);
    }

    // An Arc's handle rises with the bend: far above gives 1, far below -1.
    const auto arc = makeTextSpec ("Happy Holidays", shapeArc, 0.0f);
    const auto arcLayout = buildLayout (arc);

    for (const auto& c : { std::make_pair (-5000.0f, 1.0f), std::make_pair (5000.0f, -1.0f) })
    {
        auto result = arc;
        applyHandleDrag (result, HandlePoint::bend, { 0.0f, c.first }, { 0, 0 }, arc, arcLayout);
        EXPECT_FLOAT_EQ (result.bend, c.second);
    }

    // The fine pass settles between the coarse steps.
    const float between = 0.411f;
    const auto exact = buildLayout (makeTextSpec ("Happy Holidays", shapeArc, between));
    const auto* h = findHandle (exact, HandlePoint::bend);
    // Called directly, without a drag. The allowed error of 0.0011 is about half of what the drags
    // above may have.
    EXPECT_NEAR (findBendForPointer (arc, arcLayout, { h->x, h->y }), between, 0.0011f);
}

TEST (QuilTextArtHandles, SpacingDragSpreadsTheLongestLine)
{
    struct Case { const char* text; float startTracking; float dx; float tracking; };

    // The text is centred, so its right end moves half as far as the line grows, and tracking
    // changes by 2 x dx / (gaps x 100). For Hello that is 80 / 400 = 0.2, added to the starting
    // 0.1. In the two-line case Hi would give 80 / 100 = 0.8, so the expected 0.2 proves that
    // Hello was used.
    const Case cases[] = {
        { "H",          0.0f,   50.0f,  1.0f },    // one letter: divided by 1 x 100
        { "H",          0.0f,   80.0f,  1.0f },    // limited to 1
        { "H",          0.0f,   20.0f,  0.4f },
        { "Hello",      0.1f,   40.0f,  0.3f },    // 4 gaps: 2 x 40 / 400
        { "Hello",      0.0f, -500.0f, -0.08f },   // never below -0.08 by dragging
        { "Hi\nHello",  0.0f,   40.0f,  0.2f },    // the longest line counts
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto spec = makeTextSpec (c.text);
        spec.tracking = c.startTracking;
        const auto layout = buildLayout (spec);

        auto result = spec;
        // The pointer also moves 10 down, which must not matter: only the sideways distance
        // counts.
        applyHandleDrag (result, HandlePoint::spacing, { 100.0f + c.dx, 7.0f }, { 100.0f, -3.0f }, spec, layout);
        EXPECT_NEAR (result.tracking, c.tracking, 1e-5f);
    }
}

TEST (QuilTextArtHandles, LayersDragMakesOrScalesTheLayers)
{
    struct Case
    {
        const char* what;
        int backdrop;
        float outline;
        std::array<float, 3> layers;
        float dy;
        float newOutline;
        std::array<float, 3> newLayers;
    };

    // With no width set, dy / 100 becomes a new width. Otherwise the sum of all widths changes by
    // dy / 100 and each is multiplied by the same factor. For outline 0.05 and layers 0.1, 0 and
    // 0.05 the sum goes from 0.2 to 0.4, so each doubles and the 0 stays 0. In the last case 0.4
    // becomes 1.2, a factor of 3, and the layer's 0.9 is cut to 0.5.
    const Case cases[] = {
        { "plain text makes an outline",      0, 0.0f,  { 0, 0, 0 },         20,  0.2f,  { 0, 0, 0 } },
        { "outline at most 0.5",              0, 0.0f,  { 0, 0, 0 },         80,  0.5f,  { 0, 0, 0 } },
        { "dragging up makes nothing",        0, 0.0f,  { 0, 0, 0 },        -30,  0.0f,  { 0, 0, 0 } },
        { "backdrop makes paper layer 1",     2, 0.0f,  { 0, 0, 0 },         20,  0.0f,  { 0.2f, 0, 0 } },
        { "an outline alone scales",          0, 0.1f,  { 0, 0, 0 },         10,  0.2f,  { 0, 0, 0 } },
        { "and reaches 0 at 10 up",           0, 0.1f,  { 0, 0, 0 },        -10,  0.0f,  { 0, 0, 0 } },
        { "and stays 0 beyond",               0, 0.1f,  { 0, 0, 0 },        -40,  0.0f,  { 0, 0, 0 } },
        { "all scale together",               2, 0.05f, { 0.1f, 0, 0.05f },  20,  0.1f,  { 0.2f, 0, 0.1f } },
        { "each limited to 0.5",              0, 0.1f,  { 0.3f, 0, 0 },      80,  0.3f,  { 0.5f, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto spec = makeTextSpec ("Joy");
        spec.backdrop = c.backdrop;
        spec.outline = c.outline;
        spec.layerWidth = c.layers;
        const auto layout = buildLayout (spec);

        auto result = spec;
        // The drag starts at y 50 and also moves 40 sideways, so neither the absolute height nor x
        // may enter the result.
        applyHandleDrag (result, HandlePoint::layers, { 40.0f, 50.0f + c.dy }, { 0.0f, 50.0f }, spec, layout);
        EXPECT_NEAR (result.outline, c.newOutline, 1e-5f);

        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR (result.layerWidth[i], c.newLayers[i], 1e-5f);
    }

    // An unknown kind changes nothing.
    const auto spec = makeTextSpec ("Joy", shapeArc, 0.3f);
    auto result = spec;
    applyHandleDrag (result, 7, { 300, 300 }, { 0, 0 }, spec, buildLayout (spec));
    EXPECT_TRUE (result == spec);
}

TEST (QuilTextArtHandles, LabelsRoundHalvesToEven)
{
    struct Case { int kind; int shape; float bend; float tracking; float outline; std::array<float, 3> layers; const char* label; };

    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves and go to 12 and 38. A
    // tracking of -0.003 rounds to zero and shows no minus sign. The layers label adds the outline
    // to the layers, with negative widths as 0: 5 + 10 + 20 = 35. Kinds other than 0, 1 and 2 give
    // an empty label.
    const Case cases[] = {
        { 0, shapeArc,     0.4f,   0.0f,   0.0f,  { 0, 0, 0 },        "Arc 40%" },
        { 0, shapeBounce, -0.125f, 0.0f,   0.0f,  { 0, 0, 0 },        "Bounce -12%" },
        { 0, shapeCircle,  0.0f,   0.0f,   0.0f,  { 0, 0, 0 },        "Circle 0%" },
        { 1, shapeArc,     0.4f,   0.05f,  0.0f,  { 0, 0, 0 },        "Spacing 5%" },
        { 1, shapeArc,     0.4f,   0.125f, 0.0f,  { 0, 0, 0 },        "Spacing 12%" },
        { 1, shapeArc,     0.4f,   0.375f, 0.0f,  { 0, 0, 0 },        "Spacing 38%" },
        { 1, shapeArc,     0.4f,  -0.003f, 0.0f,  { 0, 0, 0 },        "Spacing 0%" },
        { 2, shapeArc,     0.4f,   0.0f,   0.05f, { 0.1f, 0, 0.2f },  "Layers 35%" },
        { 2, shapeArc,     0.4f,   0.0f,  -0.05f, { 0.1f, -1, 0 },    "Layers 10%" },
        { 3, shapeArc,     0.4f,   0.0f,   0.0f,  { 0, 0, 0 },        "" },
        { -1, shapeArc,    0.4f,   0.0f,   0.0f,  { 0, 0, 0 },        "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        Spec spec;
        spec.shape = c.shape;
        spec.bend = c.bend;
        spec.tracking = c.tracking;
        spec.outline = c.outline;
        spec.layerWidth = c.layers;
        EXPECT_EQ (getHandleLabel (spec, c.kind), juce::String (c.label));
    }
}

} // namespace QuilTextArtHandlesTestFile
