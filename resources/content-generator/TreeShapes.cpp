// Trees: a pine, a decorated tree, a snowy fir, a spiral tree and a modern stacked tree.

#include "resources/content-generator/ShapeArt.h"

#include <cmath>

namespace
{
    const juce::Colour needleEdge (14, 58, 32);

    /** One tier of a fir: a triangle whose lower edge droops in scallops. */
    juce::Path tier (float cx, float top, float bottom, float halfWidth, int scallops)
    {
        juce::Path p;
        p.startNewSubPath (cx, top);
        // The control point lies on the straight line from the tip to the corner, so this side
        // comes out straight. Using different factors for x and y would bow it.
        p.quadraticTo (cx + halfWidth * 0.45f, top + (bottom - top) * 0.45f, cx + halfWidth, bottom);

        // The scallops share the full width equally, so their number must not be zero. A half
        // width of 20 with 3 scallops gives a step of about 13.3.
        const float step = 2.0f * halfWidth / (float) scallops;

        for (int i = 0; i < scallops; ++i)
        {
            // The scallops run from right to left, each starting where the last ended, and finish
            // at the left corner where the closing side begins. A curve dips half as far as its
            // control point, so a step of 13.3 droops about 3 units below bottom.
            const float x0 = cx + halfWidth - step * (float) i;
            p.quadraticTo (x0 - step * 0.5f, bottom + step * 0.45f, x0 - step, bottom);
        }

        p.quadraticTo (cx - halfWidth * 0.45f, top + (bottom - top) * 0.45f, cx, top);
        p.closeSubPath();
        return p;
    }

    std::vector<juce::Path> firTiers (float cx, float scale = 1.0f)
    {
        // Listed from top to bottom. Neighbours overlap, with the second starting at 22 above the
        // first one's base at 40, so painting them in this order lays the lower tiers over the
        // ones above.
        return { tier (cx, 6, 40 * scale + 6 * (1 - scale), 20, 3), tier (cx, 22, 62, 28, 4), tier (cx, 40, 84, 36, 5) };
    }

    juce::Path trunk (float cx, float top, float bottom, float halfWidth)
    {
        juce::Path p;
        p.addRoundedRectangle (cx - halfWidth, top, 2 * halfWidth, bottom - top, 1.5f);
        return p;
    }

    Material needles()
    {
        // Callers adjust the returned material, for example its gloss or relief, while the outline
        // stays common to the trees that use it.
        return Materials::green().withRelief (0.8f, 4.0f).withOutline (needleEdge, 0.4f);
    }

    juce::Path ball (juce::Point<float> c, float r)
    {
        juce::Path p;
        p.addEllipse (juce::Rectangle<float> (2 * r, 2 * r).withCentre (c));
        return p;
    }

    // Built during static initialisation, so Materials::wood() must not rely on globals in other
    // source files that are themselves set up at run time.
    const Material barkMaterial = Materials::wood().withOutline (juce::Colour (60, 36, 20), 0.3f);

    /** The glowing gold star on the top of a tree. */
    void paintTopStar (ShapeCanvas& canvas, juce::Point<float> centre, float radius)
    {
        // The trees call this as their last paint step, so the star covers the tip.
        const auto star = makeStar (centre, 5, radius, 0.45f, 0, 0.6f);
        canvas.glow (star, juce::Colour (255, 230, 140).withAlpha (0.55f), 1.5f);
        canvas.paint (star, Materials::gold().withRelief (0.9f, 2.0f).withOutline (juce::Colour (150, 92, 18), 0.35f));
    }
}

