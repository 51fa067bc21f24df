/*
 * Draws ornaments around the glyphs and adds them to the same list of pieces. addFlourishPieces
 * measures the glyphs, makeFlourishShapes turns the flourish number into outlines placed against
 * that box, and each outline then joins the list as a piece of its own. The figure functions only
 * append closed subpaths to the path they are given, so they can be combined freely. Group and
 * style travel with each shape and tell the layout how to bend and draw it.
 */
#include "textart/engine/QuilTextArtFlourishes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace QuilTextArt
{

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // The six places of the scattered flourishes around the glyphs: distance from the glyphs' side and
    // size in units of 100, height as a fraction of the glyphs' height from their top.
    struct ScatterPlace
    {
        bool left;
        float distance;
        float heightFraction;
        float size;
    };

    // With glyphs 100 high the first place lies 24 left of them and 8 below their top, at size 15.
    // The second has a negative fraction and so sits 16 above the top.
    constexpr ScatterPlace scatterPlaces[] = {
        { true,  0.24f,  0.08f, 0.15f },
        { true,  0.02f, -0.16f, 0.08f },
        { true,  0.34f,  0.78f, 0.09f },
        { false, 0.22f,  0.02f, 0.16f },
        { false, 0.46f,  0.36f, 0.08f },
        { false, 0.08f,  1.0f,  0.10f },
    };

    // Needs at least one point, since front() is undefined on an empty vector.
    void addPolygon (juce::Path& path, const std::vector<juce::Point<float>>& points)
    {
        path.startNewSubPath (points.front());

        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo (points[i]);

        path.closeSubPath();
    }

    // Runs build before it returns and does not keep it, which is why callers may capture loop
    // variables by reference.
    FlourishShape makeShape (int group, int style, const std::function<void (juce::Path&)>& build)
    {
        FlourishShape shape;
        shape.group = group;
        shape.style = style;
        build (shape.outline);
        return shape;
    }
}

void addFivePointStar (juce::Path& path, juce::Point<float> centre, float outerRadius, float innerRadius)
{
    // Ten corners 36 degrees apart from straight up; angles grow clockwise on screen since y points down.
    std::vector<juce::Point<float>> points;

    for (int i = 0; i < 10; ++i)
    {
        const float a = (-90.0f + 36.0f * (float) i) * pi / 180.0f;
        // Even corners are the tips and odd ones the notches, so the star begins and closes at its
        // top tip.
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        points.push_back (centre + juce::Point<float> (std::cos (a), std::sin (a)) * r);
    }

    addPolygon (path, points);
}

void addSparkle (juce::Path& path, juce::Point<float> centre, float outerRadius, float innerRadius)
{
    // The inner points lie at 45 degrees, so both offsets are the radius times about 0.707: an
    // inner radius of 6 gives 4.24.
    const float d = innerRadius * std::sqrt (0.5f);
    const float R = outerRadius;

    addPolygon (path, { centre + juce::Point<float> (0, -R), centre + juce::Point<float> (d, -d),
                        centre + juce::Point<float> (R, 0),  centre + juce::Point<float> (d, d),
                        centre + juce::Point<float> (0, R),  centre + juce::Point<float> (-d, d),
                        centre + juce::Point<float> (-R, 0), centre + juce::Point<float> (-d, -d) });
}

void addHeart (juce::Path& path, juce::Point<float> centre, float u)
{
    const float x = centre.x, y = centre.y;
    path.startNewSubPath (x, y + 0.95f * u);
    // Up the left side to the notch 0.45 u above the centre; the next curve mirrors the control
    // points to come down the right.
    path.cubicTo (x - 1.55f * u, y - 0.05f * u, x - 0.8f * u, y - 1.25f * u, x, y - 0.45f * u);
    path.cubicTo (x + 0.8f * u, y - 1.25f * u, x + 1.55f * u, y - 0.05f * u, x, y + 0.95f * u);
    path.closeSubPath();
}

