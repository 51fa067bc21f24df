/*
 * Turns a style record into drawable geometry: the text is laid out flat, measured, bent piece by
 * piece, and then the backdrop, ribbon, fill pattern, bounds and handles are derived from the
 * result. buildLayout drives this order, and later stages read Layout fields that earlier ones
 * filled, so its calls cannot be swapped freely. The rest deals with outline direction: the sign
 * of an outline's area decides whether it is reversed, and the reversal splits it into subpaths
 * that can be walked backwards.
 */
#include "textart/engine/QuilTextArtLayout.h"

#include "textart/engine/QuilTextArtDecorations.h"
#include "textart/engine/QuilTextArtHandles.h"
#include "textart/engine/QuilTextArtWarps.h"

namespace QuilTextArt
{

namespace
{
    // The bounds shown for an empty text, so that a text item without words still has a box to grab.
    const juce::Rectangle<float> emptyTextBounds { -80.0f, -40.0f, 160.0f, 80.0f };

    // Joins two rectangles by their edges; unlike Rectangle::getUnion it keeps a piece of zero width or
    // height (a thin rule, a flat ornament).
    juce::Rectangle<float> joinEdges (juce::Rectangle<float> a, juce::Rectangle<float> b)
    {
        // A rule at y 5 with no height, joined with a box from y 10 to 30, gives y 5 to 30.
        return juce::Rectangle<float>::leftTopRightBottom (juce::jmin (a.getX(), b.getX()),
                                                           juce::jmin (a.getY(), b.getY()),
                                                           juce::jmax (a.getRight(), b.getRight()),
                                                           juce::jmax (a.getBottom(), b.getBottom()));
    }

    // Adds each piece, bent by the line shape, to the paths of its style.
    void placePieces (Layout& layout, const std::vector<GlyphPiece>& pieces, const WarpParams& warp)
    {
        for (const auto& piece : pieces)
        {
            // Every piece is bent with the same parameters, made from the whole block's size, so
            // neighbouring glyphs stay aligned along one curve.
            const auto outline = shapePiece (piece, warp);

            // Ornaments stay out of textPath, which is why buildLayout has to join their bounds
            // separately.
            if (piece.style == GlyphPiece::ornamentStyle)
            {
                layout.ornamentPath.addPath (outline);
                continue;
            }

            layout.textPath.addPath (outline);

            if (piece.style == GlyphPiece::accentStyle)
                layout.accentPath.addPath (outline);
        }
    }
}

//==============================================================================
Layout buildLayout (const Spec& source)
{
    // The two calls below change the record, so they work on a copy, and everything after them
    // must read spec, not source.
    auto spec = source;
    Spec::convertRibbonLockup (spec);
    Spec::replaceNonFiniteFloats (spec);

    Layout layout;
    const auto lines = layoutLines (spec);
    layout.maxLineGlyphs = lines.maxLineGlyphs;

    // Without pieces the layout keeps isEmpty set, a zero textSize and no handles; only the two
    // bounds are filled.
    if (lines.pieces.empty())
    {
        layout.textBounds = emptyTextBounds;
        layout.outerBounds = emptyTextBounds;
        return layout;
    }

    // The size is taken before bending, because the warp, the backdrop and the fill pattern are
    // scaled to the flat block. layoutLines has already centred the pieces on the origin, so width
    // and height alone describe it.
    const auto blockBounds = getPiecesBounds (lines.pieces);
    layout.textSize = { blockBounds.getWidth(), blockBounds.getHeight() };
    layout.isEmpty = false;

    const auto warp = makeWarpParams (spec.shape, spec.bend, spec.detail, layout.textSize.width, layout.textSize.height);
    placePieces (layout, lines.pieces, warp);

    layout.textBounds = layout.textPath.getBounds();

    // An empty path has its bounds at (0, 0). Joining those in would stretch the box to the
    // origin, so the join is made only when both paths hold something.
    if (! layout.ornamentPath.isEmpty())
        layout.textBounds = layout.textPath.isEmpty() ? layout.ornamentPath.getBounds()
                                                       : joinEdges (layout.textBounds, layout.ornamentPath.getBounds());

    layout.backdropPieces = makeBackdropPieces (spec.backdrop, layout.textSize.width, layout.textSize.height,
                                                layout.textBounds, warp);
    buildRibbon (spec, layout);
    layout.fillPatternPath = makeFillPattern (spec.fillStyle, layout.textSize.width, layout.textSize.height, warp);
    layout.fadeFill = spec.fillStyle == fillFade;

    // The backdrop and the ribbon count in the outer bounds, so both must be built by now.
    layout.outerBounds = computeOuterBounds (spec, layout);
    layout.handles = makeHandlePoints (spec, layout);
    return layout;
}

//==============================================================================
juce::Rectangle<float> getPiecesBounds (const std::vector<GlyphPiece>& pieces)
{
    if (pieces.empty())
        return {};

    // Starting from the first piece instead of an empty rectangle keeps the origin out of the
    // result, since joinEdges counts rectangles of zero size.
    auto bounds = pieces.front().outline.getBounds();

    for (const auto& piece : pieces)
        bounds = joinEdges (bounds, piece.outline.getBounds());

    return bounds;
}

// A square (0, 0), (10, 0), (10, 10), (0, 10) adds 0 + 100 + 100 + 0 = 200; walked the other way
// it gives -200.
double getSignedAreaTimesTwo (const juce::Path& path)
{
    using Type = juce::Path::Iterator::PathElementType;

    // Curves are followed in this many straight steps: plenty for the sign and size of an outline's area.
    constexpr int curveSteps = 16;

    double sum = 0.0;
    juce::Point<double> start, current;
    bool open = false;

    auto edgeTo = [&] (juce::Point<double> next)
    {
        sum += current.x * next.y - next.x * current.y;
        current = next;
    };

    // The edge back to the start is added even if the path never closes the subpath, as a fill
    // would treat it; without it the sum would depend on where the origin lies.
    auto closeIfOpen = [&]
    {
        if (open)
            edgeTo (start);

        open = false;
    };

    juce::Path::Iterator it (path);

    while (it.next())
    {
        const juce::Point<double> p1 (it.x1, it.y1), p2 (it.x2, it.y2), p3 (it.x3, it.y3);

        switch (it.elementType)
        {
            case Type::startNewSubPath:
                closeIfOpen();
                start = current = p1;
                open = true;
                break;

            case Type::lineTo:
                edgeTo (p1);
                break;

            case Type::quadraticTo:
            {
                // edgeTo moves current at every step, so the curve's start has to be kept apart.
                const auto p0 = current;

                for (int i = 1; i <= curveSteps; ++i)
                {
                    // t runs from 1/16 to 1. Step 0 is left out because current is already there,
                    // and the last step lands on the curve's end point.
                    const auto t = i / (double) curveSteps, u = 1.0 - t;
                    edgeTo (p0 * (u * u) + p1 * (2.0 * u * t) + p2 * (t * t));
                }

                break;
            }

            case Type::cubicTo:
            {
                const auto p0 = current;

                for (int i = 1; i <= curveSteps; ++i)
                {
                    const auto t = i / (double) curveSteps, u = 1.0 - t;
                    edgeTo (p0 * (u * u * u) + p1 * (3.0 * u * u * t) + p2 * (3.0 * u * t * t) + p3 * (t * t * t));
                }

                break;
            }

            case Type::closePath:
                closeIfOpen();
                break;
        }
    }

    closeIfOpen();
    return sum;
}

namespace
{
    // One subpath as its start point and the segments that follow, so it can be walked backwards.
    struct Segment
    {
        // A line uses only end, a quadratic c1 and end, a cubic all three points. The segment's
        // start is not stored: it is the end of the one before.
        juce::Path::Iterator::PathElementType type;
        juce::Point<float> c1, c2, end;
    };

