/*
 * Bends text outlines into the line shapes or carries whole glyphs along them, with pure functions
 * that share no state. makeWarpParams comes first: it limits the inputs and works out the turn and
 * radius the other functions rely on. shapePiece then sends each piece one of two ways, through a
 * rigid placement that keeps its form, or through warpPath, which cuts the outline into short
 * segments and moves every point with warpPoint.
 */
#include "textart/engine/QuilTextArtWarps.h"

#include <algorithm>
#include <cmath>

namespace QuilTextArt
{

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // Flattening: segments of about this many units, and the counts a segment may take.
    constexpr float flattenStep = 3.0f;

    // A length of 10 gives 4 segments, a zero length the lowest count; at the highest count the
    // segments grow longer instead.
    int segmentCount (float length, int lowest, int highest)
    {
        return juce::jlimit (lowest, highest, (int) std::ceil (length / flattenStep));
    }

    // The shapes' falloff: 1 at the centre of the block, 0 at and beyond its ends.
    float centreWeight (const WarpParams& p, float x)
    {
        // Without the limit the cosine would turn negative past the ends and bend overhanging
        // parts the opposite way.
        return std::cos (juce::jlimit (-0.5f, 0.5f, x / p.width) * pi);
    }

    // Adds the n points at fractions 1/n .. 1 of a segment, each moved by the warp.
    template <typename PointAt>
    void addWarpedPoints (juce::Path& result, const WarpParams& p, int n, PointAt pointAt)
    {
        for (int i = 1; i <= n; ++i)
        {
            const auto q = pointAt ((float) i / (float) n);
            result.lineTo (warpPoint (p, q.x, q.y));
        }
    }
}

WarpParams makeWarpParams (int shape, float bend, float detail, float width, float height)
{
    WarpParams p;
    p.shape = shape;
    p.bend = juce::jlimit (-1.0f, 1.0f, bend);
    p.detail = juce::jlimit (0.0f, 1.0f, detail);
    p.width = std::max (1.0f, width);
    p.height = std::max (1.0f, height);

    if (shape == shapeArc || shape == shapeCircle)
    {
        const float largestTurn = shape == shapeArc ? pi : 2.0f * pi;
        // The radius never falls below 0.62 times the text height.
        const float limit = std::min (p.width / (p.height * 0.62f), largestTurn);
        // Bend scales the largest turn, then the limit cuts it off: a Circle of 300 by 100 at bend
        // 1 asks for 6.28 radians but gets 300 / 62 = 4.84, a radius of 62.
        const float turn = juce::jlimit (-limit, limit, largestTurn * p.bend);

        // A smaller turn would mean a radius over 50 times the width; angle then stays 0, which
        // the other functions read as straight.
        if (std::abs (turn) >= 0.02f)
        {
            p.angle = turn;
            p.radius = p.width / turn;

            if (shape == shapeArc)
                p.sagitta = (1.0f - std::cos (turn / 2.0f)) * p.radius;
        }
    }

    return p;
}

juce::Point<float> warpPoint (const WarpParams& p, float x, float y)
{
    switch (p.shape)
    {
        case shapeArc:
        case shapeCircle:
        {
            // An unturned shape also has radius 0, so this must come before the division.
            if (p.angle == 0.0f)
                return { x, y };

            const float a = x / p.radius;
            // x is arc length along the baseline and y changes the distance from the circle's
            // centre. An Arc 300 wide turned by pi has radius and sagitta 95.5: its middle (0, 0)
            // goes to (0, -95.5), its end (150, 0) to (95.5, 0).
            return { std::sin (a) * (p.radius - y),
                     p.radius - std::cos (a) * (p.radius - y) - p.sagitta };
        }

        case shapeWave:
        {
            // Half a wave to three waves across the width; detail 0.2 gives exactly one. The cap
            // of 130 stops tall blocks from swinging ever further.
            const float waves = p.detail * 2.5f + 0.5f;
            return { x, y - 0.45f * p.bend * std::min (p.height, 130.0f) * std::sin (waves * 2.0f * pi * x / p.width) };
        }

        case shapeRise:
            return { x, y - std::tan (p.bend * 0.42f) * x };

        case shapeDome:
        {
            // The bottom edge stays in place. With height 100 and bend 1 the middle of the top
            // goes from -50 to 50 - 100 * 1.9 = -140; at bend -1 the factor is still 0.4, so
            // nothing folds over.
            const float k = p.bend >= 0.0f ? 0.9f : 0.6f;
            const float half = p.height / 2.0f;
            return { x, half - (half - y) * (1.0f + p.bend * k * centreWeight (p, x)) };
        }

        case shapeBridge:
        {
            const float half = p.height / 2.0f;
            // Here the top edge stays: at height 100 and bend 1 the middle of the lower edge rises
            // from 50 to -5.
            return { x, (y + half) * (1.0f - 0.55f * p.bend * centreWeight (p, x)) - half };
        }

        case shapeBulge:
        {
            const float k = p.bend >= 0.0f ? 0.8f : 0.75f;
            return { x, y * (1.0f + p.bend * k * centreWeight (p, x)) };
        }

        case shapeMegaphone:
            // At bend 1 the factor runs from 0.35 at the left end to 1.65 at the right; the limit
            // keeps overhanging parts from shrinking through zero and flipping.
            return { x, y * (1.0f + 1.3f * p.bend * juce::jlimit (-0.5f, 0.5f, x / p.width)) };

        default:
            return { x, y };
    }
}