void addSnowflake (juce::Path& path, juce::Point<float> centre, float u)
{
    juce::Path arm;
    arm.addRectangle (-0.1f * u, -u, 0.2f * u, u);

    for (float turn : { -0.95f, 0.95f })
    {
        juce::Path branch;
        branch.addRectangle (-0.1f * u, -0.36f * u, 0.2f * u, 0.36f * u);
        // Turned about its foot first and moved halfway up the arm second. In the other order the
        // branch would swing around the snowflake's centre.
        branch.applyTransform (juce::AffineTransform::rotation (turn).translated (0.0f, -0.5f * u));
        arm.addPath (branch);
    }

    // Rectangles keep their direction when turned, so the overlapping arms fill as one under non-zero.
    for (int k = 0; k < 6; ++k)
        path.addPath (arm, juce::AffineTransform::rotation ((float) k * pi / 3.0f).translated (centre));
}

void addFirework (juce::Path& path, juce::Point<float> centre)
{
    for (int k = 0; k < 12; ++k)
    {
        // The radius of the ray's tip. The rectangle starts there and stops at radius 8, so 28
        // draws a ray 20 long and 20 draws one 12 long.
        const float length = k % 2 == 0 ? 28.0f : 20.0f;
        juce::Path ray;
        ray.addRoundedRectangle (-1.3f, -length, 2.6f, length - 8.0f, 1.3f);
        path.addPath (ray, juce::AffineTransform::rotation ((float) k * pi / 6.0f).translated (centre));
    }
}

void addLens (juce::Path& path, float x1, float x2, float y, float controlOffset)
{
    const float xm = (x1 + x2) / 2.0f;
    path.startNewSubPath (x1, y);
    // A quadratic curve gets only halfway to its control point, so an offset of 4.5 makes a lens
    // 4.5 thick in the middle, 2.25 to either side of y.
    path.quadraticTo (xm, y - controlOffset, x2, y);
    path.quadraticTo (xm, y + controlOffset, x1, y);
    path.closeSubPath();
}