    struct SubPath
    {
        juce::Point<float> start;
        std::vector<Segment> segments;
        bool closed = false;
    };

    std::vector<SubPath> splitSubPaths (const juce::Path& path)
    {
        using Type = juce::Path::Iterator::PathElementType;
        std::vector<SubPath> subPaths;
        juce::Path::Iterator it (path);

        while (it.next())
        {
            if (it.elementType == Type::startNewSubPath)
            {
                subPaths.push_back ({ { it.x1, it.y1 }, {}, false });
                continue;
            }

            // A path that draws before any start gets a subpath beginning at (0, 0), so back()
            // below is valid.
            if (subPaths.empty())
                subPaths.push_back ({});

            auto& current = subPaths.back();

            switch (it.elementType)
            {
                case Type::lineTo:          current.segments.push_back ({ it.elementType, {}, {}, { it.x1, it.y1 } }); break;
                case Type::quadraticTo:     current.segments.push_back ({ it.elementType, { it.x1, it.y1 }, {}, { it.x2, it.y2 } }); break;
                case Type::cubicTo:         current.segments.push_back ({ it.elementType, { it.x1, it.y1 }, { it.x2, it.y2 }, { it.x3, it.y3 } }); break;
                case Type::closePath:       current.closed = true; break;
                case Type::startNewSubPath: break;
            }
        }

        return subPaths;
    }
}

void orientOutline (juce::Path& outline)
{
    // The sum covers all subpaths together. An outer contour of -200 with a counter of 50 gives
    // -150, so both are reversed and still oppose each other. Zero, as for an empty path, changes
    // nothing.
    if (getSignedAreaTimesTwo (outline) >= 0.0)
        return;

    using Type = juce::Path::Iterator::PathElementType;
    juce::Path reversed;
    // The swap at the end exchanges the fill rule too, so it is copied first.
    reversed.setUsingNonZeroWinding (outline.isUsingNonZeroWinding());

    for (const auto& sub : splitSubPaths (outline))
    {
        // The point where segment i began is where it ends when walked backwards.
        auto pointBefore = [&sub] (size_t i) { return i == 0 ? sub.start : sub.segments[i - 1].end; };

        reversed.startNewSubPath (sub.segments.empty() ? sub.start : sub.segments.back().end);

        for (size_t i = sub.segments.size(); i-- > 0;)
        {
            const auto& s = sub.segments[i];
            const auto to = pointBefore (i);

            switch (s.type)
            {
                case Type::quadraticTo:  reversed.quadraticTo (s.c1, to); break;
                // Walked backwards, a cubic meets its second control point first; a quadratic's
                // single one stays.
                case Type::cubicTo:      reversed.cubicTo (s.c2, s.c1, to); break;
                case Type::lineTo:
                case Type::startNewSubPath:
                case Type::closePath:    reversed.lineTo (to); break;
            }
        }

        if (sub.closed)
            reversed.closeSubPath();
    }

    outline.swapWithPath (reversed);
}

} // namespace QuilTextArt
