// Ornaments: baubles, a bell, a candy cane, holly, a gift, a bow, a candle and a wreath.

#include "resources/content-generator/ShapeArt.h"

#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const juce::Colour redEdge (110, 12, 24);
    const juce::Colour goldEdge (150, 92, 18);
    const juce::Colour leafEdge (12, 54, 28);

    // Takes the centre and the full width and height, not radii: 70 by 70 is a circle of radius
    // 35.
    juce::Path ellipse (float cx, float cy, float w, float h)
    {
        juce::Path p;
        p.addEllipse (juce::Rectangle<float> (w, h).withCentre ({ cx, cy }));
        return p;
    }

    /** The cap and loop a bauble hangs from. */
    void paintCap (ShapeCanvas& canvas, float cx, float top)
    {
        // The loop spans top to top + 10 and the cap starts at top + 8, so the cap, painted later,
        // hides the loop's lowest 2 units.
        juce::Path loop;
        loop.addEllipse (cx - 5, top, 10, 10);
        canvas.paint (stroked (loop, 1.6f), Materials::gold().withRelief (0.8f, 0.8f).withOutline (goldEdge, 0.2f));
        juce::Path cap;
        cap.addRoundedRectangle (cx - 8, top + 8, 16, 9, 1.5f);
        canvas.paint (cap, Materials::gold().withRelief (0.85f, 2.0f).withOutline (goldEdge, 0.3f));
        juce::Path grooves;

        // The four grooves run from cx - 6.5 to cx + 6.7, inside the cap's 8 units on either side.
        for (int i = 0; i < 4; ++i)
            grooves.addRectangle (cx - 6.5f + 4.0f * (float) i, top + 9, 1.2f, 7);

        // Repaints the cap's own shape with the grooves as the marked region. Keeping the relief
        // values equal to the cap's lets the markings share its shading; change both together.
        canvas.paint (cap, Materials::solid (juce::Colour (190, 130, 40), 0.5f).withRelief (0.85f, 2.0f).withGloss (0.0f), &grooves);
    }

    /** A holly leaf along the axis from base to tip: its edges are concave scallops between spikes. */
    juce::Path hollyLeaf (juce::Point<float> base, juce::Point<float> tip, float halfWidth)
    {
        const auto axis = tip - base;
        // Base and tip must differ, since the axis is divided by this length.
        const float length = axis.getDistanceFromOrigin();
        const auto along = axis / length;
        const juce::Point<float> across (-along.y, along.x);
        constexpr int spikes = 4;
        constexpr float half = 0.5f / (float) spikes;

        // Places a point at fraction t of the axis, to one side of it. The sine closes the width
        // at both ends: with halfWidth 10, a spike at t = 0.5 stands 12 units out, while the
        // control point at t = 0.375 is about 5.1 out.
        const auto edge = [&] (float t, float side, float widthFactor)
        {
            return base + along * (length * t) + across * (side * halfWidth * widthFactor * std::sin (pi * t));
        };

        juce::Path leaf;
        leaf.startNewSubPath (base);

        // Runs up one side from base to tip. The control point halfway between two spikes lies
        // closer to the axis than they do, which hollows the edge. The last step uses tip itself
        // so that rounding in the sine cannot miss it.
        for (int i = 1; i <= spikes; ++i)
        {
            const float t = (float) i / (float) spikes;
            leaf.quadraticTo (edge (t - half, 1.0f, 0.55f), i == spikes ? tip : edge (t, 1.0f, 1.2f));
        }

        // Returns along the other side, so the control point is now at t + half, between the spike
        // just left and the next one. It ends exactly on base.
        for (int i = spikes - 1; i >= 0; --i)
        {
            const float t = (float) i / (float) spikes;
            leaf.quadraticTo (edge (t + half, -1.0f, 0.55f), i == 0 ? base : edge (t, -1.0f, 1.2f));
        }

        leaf.closeSubPath();
        return leaf;
    }

    void paintLeaf (ShapeCanvas& canvas, juce::Point<float> base, juce::Point<float> tip, float halfWidth, float lightness)
    {
        const auto leaf = hollyLeaf (base, tip, halfWidth);
        // The lightness changes only the first colour, so overlapping leaves can be told apart
        // while the second colour and the edge stay common.
        const auto leafMaterial = Material { juce::Colour (70, 160, 80).brighter (lightness), juce::Colour (16, 80, 40), false, 0.8f, 3.0f, 0.35f }
                                      .withOutline (leafEdge, 0.35f);
        canvas.paint (leaf, leafMaterial);
        juce::Path vein;
        vein.startNewSubPath (base);
        // The vein stops at 90 percent of the leaf, short of the tip.
        vein.lineTo (base + (tip - base) * 0.9f);
        const auto veinLine = stroked (vein, 1.0f);
        // Uses the leaf's relief values so the vein takes the same shading as the surface around
        // it.
        canvas.paint (leaf, Materials::solid (juce::Colour (40, 110, 56), 0.4f).withRelief (0.8f, 3.0f).withGloss (0.0f), &veinLine);
    }

    void paintBerries (ShapeCanvas& canvas, const std::vector<juce::Point<float>>& centres, float r)
    {
        // Here r is a radius, so it is doubled for ellipse. The relief grows with it, 3.6 for r =
        // 6, and later berries overlap earlier ones.
        for (const auto& c : centres)
            canvas.paint (ellipse (c.x, c.y, 2 * r, 2 * r), Materials::red().withRelief (0.9f, r * 0.6f).withGloss (0.6f).withOutline (redEdge, 0.3f));
    }

    /** A bow of two loops, a knot and two notched tails, centred on c, w units wide. */
    void paintBow (ShapeCanvas& canvas, juce::Point<float> c, float w, const Material& satin, const Material& shadow)
    {
        // The points below are written for a bow 100 units wide and scaled here, so w = 60 turns
        // an offset of 30 into 18.
        const float s = w / 100.0f;
        const auto at = [c, s] (float x, float y) { return c + juce::Point<float> (x * s, y * s); };

        // Tails come first so that the loops and the knot cover their upper ends. The side factor
        // mirrors one set of points to left and right.
        for (const float side : { -1.0f, 1.0f })
        {
            juce::Path tailPath;
            tailPath.startNewSubPath (at (side * 4, 4));
            tailPath.lineTo (at (side * 30, 50));
            // This point lies back between the two end corners and cuts the notch into the tail.
            tailPath.lineTo (at (side * 22, 46));
            tailPath.lineTo (at (side * 18, 56));
            // The negative factor carries the tail across the middle, so the two tails overlap
            // beneath the knot and leave no gap.
            tailPath.lineTo (at (side * -4, 8));
            tailPath.closeSubPath();
            canvas.paint (rounded (tailPath, 1.5f * s), shadow);
        }

        for (const float side : { -1.0f, 1.0f })
        {
            juce::Path loopPath;
            // Both loops begin and end at the centre, where the knot hides the pinched ends.
            loopPath.startNewSubPath (at (0, 0));
            loopPath.cubicTo (at (side * 20, -34), at (side * 52, -30), at (side * 48, -4));
            loopPath.cubicTo (at (side * 46, 14), at (side * 20, 16), at (0, 0));
            loopPath.closeSubPath();
            canvas.paint (loopPath, satin);
            // The inside of the loop, in shade.
            juce::Path inner;
            inner.startNewSubPath (at (side * 6, -2));
            inner.cubicTo (at (side * 22, -22), at (side * 40, -20), at (side * 38, -6));
            inner.cubicTo (at (side * 34, 2), at (side * 20, 4), at (side * 6, -2));
            inner.closeSubPath();
            // Gloss is removed so that the hollow does not shine like the satin around it.
            canvas.paint (inner, shadow.withGloss (0.0f));
        }

        // Painted last, over the point where tails and loops meet.
        juce::Path knot;
        knot.addRoundedRectangle (juce::Rectangle<float> (18 * s, 20 * s).withCentre (c), 5 * s);
        canvas.paint (knot, satin);
    }
}

