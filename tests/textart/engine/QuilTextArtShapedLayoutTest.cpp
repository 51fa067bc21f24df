#include "textart/engine/QuilTextArtDecorations.h"
#include "textart/engine/QuilTextArtFlourishes.h"
#include "TextArtShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// The file's helpers and tests are held in a namespace of its own, so its using-directives stay inside it
// where the test programs are compiled several files at a time.
namespace QuilTextArtShapedLayoutTestFile
{

using namespace QuilTextArt;
using TextArtShapeTests::makeTextSpec;

TEST (QuilTextArtShapedLayout, FlourishesJoinTheBlockAndItsPaths)
{
    const auto plain = buildLayout (makeTextSpec ("Joy"));

    for (int flourish = 1; flourish <= 11; ++flourish)
    {
        SCOPED_TRACE (flourish);
        auto spec = makeTextSpec ("Joy");
        spec.flourish = flourish;
        const auto layout = buildLayout (spec);

        // Styles 0 go with the lettering, style 2 apart: Twinkles and later are drawn in the accent colour.
        EXPECT_EQ (layout.ornamentPath.isEmpty(), flourish <= flourishSparkles);
        EXPECT_TRUE (layout.textBounds.expanded (0.01f).contains (layout.ornamentPath.getBounds()));

        // The ornaments make the block larger.
        EXPECT_TRUE (layout.textSize.width > plain.textSize.width || layout.textSize.height > plain.textSize.height);
    }

    // The swoosh under the letters lowers the block's centre, so the letters move up.
    auto swoosh = makeTextSpec ("Joy");
    swoosh.flourish = flourishSwoosh;
    const auto withSwoosh = buildLayout (swoosh);
    EXPECT_GT (withSwoosh.textSize.height, plain.textSize.height + 20.0f);
    EXPECT_LT (withSwoosh.textBounds.getY(), plain.textBounds.getY() - 10.0f);

    // Stars on both sides widen it by two stars and their gaps (a star's side points lie 18 degrees off
    // the horizontal).
    auto stars = makeTextSpec ("Joy");
    stars.flourish = flourishStars;
    const float reach = 35.7f + 21.0f * std::cos (juce::degreesToRadians (18.0f));
    EXPECT_NEAR (buildLayout (stars).textSize.width, plain.textSize.width + 2.0f * reach, 0.01f);

    // Nothing to adorn: an empty text gets no flourish.
    auto empty = makeTextSpec (" \n ");
    empty.flourish = flourishFireworks;
    const auto none = buildLayout (empty);
    EXPECT_TRUE (none.isEmpty);
    EXPECT_TRUE (none.ornamentPath.isEmpty());
    EXPECT_TRUE (none.textPath.isEmpty());
}

TEST (QuilTextArtShapedLayout, ShapesBendTheLettering)
{
    const auto straight = buildLayout (makeTextSpec ("Happy Holidays"));

    for (int shape = shapeArc; shape <= shapeBounce; ++shape)
    {
        SCOPED_TRACE (shape);
        const auto spec = makeTextSpec ("Happy Holidays", shape, 0.6f);
        const auto layout = buildLayout (spec);
        EXPECT_NE (layout.textPath.toString(), straight.textPath.toString());

        // The same record always gives the same geometry.
        EXPECT_EQ (layout.textPath.toString(), buildLayout (spec).textPath.toString());

        // Bend 0 leaves every shape straight.
        EXPECT_EQ (buildLayout (makeTextSpec ("Happy Holidays", shape, 0.0f)).textPath.getBounds(), straight.textPath.getBounds());
    }

    // A positive Arc lifts the middle of the line above its ends.
    const auto arc = buildLayout (makeTextSpec ("Happy Holidays", shapeArc, 0.6f));
    EXPECT_LT (arc.textBounds.getY(), straight.textBounds.getY() - 20.0f);
}

TEST (QuilTextArtShapedLayout, OvalAndBurstGrowWithTheBend)
{
    for (int backdrop : { (int) backdropOval, (int) backdropBurst })
    {
        SCOPED_TRACE (backdrop);
        auto spec = makeTextSpec ("Happy Holidays", shapeArc, 0.2f);
        spec.backdrop = backdrop;
        const auto low = buildLayout (spec).backdropPieces.at (0).path.getBounds();
        spec.bend = 0.7f;
        const auto high = buildLayout (spec).backdropPieces.at (0).path.getBounds();
        EXPECT_GT (high.getHeight(), low.getHeight() + 10.0f);
    }
}

TEST (QuilTextArtShapedLayout, FillPatternFollowsTheFillStyle)
{
    for (int style = fillSolid; style <= fillDots; ++style)
    {
        SCOPED_TRACE (style);
        auto spec = makeTextSpec ("Joy", shapeWave, 0.5f);
        spec.fillStyle = style;
        const auto layout = buildLayout (spec);
        EXPECT_EQ (layout.fillPatternPath.isEmpty(), style == fillSolid);
        EXPECT_EQ (layout.fadeFill, style == fillFade);
    }
}

} // namespace QuilTextArtShapedLayoutTestFile
