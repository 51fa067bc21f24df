// Winter things: a snowman, a knitted mitten, a bobble hat, a mug of cocoa, a crescent moon and a
// gingerbread man.

#include "resources/content-generator/ShapeArt.h"

#include <cmath>

namespace
{
    juce::Path ellipse (float cx, float cy, float w, float h)
    {
        juce::Path p;
        // W and h are full width and height, not radii, and the position is the centre, unlike
        // roundedBox, which takes the top left corner.
        p.addEllipse (juce::Rectangle<float> (w, h).withCentre ({ cx, cy }));
        return p;
    }

    juce::Path roundedBox (float x, float y, float w, float h, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle (x, y, w, h, corner);
        return p;
    }

    // An open line without area; callers collect several in one path and stroke them together.
    juce::Path line (juce::Point<float> a, juce::Point<float> b)
    {
        juce::Path p;
        p.startNewSubPath (a);
        p.lineTo (b);
        return p;
    }

    /** Vertical ribs across an area, for knitted cuffs (painted through the cuff). */
    juce::Path ribs (juce::Rectangle<float> area, float pitch)
    {
        juce::Path p;

        // The pitch must be above zero or the loop would not end. Ribs and gaps are both half a
        // pitch wide: an area from 13 to 66 with pitch 4 gets ribs at 14 to 16, 18 to 20 and so on
        // up to 62 to 64. The last rib can pass the right edge, as it does for an area from 9 to
        // 91.
        for (float x = area.getX() + pitch * 0.25f; x < area.getRight(); x += pitch)
            p.addRectangle (x, area.getY(), pitch * 0.5f, area.getHeight());

        return p;
    }

    /** Horizontal zig-zag band, for knitted patterns. */
    juce::Path zigzag (float x0, float x1, float y, float amplitude, float pitch, float thickness)
    {
        juce::Path p;
        p.startNewSubPath (x0, y);

        // Draws whole teeth, so the band may run past x1: from 10 to 66 with pitch 6 it takes ten
        // teeth and ends at 70. The pitch must be above zero.
        for (float x = x0; x < x1; x += pitch)
        {
            p.lineTo (x + pitch * 0.5f, y - amplitude);
            p.lineTo (x + pitch, y);
        }

        // The result is already a filled outline and shouldn't be stroked again. Mitred joints
        // keep the teeth pointed.
        return stroked (p, thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::square);
    }

    const Material coal = Materials::solid (juce::Colour (44, 40, 44), 0.6f).withGloss (0.4f);
    const juce::Colour darkEdge (40, 34, 40);
}