GeneratedPicture drawRedBauble (int width, int height)
{
    // Drawing units, not pixels: the shapes below are placed in a 75 by 100 area whatever size is
    // asked for.
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    paintCap (canvas, 37.5f, 2);
    const auto sphere = ellipse (37.5f, 61, 70, 70);
    canvas.paint (sphere, Materials::red().withRelief (0.8f, 12.0f).withOutline (redEdge, 0.4f).withGloss (0.55f));
    // A gold band with dots, painted on the sphere.
    juce::Path band;
    // The stripes are wider than the ball, which covers x 2.5 to 72.5; painting them through the
    // sphere's shape keeps the excess out of the picture.
    band.addRectangle (0, 55, 75, 3);
    band.addRectangle (0, 67, 75, 3);

    // The dots sit at y 62.5, midway between the stripes' facing edges at 58 and 67, with centres
    // running from x 5 to 70.6.
    for (int i = 0; i < 9; ++i)
        band.addEllipse (juce::Rectangle<float> (3.5f, 3.5f).withCentre ({ 5.0f + 8.2f * (float) i, 62.5f }));

    // The same relief as the ball itself, so the band appears to curve with it.
    canvas.paint (sphere, Materials::gold().withRelief (0.8f, 12.0f).withGloss (0.3f), &band);
    return canvas.finish();
}