bool warpLeavesPathsUnchanged (const WarpParams& p)
{
    // The angle decides, not the bend: a Circle at bend 0.003 turns by less than 0.02 radians and
    // stays straight.
    if (p.shape == shapeArc || p.shape == shapeCircle)
        return p.angle == 0.0f;

    return p.shape <= shapeStraight || p.shape >= shapeBounce || p.bend == 0.0f;
}

juce::Path warpPath (const juce::Path& source, const WarpParams& p)
{
    if (warpLeavesPathsUnchanged (p))
        return source;

    juce::Path result;
    result.setUsingNonZeroWinding (source.isUsingNonZeroWinding());

    // Both stay in source coordinates; segments are divided before the warp, not after it.
    juce::Point<float> current, subpathStart;
    juce::Path::Iterator it (source);

    while (it.next())
    {
        switch (it.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
            {
                current = subpathStart = { it.x1, it.y1 };
                result.startNewSubPath (warpPoint (p, current.x, current.y));
                break;
            }

            case juce::Path::Iterator::lineTo:
            {
                const auto from = current;
                const juce::Point<float> to { it.x1, it.y1 };
                addWarpedPoints (result, p, segmentCount (from.getDistanceFrom (to), 1, 96),
                                 [&] (float t) { return from + (to - from) * t; });
                current = to;
                break;
            }

            case juce::Path::Iterator::quadraticTo:
            {
                const auto p0 = current;
                const juce::Point<float> p1 { it.x1, it.y1 }, p2 { it.x2, it.y2 };
                // The control legs are never shorter than the curve, so the count errs towards
                // finer segments.
                const float legs = p0.getDistanceFrom (p1) + p1.getDistanceFrom (p2);
                addWarpedPoints (result, p, segmentCount (legs, 3, 64), [&] (float t)
                {
                    const float u = 1.0f - t;
                    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
                });
                current = p2;
                break;
            }

            case juce::Path::Iterator::cubicTo:
            {
                const auto p0 = current;
                const juce::Point<float> p1 { it.x1, it.y1 }, p2 { it.x2, it.y2 }, p3 { it.x3, it.y3 };
                const float legs = p0.getDistanceFrom (p1) + p1.getDistanceFrom (p2) + p2.getDistanceFrom (p3);
                addWarpedPoints (result, p, segmentCount (legs, 4, 64), [&] (float t)
                {
                    const float u = 1.0f - t;
                    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
                });
                current = p3;
                break;
            }

            case juce::Path::Iterator::closePath:
            {
                // The closing edge is bent too, so it must be flattened like any other line.
                const float gap = current.getDistanceFrom (subpathStart);

                if (gap > 0.01f)
                {
                    const auto from = current, to = subpathStart;
                    addWarpedPoints (result, p, segmentCount (gap, 1, 96),
                                     [&] (float t) { return from + (to - from) * t; });
                }

                result.closeSubPath();
                current = subpathStart;
                break;
            }

            default:
                break;
        }
    }

    return result;
}

// Turns the glyph about its own baseline point, then moves that point to where warpPoint puts
// (centreX, 0) on a Circle. The radius must not be 0; shapePiece tests the angle first.
juce::AffineTransform getCirclePlacement (const WarpParams& p, float centreX)
{
    const float theta = centreX / p.radius;
    return juce::AffineTransform::translation (-centreX, 0.0f)
               .rotated (theta)
               .translated (p.radius * std::sin (theta), p.radius - p.radius * std::cos (theta));
}

juce::AffineTransform getBouncePlacement (const WarpParams& p, int index, float centreX)
{
    // Repeatable noise from the index alone, so the same text always bounces the same way.
    const auto noise = [index] (float phase)
    {
        const float v = std::sin (12.9898f * (float) index + phase) * 43758.547f;
        return v - std::floor (v);
    };

    const float h1 = noise (1.7f);
    const float h2 = noise (4.1f);
    // Neighbours go opposite ways: at bend 0.5 and detail 0, glyph 0 rises by 10 units and glyph 1
    // drops by 10. Detail adds noise to that, and bend 0 cancels both turn and drop.
    const float r = (index % 2 != 0) ? p.bend : -p.bend;

    const float turn = (h2 - 0.5f) * p.detail * p.bend * 0.4f - 0.16f * r;
    const float drop = 20.0f * r + (h1 - 0.5f) * p.detail * p.bend * 34.0f;

    return juce::AffineTransform::rotation (turn, centreX, 0.0f).translated (0.0f, drop);
}

juce::Path shapePiece (const GlyphPiece& piece, const WarpParams& p)
{
    if (p.shape == shapeBounce)
    {
        if (piece.group != GlyphPiece::glyph)
            return piece.outline;

        juce::Path moved (piece.outline);
        moved.applyTransform (getBouncePlacement (p, piece.index, piece.centreX));
        return moved;
    }

    // An unturned Circle goes on to warpPath, which copies it, so the placement never divides by a
    // zero radius.
    if (p.shape == shapeCircle && p.angle != 0.0f && piece.group != GlyphPiece::bentFlourish)
    {
        juce::Path moved (piece.outline);
        moved.applyTransform (getCirclePlacement (p, piece.centreX));
        return moved;
    }

    return warpPath (piece.outline, p);
}

} // namespace QuilTextArt
