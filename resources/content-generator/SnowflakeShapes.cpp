// Snowflakes: six-fold symmetric, each built from one arm of branches repeated every 60 degrees, in ice
// with a frosty outline.

#include "resources/content-generator/ShapeArt.h"

#include <cmath>

namespace
{
    // The arms are drawn about the origin, pointing up, and sixFold is then given this point, the
    // middle of the 100 by 100 canvas. Shapes that skip sixFold, such as the hexagons, have to be
    // positioned from it directly.
    const juce::Point<float> centre (50, 50);
    const juce::Colour frostEdge (70, 126, 190);

    /** A branch from the spine at height t (0 centre, 1 tip of an arm of length r), at the given angle from
        the spine (radians) and length, mirrored on both sides.
    */
    void addBranchPair (juce::Path& arm, float r, float t, float length, float angle)
    {
        // Y grows downwards, so the minus sign makes the arm point up: with r 46 and t 0.5 the
        // pair starts at y -23.
        const float y = -r * t;
        arm.startNewSubPath (0, y);
        // The angle is measured from the outward direction. Below a quarter turn the branch leans
        // towards the tip; above it the cosine is negative and the branch runs back towards the
        // centre.
        arm.lineTo (length * std::sin (angle), y - length * std::cos (angle));
        // Starting again at the spine keeps the two branches separate; without this the second
        // line would run across from the end of the first.
        arm.startNewSubPath (0, y);
        arm.lineTo (-length * std::sin (angle), y - length * std::cos (angle));
    }

    // Both distances are measured outwards from the centre. The result is an open line with no
    // area, so callers pass it through stroked before it is painted.
    juce::Path spine (float from, float to)
    {
        juce::Path p;
        p.startNewSubPath (0, -from);
        p.lineTo (0, -to);
        return p;
    }

    juce::Path hexagon (juce::Point<float> c, float r, float rotation = 0.0f)
    {
        juce::Path p;
        // With rotation 0 a corner points straight up. A rotation of 0.5236, which is 30 degrees,
        // puts a flat side there instead.
        p.addPolygon (c, 6, r, rotation);
        return p;
    }

    Material flakeMaterial()
    {
        return Materials::ice().withRelief (0.85f, 1.6f).withOutline (frostEdge, 0.35f).withGloss (0.35f);
    }

    // The last step for flakes with nothing more to paint, because it also finishes the canvas.
    // The glow follows the flake alone, while the heart is added in the paint call.
    GeneratedPicture finishFlake (ShapeCanvas& canvas, const juce::Path& flake, const juce::Path& heart)
    {
        canvas.glow (flake, juce::Colour (160, 200, 255).withAlpha (0.35f), 1.2f);
        canvas.paint ({ flake, heart }, flakeMaterial());
        return canvas.finish();
    }
}

GeneratedPicture drawFernFlake (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    constexpr float r = 47;
    auto arm = spine (0, r);

    for (int i = 0; i < 7; ++i)
    {
        // Seven pairs climb from t 0.3 to 0.9 while their length falls from 0.32 r to 0.08 r,
        // about 15 down to 3.8. An index of 8 would give length zero and a start beyond the tip,
        // so more pairs need smaller steps.
        const float t = 0.3f + 0.1f * (float) i;
        addBranchPair (arm, r, t, r * (0.32f - 0.04f * (float) i), 0.85f);
    }

    return finishFlake (canvas, sixFold (stroked (arm, 2.4f), centre), hexagon (centre, 7, 0.5236f));
}

GeneratedPicture drawPlateFlake (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    constexpr float r = 46;
    // The spine stops at the centre of the tip plate, 39 units out, so its end lies inside the
    // plate.
    auto arm = spine (0, r - 7);
    addBranchPair (arm, r, 0.5f, 9, 1.0472f);
    auto flake = sixFold (stroked (arm, 3.2f), centre);

    // A hexagonal plate at every tip.
    juce::Path plates;

    for (int i = 0; i < 6; ++i)
    {
        // The angle runs clockwise from straight up, hence sine for x and minus cosine for y. For
        // i = 1 the plate sits at about (83.8, 30.5).
        const float a = (float) i * juce::MathConstants<float>::pi / 3.0f;
        plates.addPath (hexagon (centre + juce::Point<float> (std::sin (a), -std::cos (a)) * (r - 7), 7.5f, a));
    }

    juce::Path heart = hexagon (centre, 15);
    // The plates are already in canvas coordinates, so they join after sixFold. Adding them to the
    // flake lets the glow and the ice cover them too.
    flake.addPath (plates);
    // The glow and paint steps of finishFlake are spelled out here because that function would
    // finish the canvas before the engraved lines.
    canvas.glow (flake, juce::Colour (160, 200, 255).withAlpha (0.35f), 1.2f);
    canvas.paint ({ flake, heart }, flakeMaterial());
    // Engraved lines on the central plate.
    canvas.paint (stroked (hexagon (centre, 9), 1.0f), Materials::solid (juce::Colour (150, 196, 236), 0.5f).withRelief (0.6f, 0.6f).withGloss (0.0f));
    return canvas.finish();
}