GeneratedPicture drawStripedBauble (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    paintCap (canvas, 37.5f, 2);
    const auto sphere = ellipse (37.5f, 61, 70, 70);
    const auto blue = Material { juce::Colour (110, 170, 250), juce::Colour (20, 44, 130), true, 0.8f, 12.0f, 0.55f };
    canvas.paint (sphere, blue.withOutline (juce::Colour (14, 30, 90), 0.4f));
    // Curved stripes that follow the sphere.
    juce::Path stripes;

    for (int i = -3; i <= 3; ++i)
    {
        juce::Path arc;
        // The seven stripes are 9 units apart, from y 34 to 88. The control point lifts the middle
        // to y - 1 while the ends lie at y + 4, beyond the ball's sides.
        const float y = 61.0f + 9.0f * (float) i;
        arc.startNewSubPath (-2, y + 4);
        arc.quadraticTo (37.5f, y - 6, 77, y + 4);
        // Even steps are wide and odd ones thin. A negative odd i leaves a remainder of -1, which
        // still differs from 0, so the pattern continues above the centre.
        stripes.addPath (stroked (arc, i % 2 == 0 ? 3.2f : 1.4f));
    }

    canvas.paint (sphere, Materials::solid (juce::Colour (246, 248, 255), 0.8f).withRelief (0.8f, 12.0f).withGloss (0.3f), &stripes);
    // Glitter stars on the dark bands.
    for (const auto& [x, y] : { std::pair<float, float> { 22, 57 }, { 48, 48 }, { 56, 76 }, { 30, 84 } })
        canvas.paint (makeStar ({ x, y }, 4, 3.2f, 0.3f), Materials::silver().withRelief (0.5f, 0.6f));

    return canvas.finish();
}

GeneratedPicture drawGoldBell (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    // Painted before the bell, so the tails, which reach down to about y 39, pass behind it.
    paintBow (canvas, { 50, 14 }, 44, Materials::red().withRelief (0.8f, 2.0f).withOutline (redEdge, 0.3f).withGloss (0.3f),
              Materials::solid (juce::Colour (160, 20, 34), 0.7f).withOutline (redEdge, 0.3f));
    juce::Path bell;
    // The outline is symmetrical about x = 50: 68 pairs with 32, 73 with 27 and 88 with 12. Moving
    // a point on one side needs the same move on the other.
    bell.startNewSubPath (50, 18);
    bell.cubicTo (68, 18, 72, 32, 73, 50);
    bell.cubicTo (74, 66, 80, 74, 88, 80);
    bell.lineTo (12, 80);
    bell.cubicTo (20, 74, 26, 66, 27, 50);
    bell.cubicTo (28, 32, 32, 18, 50, 18);
    bell.closeSubPath();
    // The clapper spans y 80 to 92. It goes before the lip, which ends at 84, so its lower 8 units
    // show.
    canvas.paint (ellipse (50, 86, 12, 12), Materials::gold().withRelief (0.9f, 2.0f).withOutline (goldEdge, 0.3f));
    canvas.paint (bell, Materials::gold().withRelief (0.85f, 7.0f).withOutline (goldEdge, 0.45f));
    juce::Path lip;
    lip.addRoundedRectangle (10, 76, 80, 8, 4);
    canvas.paint (lip, Materials::gold().withRelief (0.9f, 2.5f).withOutline (goldEdge, 0.4f));
    juce::Path bands;
    bands.addRectangle (0, 62, 100, 2.2f);
    bands.addRectangle (0, 66, 100, 1.2f);
    // The bands are as wide as the picture and are held to the bell by its shape, whose relief
    // values are repeated here.
    canvas.paint (bell, Materials::solid (juce::Colour (200, 140, 40), 0.5f).withRelief (0.85f, 7.0f).withGloss (0.0f), &bands);
    return canvas.finish();
}