GeneratedPicture drawPineTree (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    const float cx = 37.5f;
    // The trunk starts at 80, above the lowest tier's base at 84. Painting it first hides that
    // overlap and leaves no gap.
    canvas.paint (trunk (cx, 80, 97, 5), barkMaterial);
    const auto tiers = firTiers (cx);

    for (int i = 0; i < 3; ++i)
        canvas.paint (tiers[(size_t) i], needles().withGloss (0.15f));

    // Needle texture: short light strokes, painted on the tiers.
    juce::Path strokes;

    for (int i = 0; i < 90; ++i)
    {
        // The multiplications scatter the strokes without a random generator, so repeated runs
        // give the same tree. As 37 and 90 share no factor, the 90 strokes get 90 different
        // heights: i = 1 lands at y 42.8.
        const float y = 14.0f + 70.0f * (float) ((i * 37) % 90) / 90.0f;
        // The permitted distance from the axis grows with depth below the tip at y 6, so the
        // strokes follow the cone: about 15.4 units either way at y 42.8.
        const float reach = (y - 6.0f) * 0.42f;
        const float x = cx + reach * ((float) ((i * 53) % 100) / 50.0f - 1.0f);
        juce::Path s;
        s.startNewSubPath (x, y);
        // The strokes lean down and away from the trunk on both sides.
        s.lineTo (x + (x > cx ? 3.0f : -3.0f), y + 2.5f);
        strokes.addPath (stroked (s, 0.7f));
    }

    // The tiers are painted again with the strokes as the last argument. The relief values repeat
    // those in needles(), so the texture takes the same relief as the tiers beneath it.
    canvas.paint (tiers, Materials::solid (juce::Colour (120, 190, 112), 0.3f).withRelief (0.8f, 4.0f).withGloss (0.0f), &strokes);
    return canvas.finish();
}

GeneratedPicture drawDecoratedTree (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    const float cx = 37.5f;
    canvas.paint (trunk (cx, 80, 97, 5), barkMaterial);
    const auto tiers = firTiers (cx);

    for (const auto& t : tiers)
        canvas.paint (t, needles().withGloss (0.15f));

    // A gold garland in swags across each tier, painted on the tree.
    juce::Path garland;

    for (const auto& [y, half] : { std::pair<float, float> { 30, 12 }, { 50, 19 }, { 72, 27 } })
    {
        juce::Path swag;
        swag.startNewSubPath (cx - half, y - 6);
        // The curve passes halfway to its control point, so for y 30 the swag starts at 24, sinks
        // to 29.5 in the middle and ends at 22.
        swag.quadraticTo (cx, y + 6, cx + half, y - 8);
        garland.addPath (stroked (swag, 1.8f));
    }

    canvas.paint (tiers, Materials::gold().withRelief (0.8f, 4.0f).withGloss (0.3f), &garland);

    const Material baubles[] = { Materials::red().withRelief (0.9f, 1.6f), Material { juce::Colour (120, 170, 255), juce::Colour (30, 60, 160), true, 0.9f, 1.6f, 0.5f },
                                 Materials::gold().withRelief (0.9f, 1.6f), Material { juce::Colour (220, 140, 255), juce::Colour (100, 40, 150), true, 0.9f, 1.6f, 0.5f } };
    const juce::Point<float> spots[] = { { 32, 27 }, { 45, 36 }, { 27, 46 }, { 41, 55 }, { 54, 48 }, { 22, 64 },
                                         { 35, 68 }, { 50, 66 }, { 62, 74 }, { 28, 79 }, { 15, 80 }, { 46, 80 } };
    // Steps through the four bauble materials in turn, giving the twelve spots three of each.
    // Adding a material means changing the 4 in the remainder as well.
    int k = 0;

    for (const auto& spot : spots)
        canvas.paint (ball (spot, 3.2f), baubles[k++ % 4].withOutline (juce::Colour (60, 30, 30).withAlpha (0.6f), 0.2f));

    paintTopStar (canvas, { cx, 8 }, 9);
    return canvas.finish();
}