GeneratedPicture drawSnowman (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    const auto snowEdge = juce::Colour (150, 176, 210);
    // Arms first, behind the body.
    juce::Path arms;
    // The inner ends at x 22 and 53 lie inside the middle snowball, which is painted later and
    // hides them. The short second line on each side is a twig.
    arms.addPath (line ({ 22, 50 }, { 5, 36 }));
    arms.addPath (line ({ 10, 40 }, { 6, 31 }));
    arms.addPath (line ({ 53, 50 }, { 70, 38 }));
    arms.addPath (line ({ 65, 41 }, { 69, 32 }));
    canvas.paint (stroked (arms, 1.6f), Materials::wood().withOutline (juce::Colour (60, 36, 20), 0.2f));

    // The balls are painted from the bottom up and overlap, so each upper one sits in front of the
    // one below: the base starts at y 55 while the middle ends at 62.5.
    canvas.paint (ellipse (37.5f, 76, 46, 42), Materials::snow().withOutline (snowEdge, 0.4f));
    canvas.paint (ellipse (37.5f, 47, 34, 31), Materials::snow().withOutline (snowEdge, 0.4f));
    canvas.paint (ellipse (37.5f, 24, 25, 23), Materials::snow().withOutline (snowEdge, 0.4f));

    // Scarf: a band round the neck and a hanging tail, with stripes.
    const juce::Path scarf = roundedBox (23, 32, 29, 7, 3.5f);
    const juce::Path tail = roundedBox (40, 35, 7, 20, 2.5f);
    const auto scarfRed = Materials::red().withRelief (0.7f, 2.0f).withOutline (juce::Colour (110, 12, 24), 0.3f);
    // The tail goes first so that the neck band covers its top end, from y 35 to 39.
    canvas.paint (tail, scarfRed);
    canvas.paint (scarf, scarfRed);
    juce::Path stripes;
    // The stripes are wider than the tail, 38 to 50 against 40 to 47, so they cross it fully when
    // painted on it.
    stripes.addRectangle (38, 44, 12, 2.5f);
    stripes.addRectangle (38, 49, 12, 2.5f);
    canvas.paint (tail, Materials::solid (juce::Colour (246, 240, 226), 0.5f).withGloss (0.1f), &stripes);

    // Top hat.
    canvas.paint (roundedBox (26, 12, 23, 3.5f, 1.5f), coal.withOutline (darkEdge, 0.2f));
    // The crown reaches down to 13.5 and the brim starts at 12, so painting it after the brim
    // joins the two without a gap.
    canvas.paint (roundedBox (30, 1.5f, 15, 12, 1.5f), coal.withOutline (darkEdge, 0.2f));
    canvas.paint (roundedBox (30, 9, 15, 2.5f, 0.5f), Materials::red().withRelief (0.5f, 1.0f));

    // Face: coal eyes and smile, carrot nose.
    for (const float x : { 33.0f, 42.0f })
        canvas.paint (ellipse (x, 21, 3.2f, 3.4f), coal);

    for (int i = 0; i < 5; ++i)
    {
        const float t = ((float) i - 2.0f) / 2.0f;
        canvas.paint (ellipse (37.5f + t * 6.0f, 29.0f - 1.8f * (1.0f - t * t) + 1.8f, 1.6f, 1.6f), coal);
    }

    juce::Path nose;
    // The base is near the middle of the face and the tip at x 50 points right. Its corners are
    // softened before it is painted.
    nose.startNewSubPath (37, 23);
    nose.lineTo (50, 26.5f);
    nose.lineTo (37, 27);
    nose.closeSubPath();
    canvas.paint (rounded (nose, 0.8f), Materials::solid (juce::Colour (240, 120, 30), 0.7f).withOutline (juce::Colour (170, 70, 10), 0.2f));

    for (const float y : { 45.0f, 53.0f, 68.0f })
        canvas.paint (ellipse (37.5f, y, 3.4f, 3.4f), coal);

    return canvas.finish();
}

GeneratedPicture drawMitten (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    juce::Path hand;
    // The straight lower edge at y 74 is later hidden by the cuff, which starts at 70.
    hand.startNewSubPath (18, 74);
    hand.lineTo (15, 40);
    hand.cubicTo (13, 12, 30, 3, 45, 5);
    hand.cubicTo (62, 7, 66, 22, 64, 40);
    hand.lineTo (62, 74);
    hand.closeSubPath();
    juce::Path thumb;
    // Both ends of the thumb lie inside the hand, so the closing line between them is within the
    // wool. The two shapes are passed to the same paint calls to be treated alike.
    thumb.startNewSubPath (18, 58);
    thumb.cubicTo (4, 56, 1, 42, 5, 34);
    thumb.cubicTo (9, 27, 18, 30, 20, 38);
    thumb.closeSubPath();
    const auto wool = Materials::red().withRelief (0.75f, 5.0f).withOutline (juce::Colour (112, 14, 26), 0.4f).withGloss (0.12f);
    canvas.paint ({ hand, thumb }, wool);

    // Knitted bands in cream, painted on.
    juce::Path bands = zigzag (10, 66, 50, 3, 6, 2.2f);
    bands.addPath (zigzag (10, 66, 62, 3, 6, 2.2f));
    bands.addPath (zigzag (10, 66, 18, 3, 6, 2.2f));
    juce::Path flake;

    for (int i = 0; i < 6; ++i)
    {
        juce::Path arm;
        // The arm is drawn at the origin, pointing up, so that the turn below happens about the
        // flake's centre.
        arm.startNewSubPath (0, 0);
        arm.lineTo (0, -8);
        arm.startNewSubPath (0, -5);
        arm.lineTo (2, -7);
        arm.startNewSubPath (0, -5);
        arm.lineTo (-2, -7);
        // The rotation has to come before the move to (40, 34). In the other order the arms would
        // swing round the canvas origin instead of forming a flake.
        flake.addPath (stroked (arm, 1.3f), juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::pi / 3.0f).translated (40, 34));
    }

    bands.addPath (flake);
    // The zig-zags run wider than the hand, so they are painted on the hand and thumb rather than
    // on their own. The relief repeats that of the wool.
    canvas.paint ({ hand, thumb }, Materials::solid (juce::Colour (248, 240, 224), 0.6f).withRelief (0.75f, 5.0f).withGloss (0.1f), &bands);

    // Ribbed cuff.
    const auto cuff = roundedBox (13, 70, 53, 26, 5);
    const auto cream = Materials::solid (juce::Colour (246, 240, 226), 0.7f).withRelief (0.7f, 3.0f).withOutline (juce::Colour (176, 164, 146), 0.35f).withGloss (0.1f);
    canvas.paint (cuff, cream);
    // The area must match the rectangle of the cuff above, because the two are written out
    // separately.
    const auto rib = ribs ({ 13, 70, 53, 26 }, 4.0f);
    canvas.paint (cuff, Materials::solid (juce::Colour (214, 206, 190), 0.5f).withRelief (0.7f, 3.0f).withGloss (0.0f), &rib);
    return canvas.finish();
}

