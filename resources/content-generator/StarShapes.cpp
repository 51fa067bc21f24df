// Stars: gold and silver stars, a shooting star, a north star, a trio of twinkles and a puffy stitched star.

#include "resources/content-generator/ShapeArt.h"

namespace
{
    const juce::Colour goldEdge (150, 92, 18);
    const juce::Colour silverEdge (96, 112, 140);

    /** A tapered, curved tail from the star outwards: a crescent-like swoosh. */
    juce::Path swoosh (juce::Point<float> head, juce::Point<float> tail, float width, float bend)
    {
        // Head and tail must be different points, since the normal is found by dividing by the
        // distance between them.
        const auto direction = tail - head;
        const juce::Point<float> normal (-direction.y / direction.getDistanceFromOrigin(), direction.x / direction.getDistanceFromOrigin());
        // A positive bend moves the curve along the normal. For a head at (66, 34), a tail at (4,
        // 68) and a bend of 6, the midpoint (35, 51) moves up and left to about (32.1, 45.7).
        const auto middle = head + direction * 0.5f + normal * bend;

        juce::Path path;
        // The two edges start half a width either side of the head and meet at the tail. Control
        // points a quarter width off the middle line make the swoosh half as wide midway: a width
        // of 14 at the head becomes 7.
        path.startNewSubPath (head + normal * (width * 0.5f));
        path.quadraticTo (middle + normal * (width * 0.25f), tail);
        path.quadraticTo (middle - normal * (width * 0.25f), head - normal * (width * 0.5f));
        path.closeSubPath();
        return path;
    }
}

GeneratedPicture drawGoldStar (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    // With one point at the top, a five-pointed star reaches further up than down, so the centre
    // is set at 53 rather than 50 to balance it in the canvas.
    const auto star = makeStar ({ 50, 53 }, 5, 47, 0.46f, 0, 2.5f);
    canvas.glow (star, juce::Colour (255, 214, 120).withAlpha (0.45f), 2.0f);
    canvas.paint (star, Materials::gold().withRelief (0.9f, 7.0f).withOutline (goldEdge, 0.5f));
    return canvas.finish();
}

GeneratedPicture drawSilverStar (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    const auto star = makeStar ({ 50, 50 }, 6, 47, 0.55f, 0, 2.0f);
    canvas.glow (star, juce::Colour (200, 226, 255).withAlpha (0.5f), 2.0f);
    canvas.paint (star, Materials::silver().withRelief (0.9f, 6.0f).withOutline (silverEdge, 0.45f));
    // The rotation of 0.5236 is 30 degrees, half the spacing between six points, so the inner
    // points line up with the notches of the outer star.
    canvas.paint (makeStar ({ 50, 50 }, 6, 22, 0.55f, 0.5236f, 1.0f), Materials::ice().withRelief (0.8f, 3.0f).withGloss (0.6f));
    return canvas.finish();
}

GeneratedPicture drawShootingStar (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 75 });
    // The three tails and the star are placed from this point, so moving it shifts the star and
    // the wide ends of the tails, while the tail tips stay at their own fixed coordinates.
    const juce::Point<float> head (70, 26);
    canvas.paint (swoosh (head.translated (-4, 8), { 4, 68 }, 14, 6), Materials::solid (juce::Colour (214, 52, 60), 0.4f).withGloss (0.2f));
    canvas.paint (swoosh (head.translated (-6, 4), { 8, 52 }, 12, 5), Materials::solid (juce::Colour (240, 140, 48), 0.4f).withGloss (0.2f));
    canvas.paint (swoosh (head.translated (-3, 0), { 14, 38 }, 10, 4), Materials::solid (juce::Colour (252, 210, 84), 0.4f).withGloss (0.25f));
    // Made and painted after the tails, so the star lies over their wide ends.
    const auto star = makeStar (head, 5, 25, 0.46f, 0.2f, 1.5f);
    canvas.glow (star, juce::Colour (255, 226, 140).withAlpha (0.5f), 2.0f);
    canvas.paint (star, Materials::gold().withRelief (0.9f, 4.0f).withOutline (goldEdge, 0.4f));
    return canvas.finish();
}