GeneratedPicture drawCandyCane (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 56, 100 });
    juce::Path spine;
    spine.startNewSubPath (16, 95);
    spine.lineTo (16, 26);
    // JUCE measures arc angles clockwise from the top, so the arc starts at the left, exactly
    // where the straight line ended at (16, 26). It runs slightly past the right side before the
    // short end piece.
    spine.addCentredArc (28, 26, 12, 12, 0, -pi * 0.5f, pi * 0.55f);
    spine.lineTo (40.5f, 36);
    const auto cane = stroked (spine, 12.0f);
    canvas.paint (cane, Materials::snow().withRelief (0.85f, 4.0f).withOutline (juce::Colour (170, 40, 50), 0.35f).withGloss (0.5f));
    juce::Path stripes, thin;

    // The range starts above the picture and ends below it because the bands slant, rising 24
    // units over their length; fewer steps could leave bare cane.
    for (int i = -6; i < 16; ++i)
    {
        juce::Path band;
        const float y = 8.0f * (float) i;
        band.startNewSubPath (-10, y + 10);
        band.lineTo (70, y - 14);
        // Flat ends are enough, as both lie outside the 56-unit width.
        stripes.addPath (stroked (band, 3.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        juce::Path line;
        // Runs parallel to the wide band but 4.5 units lower. With bands repeating every 8 units,
        // the thin line falls between two of them without touching either.
        line.startNewSubPath (-10, y + 14.5f);
        line.lineTo (70, y - 9.5f);
        thin.addPath (stroked (line, 1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // Both stripe layers repeat the cane's relief values, so the colours look printed on the round
    // stick.
    canvas.paint (cane, Materials::red().withRelief (0.85f, 4.0f).withGloss (0.5f), &stripes);
    canvas.paint (cane, Materials::green().withRelief (0.85f, 4.0f).withGloss (0.4f), &thin);
    return canvas.finish();
}

GeneratedPicture drawHollySprig (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 75 });
    // The three leaves spread from almost the same spot and grow lighter in painting order, which
    // keeps the overlaps readable.
    paintLeaf (canvas, { 48, 40 }, { 6, 18 }, 11, 0.0f);
    paintLeaf (canvas, { 52, 40 }, { 94, 20 }, 11, 0.1f);
    paintLeaf (canvas, { 50, 44 }, { 40, 72 }, 10, 0.2f);
    // Painted last, to cover the place where the leaf bases meet.
    paintBerries (canvas, { { 46, 41 }, { 56, 42 }, { 51, 33 } }, 6.0f);
    return canvas.finish();
}

GeneratedPicture drawGiftBox (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    // One material for both ribbons and the bow, so they read as a single piece of satin.
    const auto satin = Materials::gold().withRelief (0.85f, 2.0f).withOutline (goldEdge, 0.3f).withGloss (0.4f);
    juce::Path box;
    // The box begins at y 44 while the lid reaches down to 48 and 5 units further out on both
    // sides, so the lid overlaps the box rather than just meeting it.
    box.addRoundedRectangle (14, 44, 72, 52, 2.0f);
    canvas.paint (box, Materials::red().withRelief (0.75f, 5.0f).withOutline (redEdge, 0.4f).withGloss (0.2f));
    juce::Path lid;
    lid.addRoundedRectangle (9, 32, 82, 16, 2.5f);
    // Tiny polka dots printed on the paper.
    juce::Path dots;

    // Odd rows shift by 4, half the column spacing, which staggers the dots. The grid spans y 36
    // to 92 and serves both box and lid, so the print lines up across them.
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 10; ++column)
            dots.addEllipse (juce::Rectangle<float> (2.2f, 2.2f).withCentre ({ 12.0f + 8.0f * (float) column + (row % 2) * 4.0f, 36.0f + 7.0f * (float) row }));

    canvas.paint (box, Materials::solid (juce::Colour (250, 230, 200), 0.5f).withRelief (0.75f, 5.0f).withGloss (0.1f), &dots);
    // The lid must follow the box's dots, since it covers those in the overlap, and receives its
    // own dots afterwards.
    canvas.paint (lid, Materials::red().withRelief (0.8f, 3.0f).withOutline (redEdge, 0.4f).withGloss (0.3f));
    canvas.paint (lid, Materials::solid (juce::Colour (250, 230, 200), 0.5f).withRelief (0.8f, 3.0f).withGloss (0.1f), &dots);
    juce::Path ribbon;
    ribbon.addRectangle (44, 44, 12, 52);
    canvas.paint (ribbon, satin);
    juce::Path lidRibbon;
    // Slightly wider than the ribbon on the box, 14 units against 12, and painted over its top
    // end, in keeping with the lid that stands out.
    lidRibbon.addRectangle (43, 32, 14, 16);
    canvas.paint (lidRibbon, satin);
    // At this width the knot spans y 22 to 34, so it rests across the lid's upper edge at 32.
    paintBow (canvas, { 50, 28 }, 60, satin, Materials::solid (juce::Colour (206, 146, 40), 0.7f).withOutline (goldEdge, 0.3f));
    return canvas.finish();
}

GeneratedPicture drawRibbonBow (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 75 });
    // The width is limited by the height: at 86 the tails reach 25 + 56 * 0.86, about 73, just
    // inside the 75 units.
    paintBow (canvas, { 50, 25 }, 86, Materials::red().withRelief (0.85f, 4.0f).withOutline (redEdge, 0.4f).withGloss (0.45f),
              Materials::solid (juce::Colour (168, 22, 36), 0.8f).withRelief (0.8f, 3.0f).withOutline (redEdge, 0.4f));
    return canvas.finish();
}