GeneratedPicture drawBobbleHat (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    juce::Path dome;
    // The base at y 78 ends behind the cuff, which covers 70 to 88 and is painted later.
    dome.startNewSubPath (14, 78);
    dome.cubicTo (12, 40, 30, 22, 50, 22);
    dome.cubicTo (70, 22, 88, 40, 86, 78);
    dome.closeSubPath();
    canvas.paint (dome, Materials::green().withRelief (0.8f, 6.0f).withOutline (juce::Colour (16, 64, 36), 0.4f).withGloss (0.15f));
    // The zig-zag and the stripe go past both sides of the dome and are painted on it, so their
    // ends need no fitting to its curve.
    juce::Path band = zigzag (8, 92, 52, 4, 8, 3.0f);
    band.addRectangle (8, 60, 84, 4);
    canvas.paint (dome, Materials::solid (juce::Colour (246, 240, 226), 0.6f).withRelief (0.8f, 6.0f).withGloss (0.1f), &band);
    juce::Path band2;
    band2.addRectangle (8, 40, 84, 4);
    canvas.paint (dome, Materials::red().withRelief (0.8f, 6.0f).withGloss (0.1f), &band2);

    const auto cuff = roundedBox (9, 70, 82, 18, 7);
    canvas.paint (cuff, Materials::red().withRelief (0.7f, 3.0f).withOutline (juce::Colour (110, 12, 24), 0.35f).withGloss (0.1f));
    const auto rib = ribs ({ 9, 70, 82, 18 }, 4.0f);
    canvas.paint (cuff, Materials::solid (juce::Colour (150, 24, 36), 0.5f).withRelief (0.7f, 3.0f).withGloss (0.0f), &rib);

    // Pompom: a fluffy ball, many soft points.
    const auto pompom = makeStar ({ 50, 17 }, 28, 15, 0.82f, 0, 0.6f);
    // Painted last over the dome: the ball reaches down to about y 32, while the top of the dome
    // is at 22.
    canvas.paint (pompom, Materials::snow().withRelief (0.8f, 5.0f).withOutline (juce::Colour (170, 180, 200), 0.3f));
    return canvas.finish();
}