GeneratedPicture drawNorthStar (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 75, 100 });
    const juce::Point<float> centre (37.5f, 50);
    juce::Path rays;
    // This shape is used for the glow alone. The painted star is built separately below, with
    // shorter side rays.
    rays.addStar (centre, 4, 5.5f, 48.0f);
    // Turning the small star by 45 degrees puts its points between the long rays. It is painted
    // first, so the long star lies over its middle.
    auto diagonal = makeStar (centre, 4, 24, 0.2f, juce::MathConstants<float>::pi / 4.0f);
    canvas.glow (rays, juce::Colour (190, 220, 255).withAlpha (0.55f), 3.0f);
    canvas.paint (diagonal, Materials::ice().withRelief (0.8f, 2.0f).withOutline (silverEdge, 0.3f));
    // Four long rays, narrower towards the tips; top and bottom longer than the sides.
    juce::Path star;
    star.startNewSubPath (centre.x, 2);
    // The control points sit 4 units from the centre on each axis, which pulls the edges inwards
    // and makes the rays slim. The rays reach 48 units up and down but 34 to the sides.
    star.quadraticTo (centre.x + 4, centre.y - 4, centre.x + 34, centre.y);
    star.quadraticTo (centre.x + 4, centre.y + 4, centre.x, 98);
    star.quadraticTo (centre.x - 4, centre.y + 4, centre.x - 34, centre.y);
    star.quadraticTo (centre.x - 4, centre.y - 4, centre.x, 2);
    star.closeSubPath();
    canvas.paint (star, Materials::silver().withRelief (0.9f, 3.0f).withOutline (silverEdge, 0.35f).withGloss (0.6f));
    juce::Path core;
    core.addEllipse (juce::Rectangle<float> (7, 7).withCentre (centre));
    canvas.paint (core, Materials::solid (juce::Colour (255, 255, 255), 0.3f).withGloss (0.0f));
    return canvas.finish();
}

GeneratedPicture drawTwinkleTrio (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    // A four-pointed sparkle whose proportions follow r. The control points lie 0.12 r from the
    // centre on each axis, 4.3 units for r 36, so the sides curve inwards.
    const auto sparkle = [] (juce::Point<float> c, float r)
    {
        juce::Path p;
        p.startNewSubPath (c.x, c.y - r);
        p.quadraticTo (c.x + r * 0.12f, c.y - r * 0.12f, c.x + r, c.y);
        p.quadraticTo (c.x + r * 0.12f, c.y + r * 0.12f, c.x, c.y + r);
        p.quadraticTo (c.x - r * 0.12f, c.y + r * 0.12f, c.x - r, c.y);
        p.quadraticTo (c.x - r * 0.12f, c.y - r * 0.12f, c.x, c.y - r);
        p.closeSubPath();
        return p;
    };

    const auto material = Materials::gold().withRelief (0.85f, 3.0f).withOutline (goldEdge, 0.4f).withGloss (0.5f);
    // The first entry names the pair type so that the type of the list can be deduced; the
    // remaining entries can then be plain braces.
    for (const auto& [c, r] : { std::pair<juce::Point<float>, float> { { 38, 58 }, 36.0f }, { { 78, 24 }, 19.0f }, { { 80, 80 }, 14.0f } })
    {
        canvas.glow (sparkle (c, r), juce::Colour (255, 224, 130).withAlpha (0.4f), 1.5f);
        canvas.paint (sparkle (c, r), material);
    }

    return canvas.finish();
}

GeneratedPicture drawPuffyStar (int width, int height)
{
    ShapeCanvas canvas (width, height, { 0, 0, 100, 100 });
    const auto star = makeStar ({ 50, 53 }, 5, 47, 0.55f, 0, 9.0f);
    canvas.paint (star, Materials::red().withRelief (1.0f, 11.0f).withOutline (juce::Colour (110, 12, 24), 0.5f));
    // Stitches along the inside of the edge.
    const auto inner = makeStar ({ 50, 53 }, 5, 39, 0.55f, 0, 7.0f);
    juce::Path stitches;
    // Dash length, then gap length, repeating every 4.4 units. The count passed below must match
    // this array and has to be even.
    const float dashes[] = { 2.6f, 1.8f };
    // The result is the outline of the dashes, ready to be filled, so it isn't passed through
    // stroked. The rounded caps add 0.45 at both ends of a dash, which narrows the visible gap
    // from 1.8 to 0.9.
    juce::PathStrokeType (0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createDashedStroke (stitches, inner, dashes, 2);
    canvas.paint (stitches, Materials::solid (juce::Colour (252, 246, 236), 0.4f).withRelief (0.4f, 0.5f).withGloss (0.0f));
    return canvas.finish();
}