GeneratedPicture drawCandle (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 50, 100 });
    const float cx = 25;
    juce::Path flame;
    flame.startNewSubPath (cx, 3);
    flame.cubicTo (cx + 9, 14, cx + 8, 24, cx, 27);
    flame.cubicTo (cx - 8, 24, cx - 9, 14, cx, 3);
    flame.closeSubPath();
    // The glow goes down before the flame, which then stays crisp on top of it.
    canvas.glow (flame, juce::Colour (255, 200, 90).withAlpha (0.55f), 5.0f);
    canvas.paint (flame, Material { juce::Colour (255, 250, 210), juce::Colour (250, 140, 30), true, 0.5f, 3.0f, 0.4f });
    canvas.paint (ellipse (cx, 20, 4.5f, 8), Material { juce::Colour (255, 255, 250), juce::Colour (255, 236, 160), true, 0.2f, 1.0f, 0.0f });
    juce::Path wick;
    // The wick runs from y 24 to 31, starting inside the flame, which ends at 27. The wax painted
    // later covers its foot.
    wick.addRoundedRectangle (cx - 0.8f, 24, 1.6f, 7, 0.8f);
    canvas.paint (wick, Materials::solid (juce::Colour (50, 40, 36), 0.3f));

    juce::Path body;
    body.startNewSubPath (cx - 12, 31);
    body.lineTo (cx + 12, 31);
    body.lineTo (cx + 12, 86);
    body.lineTo (cx - 12, 86);
    body.closeSubPath();
    // Wax drips over the rim.
    juce::Path drips;
    // A rounded band over the rim, from which three drips hang to y 46, 42 and 39. They start at
    // 32, inside the band, so no joint shows.
    drips.addRoundedRectangle (cx - 12, 30, 24, 6, 3);
    drips.addRoundedRectangle (cx - 9, 32, 4, 14, 2);
    drips.addRoundedRectangle (cx + 4, 32, 4, 10, 2);
    drips.addRoundedRectangle (cx - 2, 32, 3.5f, 7, 1.75f);
    const auto wax = Materials::red().withRelief (0.8f, 3.5f).withOutline (redEdge, 0.35f).withGloss (0.35f);
    // Body and drips go in together with one material, so the wax is treated as one piece.
    canvas.paint ({ body, drips }, wax);
    juce::Path stripe;
    stripe.addRectangle (0, 62, 50, 3);
    stripe.addRectangle (0, 68, 50, 1.4f);
    // Held to the body's shape, so the gold does not spill past the candle's sides although the
    // stripes span the whole picture.
    canvas.paint (body, Materials::gold().withRelief (0.8f, 3.5f).withGloss (0.3f), &stripe);

    juce::Path dish;
    // Starts at y 84, two units above the body's lower edge, and so hides it.
    dish.addRoundedRectangle (cx - 22, 84, 44, 8, 4);
    canvas.paint (dish, Materials::gold().withRelief (0.85f, 2.5f).withOutline (goldEdge, 0.35f));
    // The two leaves mirror each other about the candle's axis, and the berries afterwards cover
    // their bases.
    paintLeaf (canvas, { cx - 2, 86 }, { cx - 22, 96 }, 5, 0.0f);
    paintLeaf (canvas, { cx + 2, 86 }, { cx + 22, 96 }, 5, 0.1f);
    paintBerries (canvas, { { cx - 2, 89 }, { cx + 3, 90 } }, 2.6f);
    return canvas.finish();
}