GeneratedPicture drawCocoaMug (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    // Steam first, faint and behind.
    for (const float x : { 36.0f, 50.0f, 64.0f })
    {
        juce::Path wisp;
        wisp.startNewSubPath (x, 30);
        // Control points on opposite sides of x bend the wisp into an S that ends straight above
        // its start.
        wisp.cubicTo (x - 6, 22, x + 6, 16, x, 6);
        canvas.paint (stroked (wisp, 3.2f), Materials::solid (juce::Colour (236, 240, 246), 0.3f).withGloss (0.0f));
    }

    juce::Path handle;
    // The left part of the ring lies behind the mug. Painting the handle before the body hides it,
    // so only the part to the right shows.
    handle.addEllipse (66, 44, 26, 30);
    canvas.paint (stroked (handle, 6.5f), Materials::red().withRelief (0.8f, 2.5f).withOutline (juce::Colour (110, 12, 24), 0.35f));
    juce::Path body;
    body.startNewSubPath (16, 34);
    body.lineTo (20, 88);
    body.quadraticTo (21, 94, 28, 94);
    body.lineTo (64, 94);
    body.quadraticTo (71, 94, 72, 88);
    body.lineTo (76, 34);
    body.closeSubPath();
    canvas.paint (body, Materials::red().withRelief (0.85f, 6.0f).withOutline (juce::Colour (110, 12, 24), 0.4f));
    // A white heart on the mug.
    juce::Path heart;
    // Starts at the lower point, goes up the left lobe to the notch at (46, 60) and down the
    // right. X 46 is also the middle of the mug.
    heart.startNewSubPath (46, 78);
    heart.cubicTo (30, 68, 34, 52, 46, 60);
    heart.cubicTo (58, 52, 62, 68, 46, 78);
    heart.closeSubPath();
    canvas.paint (heart, Materials::solid (juce::Colour (250, 244, 236), 0.6f).withRelief (0.6f, 2.0f).withGloss (0.2f));

    // As wide as the top of the body, from 16 to 76, so it covers the flat upper edge. The cocoa
    // that follows is smaller and 1 unit lower, which leaves a pale rim visible around it.
    canvas.paint (ellipse (46, 34, 60, 12), Materials::solid (juce::Colour (232, 224, 214), 0.5f).withOutline (juce::Colour (110, 12, 24), 0.4f));
    canvas.paint (ellipse (46, 35, 54, 9), Materials::solid (juce::Colour (112, 64, 38), 0.6f).withGloss (0.3f));

    for (const auto& [x, y] : { std::pair<float, float> { 34, 33 }, { 45, 31 }, { 55, 34 }, { 40, 36 } })
        canvas.paint (roundedBox (x - 4, y - 3.5f, 8, 7, 2), Materials::snow().withRelief (0.7f, 1.5f).withOutline (juce::Colour (200, 190, 180), 0.2f));

    return canvas.finish();
}

GeneratedPicture drawCrescentMoon (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    // The outer circle less an inner one: the outer arc away from the inner circle, then the inner arc back.
    const juce::Point<float> a (46, 52), b (62, 40);
    const float ra = 44, rb = 36;
    // The centres are 16 and 12 apart on the two axes, so d is 20. The circles must cross, which
    // needs d between 8 (ra - rb) and 80 (ra + rb); otherwise the arc cosines below get values
    // outside -1 to 1 and the points become NaN.
    const float d = a.getDistanceFrom (b);
    const float phi = std::atan2 (b.y - a.y, b.x - a.x);
    // From the law of cosines, half the angle that the two meeting points span as seen from a:
    // 1040 / 1760 gives about 53.8 degrees.
    const float alpha = std::acos ((d * d + ra * ra - rb * rb) / (2 * d * ra));
    const float psi = phi + juce::MathConstants<float>::pi;
    // The same seen from b, measured from psi, the direction back to a: -240 / 1440 gives about
    // 99.6 degrees.
    const float beta = std::acos ((d * d + rb * rb - ra * ra) / (2 * d * rb));

    juce::Path moon;
    constexpr int steps = 360;

    // Counting up to and including steps puts a point on both meeting points, so the two arcs join
    // exactly.
    for (int i = 0; i <= steps; ++i)
    {
        // Leaves out the part of the circle facing b, which spans twice alpha, so the arc covers
        // about 252 degrees.
        const float t = phi + alpha + (juce::MathConstants<float>::twoPi - 2 * alpha) * (float) i / steps;
        const juce::Point<float> p (a.x + ra * std::cos (t), a.y + ra * std::sin (t));
        i == 0 ? moon.startNewSubPath (p) : moon.lineTo (p);
    }

    // Back along the inner circle, from the second meeting point to the first, through the side facing a.
    for (int i = 0; i <= steps; ++i)
    {
        // The angle falls here while it rose on the outer arc, so the path continues from where
        // that arc ended. Running it the other way would draw a line across the moon.
        const float t = psi + beta - 2 * beta * (float) i / steps;
        moon.lineTo (b.x + rb * std::cos (t), b.y + rb * std::sin (t));
    }

    moon.closeSubPath();
    canvas.glow (moon, juce::Colour (255, 236, 170).withAlpha (0.5f), 2.0f);
    canvas.paint (moon, Material { juce::Colour (255, 244, 196), juce::Colour (226, 178, 70), true, 0.85f, 7.0f, 0.3f }
                            .withOutline (juce::Colour (176, 128, 40), 0.4f));

    // Craters, painted on.
    juce::Path craters;
    craters.addEllipse (18, 52, 8, 8);
    craters.addEllipse (28, 72, 11, 9);
    craters.addEllipse (15, 36, 5, 5);
    // Uses the same relief as the moon itself but no outline or gloss.
    canvas.paint (moon, Material { juce::Colour (240, 214, 140), juce::Colour (206, 160, 60), true, 0.85f, 7.0f, 0.0f }, &craters);

    // This star overlaps the lower horn, so it has to be painted after the moon.
    canvas.paint (makeStar ({ 82, 72 }, 5, 10, 0.45f, 0.3f, 0.6f), Materials::gold().withRelief (0.8f, 1.5f).withOutline (juce::Colour (150, 92, 18), 0.3f));
    canvas.paint (makeStar ({ 88, 18 }, 4, 6, 0.25f), Materials::gold().withRelief (0.6f, 1.0f));
    return canvas.finish();
}