GeneratedPicture drawArrowFlake (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    constexpr float r = 47;
    auto arm = spine (0, r);
    // An angle of 2.4 is about 138 degrees: the branches start at y -43.7 and end nearer the
    // centre, at about -36.3.
    addBranchPair (arm, r, 0.93f, 10, 2.4f);    // arrowhead at the tip, pointing back
    addBranchPair (arm, r, 0.62f, 11, 2.3f);
    addBranchPair (arm, r, 0.32f, 9, 0.7f);
    return finishFlake (canvas, sixFold (stroked (arm, 2.8f), centre), hexagon (centre, 8));
}

GeneratedPicture drawLaceFlake (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    constexpr float r = 44;
    // The spine ends at 40, just past the inner edge of the tip loop, whose centre line is 38.5
    // from the middle, so the two join.
    auto arm = spine (0, r - 4);
    addBranchPair (arm, r, 0.45f, 14, 0.9f);
    addBranchPair (arm, r, 0.72f, 8, 0.9f);
    auto flake = sixFold (stroked (arm, 2.2f), centre);

    // A ring of small loops at the tips and an inner ring.
    juce::Path loops;

    for (int i = 0; i < 6; ++i)
    {
        const float a = (float) i * juce::MathConstants<float>::pi / 3.0f;
        juce::Path loop;
        loop.addEllipse (juce::Rectangle<float> (9, 9).withCentre (centre + juce::Point<float> (std::sin (a), -std::cos (a)) * (r - 1)));
        // Stroking the ellipse leaves its middle open; adding it directly would give a solid disc.
        loops.addPath (stroked (loop, 2.2f));
    }

    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (30, 30).withCentre (centre));
    flake.addPath (loops);
    flake.addPath (stroked (ring, 2.2f));
    juce::Path heart;
    heart.addEllipse (juce::Rectangle<float> (9, 9).withCentre (centre));
    return finishFlake (canvas, flake, heart);
}

GeneratedPicture drawStellarFlake (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    // Broad arms with notched sides, filled rather than stroked.
    juce::Path arm;
    // The outline climbs the left side to the tip at y -47 and returns down the right with x
    // mirrored, so a change to one notch needs the same change on the other side.
    arm.startNewSubPath (-4.5f, 0);
    arm.lineTo (-4.5f, -18);
    arm.lineTo (-9.5f, -24);
    arm.lineTo (-4.0f, -27);
    arm.lineTo (-7.5f, -35);
    arm.lineTo (-3.0f, -37);
    arm.lineTo (0, -47);
    arm.lineTo (3.0f, -37);
    arm.lineTo (7.5f, -35);
    arm.lineTo (4.0f, -27);
    arm.lineTo (9.5f, -24);
    arm.lineTo (4.5f, -18);
    arm.lineTo (4.5f, 0);
    arm.closeSubPath();
    const auto flake = sixFold (rounded (arm, 0.8f), centre);
    canvas.glow (flake, juce::Colour (160, 200, 255).withAlpha (0.35f), 1.2f);
    canvas.paint ({ flake, hexagon (centre, 11, 0.5236f) }, flakeMaterial());
    // A carved inner star.
    canvas.paint (sixFold (stroked (spine (4, 30), 1.1f), centre), Materials::solid (juce::Colour (170, 206, 240), 0.5f).withRelief (0.6f, 0.6f).withGloss (0.0f));
    return canvas.finish();
}

GeneratedPicture drawCrystalFlake (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    constexpr float r = 47;
    auto arm = spine (0, r);
    // Two long branches, each with its own twigs.
    for (const float side : { -1.0f, 1.0f })
    {
        // Only x depends on the side, which keeps the two branches mirror images: both start at y
        // -17.9 and end at y -39.9, with x at -16 or 16.
        const juce::Point<float> from (0, -r * 0.38f);
        const juce::Point<float> to (side * 16.0f, -r * 0.38f - 22.0f);
        arm.startNewSubPath (from);
        arm.lineTo (to);

        for (const float t : { 0.45f, 0.75f })
        {
            // Interpolates along the branch: on the right, t 0.75 gives about (12, -34.4). One
            // twig rises steeply from there and the other runs outwards.
            const auto at = from + (to - from) * t;
            arm.startNewSubPath (at);
            arm.lineTo (at + juce::Point<float> (side * 1.0f, -6.0f));
            arm.startNewSubPath (at);
            arm.lineTo (at + juce::Point<float> (side * 6.0f, -1.0f));
        }
    }

    addBranchPair (arm, r, 0.85f, 6, 0.9f);
    auto heart = makeStar (centre, 6, 12, 0.5f, 0.5236f);
    return finishFlake (canvas, sixFold (stroked (arm, 2.1f), centre), heart);
}