GeneratedPicture drawWreath (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    const juce::Point<float> c (50, 50);
    juce::Path ring;
    ring.addEllipse (juce::Rectangle<float> (74, 74).withCentre (c));
    // A dark green ring reaching from radius 29 to 45 lies under the leaves, so gaps between them
    // look like deeper foliage instead of holes.
    canvas.paint (stroked (ring, 16.0f), Materials::solid (juce::Colour (20, 72, 40), 0.6f));

    // Leaves round the ring in three rounds, each a little turned.
    constexpr int leaves = 22;

    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < leaves; ++i)
        {
            // Leaves are about 16.4 degrees apart within a round, and each round starts a third of
            // that step further on, so its leaves fall between those beneath.
            const float a = juce::MathConstants<float>::twoPi * ((float) i + 0.33f * (float) round) / (float) leaves;
            // The rounds lie at radii 32, 37 and 42, from the inside out.
            const float radius = 37.0f + (float) (round - 1) * 5.0f;
            const juce::Point<float> base (c.x + radius * std::cos (a), c.y + radius * std::sin (a));
            // Adding a quarter turn points the leaf along the ring. The inner round then leans
            // outwards and the outer one inwards, by 0.7 radians or about 40 degrees.
            const float turn = a + pi * 0.5f + (round == 1 ? 0.0f : (round == 0 ? -0.7f : 0.7f));
            const juce::Point<float> tip (base.x + 11.0f * std::cos (turn), base.y + 11.0f * std::sin (turn));
            const auto leaf = hollyLeaf (base, tip, 3.6f);
            const auto shade = juce::Colour (60 + 12 * round, 150 + 10 * round, 76);
            canvas.paint (leaf, Material { shade, juce::Colour (14, 74, 38), false, 0.8f, 1.2f, 0.25f }.withOutline (leafEdge, 0.25f));
        }

    std::vector<juce::Point<float>> berries;

    for (int i = 0; i < 9; ++i)
    {
        // Nine pairs, 40 degrees apart, counted from the top and shifted by 0.2 radians so that
        // none sits exactly there.
        const float a = juce::MathConstants<float>::twoPi * (float) i / 9.0f - pi * 0.5f + 0.2f;
        berries.push_back ({ c.x + 37.0f * std::cos (a), c.y + 37.0f * std::sin (a) });
        // The second berry lies a little further round, plus a shift that is fixed in the
        // picture's axes, so the pairs do not look alike around the ring.
        berries.push_back ({ c.x + 37.0f * std::cos (a + 0.09f) + 1.5f, c.y + 37.0f * std::sin (a + 0.09f) + 2.5f });
    }

    paintBerries (canvas, berries, 2.4f);
    // Painted last, over the leaves and berries at the bottom. Its tails end near y 97, inside the
    // picture.
    paintBow (canvas, { 50, 78 }, 34, Materials::red().withRelief (0.85f, 2.0f).withOutline (redEdge, 0.3f).withGloss (0.45f),
              Materials::solid (juce::Colour (168, 22, 36), 0.8f).withOutline (redEdge, 0.3f));
    return canvas.finish();
}