GeneratedPicture drawGingerbreadMan (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 87.5f, 100 });
    const float cx = 43.75f;
    juce::Path limbs;
    // The left and right limbs mirror each other about cx, as 10 and 77.5 add up to the width of
    // 87.5. Their inner ends lie inside the body.
    limbs.addPath (line ({ cx, 42 }, { 10, 38 }));
    limbs.addPath (line ({ cx, 42 }, { 77.5f, 38 }));
    limbs.addPath (line ({ cx - 6, 60 }, { 20, 90 }));
    limbs.addPath (line ({ cx + 6, 60 }, { 67.5f, 90 }));
    const auto body = roundedBox (cx - 16, 32, 32, 36, 12);
    const auto head = ellipse (cx, 18, 30, 30);
    const auto cookie = Material { juce::Colour (214, 140, 72), juce::Colour (140, 72, 30), false, 0.85f, 6.0f, 0.15f }
                            .withOutline (juce::Colour (96, 48, 20), 0.4f);
    // Head and body overlap by one unit, from y 32 to 33, and are passed with the thick limbs in
    // one call so that the figure is painted as a single cookie.
    canvas.paint ({ stroked (limbs, 17.0f), body, head }, cookie);

    // Icing: wavy lines across wrists and ankles, a smile, eyes.
    const auto icing = Materials::solid (juce::Colour (255, 252, 246), 0.7f).withRelief (0.7f, 0.7f).withGloss (0.35f);
    juce::Path wiggles;

    // The angles on the right are about pi minus those on the left, 1.64 against 1.5 and 2.6
    // against 0.55, which mirrors the slopes.
    for (const auto& [x, y, angle] : { std::tuple<float, float, float> { 15, 38, 1.5f }, { 72.5f, 38, 1.64f },
                                       { 23, 85, 0.55f }, { 64.5f, 85, 2.6f } })
    {
        juce::Path w;
        w.startNewSubPath (-8, 0);
        w.cubicTo (-4, -3, -2, 3, 0, 0);
        w.cubicTo (2, -3, 4, 3, 8, 0);
        // The wave is drawn around the origin, so it turns about its own middle before it is moved
        // into place.
        wiggles.addPath (w, juce::AffineTransform::rotation (angle).translated (x, y));
    }

    canvas.paint (stroked (wiggles, 1.6f), icing);
    juce::Path smile;
    // Angles run clockwise from the top, so 2.1 to 4.2, about 120 to 241 degrees, covers the
    // bottom of the ellipse and curves as a smile.
    smile.addCentredArc (cx, 20, 7, 6, 0, 2.1f, 4.2f, true);
    canvas.paint (stroked (smile, 1.6f), icing);
    canvas.paint ({ ellipse (cx - 5.5f, 15, 3.5f, 4), ellipse (cx + 5.5f, 15, 3.5f, 4) }, icing);

    // Candy buttons.
    const Material buttons[] = { Materials::red().withRelief (0.8f, 1.2f), Materials::green().withRelief (0.8f, 1.2f).withGloss (0.4f),
                                 Materials::red().withRelief (0.8f, 1.2f) };
    // The buttons sit at y 41, 50 and 59. The loop count must match the array above.
    for (int i = 0; i < 3; ++i)
        canvas.paint (ellipse (cx, 41.0f + 9.0f * (float) i, 6, 6), buttons[i].withOutline (juce::Colour (255, 250, 240), 0.5f));

    return canvas.finish();
}