std::vector<FlourishShape> makeFlourishShapes (int flourish, juce::Rectangle<float> glyphBounds)
{
    const float bx = glyphBounds.getX(), by = glyphBounds.getY();
    const float bw = glyphBounds.getWidth(), bh = glyphBounds.getHeight();
    const float my = by + bh / 2.0f;
    const float bottom = by + bh;
    const float right = bx + bw;

    std::vector<FlourishShape> shapes;

    // One shape per side, left first, at the given distance outside the glyphs.
    const auto addPair = [&] (int group, int style, float distance, float y,
                              const std::function<void (juce::Path&, juce::Point<float>)>& figure)
    {
        // The left shape has to come first, as the header promises drawing order.
        for (float x : { bx - distance, right + distance })
            shapes.push_back (makeShape (group, style, [&] (juce::Path& p) { figure (p, { x, y }); }));
    };

    const auto addScattered = [&] (const std::function<void (juce::Path&, juce::Point<float>, float)>& figure)
    {
        for (const auto& place : scatterPlaces)
        {
            const float x = place.left ? bx - 100.0f * place.distance : right + 100.0f * place.distance;
            const juce::Point<float> centre { x, by + place.heightFraction * bh };
            // Group 2 and style 2: each figure is carried whole by the bend and drawn apart from
            // the letters.
            shapes.push_back (makeShape (2, 2, [&] (juce::Path& p) { figure (p, centre, 100.0f * place.size); }));
        }
    };

    switch (flourish)
    {
        case flourishSwoosh:
            shapes.push_back (makeShape (1, 0, [&] (juce::Path& p)
            {
                // Starts a little inside the left edge and runs slightly past the right one,
                // rising by 10 on the way. In the middle it lies between 6.5 and 16.5 below the
                // glyphs, so it is 10 thick there.
                const float x1 = bx + 0.03f * bw, x2 = bx + 1.02f * bw, xm = (x1 + x2) / 2.0f;
                p.startNewSubPath (x1, bottom + 14.0f);
                p.quadraticTo (xm, bottom + 4.0f, x2, bottom + 4.0f);
                p.quadraticTo (xm, bottom + 24.0f, x1, bottom + 14.0f);
                p.closeSubPath();
            }));
            break;

        case flourishRules:
            for (float y : { by - 15.0f, bottom + 15.0f })
                shapes.push_back (makeShape (1, 0, [&] (juce::Path& p) { addLens (p, bx + 0.05f * bw, bx + 0.95f * bw, y, 4.5f); }));
            break;

        case flourishStars:
            // With the centre 35.7 out and tips of radius 21, at least 14.7 stays clear beside the
            // glyphs.
            addPair (2, 0, 35.7f, my, [] (juce::Path& p, juce::Point<float> c) { addFivePointStar (p, c, 21.0f, 8.82f); });
            break;

        case flourishHearts:
            addPair (2, 0, 1.9f * 17.0f, my, [] (juce::Path& p, juce::Point<float> c) { addHeart (p, c, 17.0f); });
            break;

        case flourishSnowflakes:
            // At the hearts' two places.
            addPair (2, 0, 1.9f * 17.0f, my, [] (juce::Path& p, juce::Point<float> c) { addSnowflake (p, c, 20.0f); });
            break;

        case flourishSparkles:
            for (const auto& side : { std::make_pair (bx, -20.0f), std::make_pair (right, 20.0f) })
            {
                // The sign of a mirrors the pair: the large sparkle is centred 32 outside either
                // edge, and the small one 54 outside and 28 higher.
                const float edge = side.first, a = side.second;
                shapes.push_back (makeShape (2, 0, [&] (juce::Path& p) { addSparkle (p, { edge + 1.6f * a, my + 6.0f }, 20.0f, 6.0f); }));
                shapes.push_back (makeShape (2, 0, [&] (juce::Path& p) { addSparkle (p, { edge + 2.7f * a, my - 22.0f }, 11.0f, 3.4f); }));
            }
            break;

        case flourishTwinkles:
            // The place's size becomes the outer radius: 0.15 gives 15, with an inner radius of
            // 4.2.
            addScattered ([] (juce::Path& p, juce::Point<float> c, float r) { addSparkle (p, c, r, 0.28f * r); });
            break;

        case flourishScatteredHearts:
            addScattered ([] (juce::Path& p, juce::Point<float> c, float r) { addHeart (p, c, 0.8f * r); });
            break;

        case flourishScatteredStars:
            addScattered ([] (juce::Path& p, juce::Point<float> c, float r) { addFivePointStar (p, c, r, 0.42f * r); });
            break;

        case flourishFireworks:
            // The sideways rays are short ones and just touch the glyphs' box; the long rays 30
            // degrees from them reach about 4 units into it.
            addPair (2, 2, 20.0f, by + 5.0f, [] (juce::Path& p, juce::Point<float> c) { addFirework (p, c); });
            break;

        case flourishDivider:
        {
            const float yd = bottom + 20.0f, xc = bx + bw / 2.0f;
            // 0.42 of the width until 220 is reached: glyphs 400 wide give 168, and from about 524
            // the lines stop growing.
            const float reach = std::min (0.42f * bw, 220.0f);
            shapes.push_back (makeShape (1, 2, [&] (juce::Path& p) { addLens (p, xc - reach, xc - 16.0f, yd, 1.6f); }));
            shapes.push_back (makeShape (1, 2, [&] (juce::Path& p) { addLens (p, xc + 16.0f, xc + reach, yd, 1.6f); }));
            // The lines are group 1 and bend with the text, but the star is group 2 and keeps its
            // form. The lines stop 16 from the centre, clear of its radius of 8.5.
            shapes.push_back (makeShape (2, 2, [&] (juce::Path& p) { addFivePointStar (p, { xc, yd }, 8.5f, 3.6f); }));
            break;
        }

        default:
            break;
    }

    return shapes;
}

void addFlourishPieces (std::vector<GlyphPiece>& pieces, int flourish)
{
    if (pieces.empty())
        return;

    // The bounds are taken once, before the first ornament is added, so ornaments do not push one
    // another outwards.
    for (auto& shape : makeFlourishShapes (flourish, getPiecesBounds (pieces)))
    {
        GlyphPiece piece;
        piece.outline = std::move (shape.outline);
        orientOutline (piece.outline);
        // Read from the piece's own outline, because the shape's outline has been moved from by
        // now.
        piece.centreX = piece.outline.getBounds().getCentreX();
        // The size before this piece is added: after five glyphs the first ornament gets 5.
        piece.index = (int) pieces.size();
        piece.group = shape.group;
        piece.style = shape.style;
        pieces.push_back (std::move (piece));
    }
}

} // namespace QuilTextArt