GeneratedPicture drawSnowyFir (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    const float cx = 37.5f;
    canvas.paint (trunk (cx, 80, 97, 5), barkMaterial);
    const auto tiers = firTiers (cx);
    const auto darkNeedles = Material { juce::Colour (58, 120, 88), juce::Colour (16, 62, 44), false, 0.8f, 4.0f, 0.1f }
                                 .withOutline (needleEdge, 0.4f);

    for (const auto& t : tiers)
        canvas.paint (t, darkNeedles);

    // Snow lying on each tier: a lumpy band along the scalloped bottom, and a cap at the top.
    juce::Path snow;

    // These rows repeat the top, base, half width and scallop count used in firTiers. A change
    // there has to be made here too, or the snow will no longer follow the tiers.
    for (const auto& [top, bottom, half, scallops] : { std::tuple<float, float, float, int> { 6, 40, 20, 3 }, { 22, 62, 28, 4 }, { 40, 84, 36, 5 } })
    {
        const float step = 2.0f * half / (float) scallops;

        for (int i = 0; i < scallops; ++i)
        {
            // The half step centres the lump on its scallop: the first one on the top tier is at x
            // 24.2. Lumps are slightly narrower than a step, which leaves small gaps.
            const float x = cx - half + step * ((float) i + 0.5f);
            snow.addEllipse (juce::Rectangle<float> (step * 0.95f, 5.0f).withCentre ({ x, bottom - 1.0f }));
        }

        snow.addEllipse (juce::Rectangle<float> (10, 6).withCentre ({ cx, top + 5.0f }));
    }

    canvas.paint (tiers, Materials::snow().withRelief (0.7f, 2.0f).withGloss (0.15f), &snow);
    juce::Path ground;
    // Spans y 92 to 99 and is painted last, so it covers the foot of the trunk, which ends at 97.
    ground.addEllipse (8, 92, 59, 7);
    canvas.paint (ground, Materials::snow().withOutline (juce::Colour (170, 190, 220), 0.3f));
    return canvas.finish();
}

GeneratedPicture drawSpiralTree (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 64, 100 });
    const float cx = 32;
    // A ribbon wound round a cone: a zig-zag from wide at the bottom to a point at the top.
    juce::Path spiral;
    spiral.startNewSubPath (cx, 16);
    constexpr int turns = 5;

    // Two curves make one turn, so the loop draws ten. It starts at 1 because the starting point
    // at the top stands for t = 0.
    for (int i = 1; i <= turns * 2; ++i)
    {
        const float t = (float) i / (float) (turns * 2);
        const float y = 16 + 76 * t;
        const float half = 27 * t;
        // Odd steps end on the right and even ones on the left, swinging wider as t grows. The
        // first ends at about (34.7, 23.6) and the last at (5, 92).
        const float x = i % 2 == 1 ? cx + half : cx - half;
        spiral.quadraticTo ((x + cx) * 0.5f, y - 10 * t, x, y);
    }

    canvas.paint (stroked (spiral, 4.2f), needles().withRelief (0.8f, 1.6f).withGloss (0.25f));
    juce::Path lights;

    for (int i = 0; i < 10; ++i)
    {
        // Dividing by 11 keeps the lights off both ends of the tree, with t running from 1/11 to
        // 10/11. They alternate sides at half the ribbon's reach.
        const float t = (float) (i + 1) / 11.0f;
        lights.addEllipse (juce::Rectangle<float> (3, 3).withCentre ({ cx + (i % 2 == 0 ? 1.0f : -1.0f) * 27 * t * 0.5f, 16 + 76 * t }));
    }

    canvas.paint (lights, Materials::gold().withRelief (0.8f, 1.0f).withGloss (0.6f));
    canvas.paint (trunk (cx, 92, 98, 3.5f), barkMaterial);
    paintTopStar (canvas, { cx, 10 }, 9);
    return canvas.finish();
}

GeneratedPicture drawStackedTree (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    const float cx = 37.5f;
    canvas.paint (trunk (cx, 86, 97, 4), barkMaterial);
    const juce::Colour greens[] = { juce::Colour (46, 140, 90), juce::Colour (30, 110, 74), juce::Colour (62, 160, 104),
                                    juce::Colour (36, 124, 82), juce::Colour (70, 172, 112) };

    for (int i = 0; i < 5; ++i)
    {
        // Bars are stacked from the bottom up, from a half width of 34 at y 74 to one of 8 at y
        // 20. They are 12.5 high and 13.5 apart, so a gap of 1 shows between them. A seventh bar
        // would get a negative width.
        const float half = 34.0f - 6.5f * (float) i;
        const float y = 74.0f - 13.5f * (float) i;
        juce::Path bar;
        bar.addRoundedRectangle (cx - half, y, 2 * half, 12.5f, 6.0f);
        canvas.paint (bar, Materials::solid (greens[i], 0.8f).withRelief (0.85f, 3.0f).withOutline (needleEdge, 0.35f).withGloss (0.25f));
    }

    paintTopStar (canvas, { cx, 10 }, 9.5f);
    return canvas.finish();
}
