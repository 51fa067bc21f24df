/*
 * Derives a quad's corners and inverse mapping from its centre, size and angle, and answers
 * handle, drag and overlap queries from those derived values. center, scale and orientation are
 * the inputs; updateCorners turns them into state that the other methods read without checking
 * that it is current. rescale and dragHandle change inputs only, so the derived state is stale
 * after them, while fitToMappedQuad refreshes it as its last step. Point tests run from canvas
 * pixels through mapToUnit to a coverage value, and the rectangle test adds corner and outline
 * checks to that path.
 */
#include "core/canvas/SxTransform.h"

#include "core/canvas/SxGeometryFunctions.h"
#include "core/canvas/SxSegment.h"
#include "core/util/SxMinMax.h"

#include <cmath>

namespace
{
    constexpr double halfPi = 1.57079632679489661923;

    // Offsets from the centre to the middle of the bottom edge (height) and of the right edge
    // (width). Both updateCorners and dragHandle use them, so an edge held fixed during a drag is
    // computed from the same rounded values as the corners.
    struct HalfAxes
    {
        float heightX, heightY;   // hv: half the height along the local y axis (s, c)
        float widthX, widthY;     // hu: half the width along the local x axis (c, -s)
    };

    // Computed in double and rounded to float, as the corners are.
    HalfAxes getHalfAxes (const SxTransform& t) noexcept
    {
        // With y pointing down, the local height axis is (s, c) and the width axis (c, -s). A 100
        // x 60 quad turned by half pi gets about (30, 0) for the height and (0, -50) for the
        // width.
        const double s = std::sin (t.orientation);
        const double c = std::cos (t.orientation);
        const double halfHeight = (double) t.scale.y / 2.0;
        const double halfWidth = (double) t.scale.x / 2.0;

        return { (float) (halfHeight * s), (float) (halfHeight * c),
                 (float) (halfWidth * c), (float) (halfWidth * -s) };
    }

    SxPoint makeCorner (const SxPoint& centre, float x, float y) noexcept
    {
        // Starts from a copy of the centre so that the corner keeps the centre's remaining fields;
        // only x and y are replaced.
        SxPoint corner = centre;
        corner.x = x;
        corner.y = y;
        return corner;
    }

    // Both far bounds count as inside, matching rectangles whose right and bottom name the last
    // pixel, as getBoundingRect produces them.
    bool isInsideInclusive (const SxPoint& p, const SxRect& r) noexcept
    {
        return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
    }

    SxPoint makePoint (float x, float y) noexcept
    {
        SxPoint p;
        p.x = x;
        p.y = y;
        return p;
    }
}

//==============================================================================
void SxTransform::updateCorners() noexcept
{
    const auto half = getHalfAxes (*this);

    // The numbering zigzags: bit 0 of the index picks the bottom edge and bit 1 the right edge.
    // Hence 3 - i is the corner diagonally opposite i.
    corners[0] = makeCorner (center, center.x - half.heightX - half.widthX, center.y - half.heightY - half.widthY);
    corners[1] = makeCorner (center, center.x + half.heightX - half.widthX, center.y + half.heightY - half.widthY);
    corners[2] = makeCorner (center, center.x - half.heightX + half.widthX, center.y - half.heightY + half.widthY);
    corners[3] = makeCorner (center, center.x + half.heightX + half.widthX, center.y + half.heightY + half.widthY);

    unitOrigin = corners[0];

    const float edgeX = corners[2].x - corners[0].x;
    const float edgeY = corners[2].y - corners[0].y;
    // Width and height must not be 0, since this length and crossTA below both serve as divisors.
    const double length = std::sqrt ((double) edgeX * (double) edgeX + (double) edgeY * (double) edgeY);

    invEdgeLength = (float) (1.0 / length);
    edgeDirection[0] = (float) ((double) edgeX / length);
    edgeDirection[1] = (float) ((double) edgeY / length);

    const float tx = edgeDirection[0];
    const float ty = edgeDirection[1];
    const float ax = corners[1].x - corners[0].x;
    const float ay = corners[1].y - corners[0].y;
    const float dx = corners[3].x - corners[0].x;
    const float dy = corners[3].y - corners[0].y;

    // Corners 1 and 3 are split into a part along the top edge (dot) and a part across it (cross),
    // both relative to corner 0.
    const float dotAT = ax * tx + ay * ty;
    const float crossTA = tx * ay - ty * ax;
    const float crossTD = tx * dy - ty * dx;
    const float dotDT = dx * tx + dy * ty;

    // The divisions by the double length are double; the named values are kept as float.
    const float b = (float) (dotAT / length);
    const double e = 1.0 / (crossTA / length);
    const float f = (float) ((crossTD / length) * e);
    const float x = (float) (dotDT / length);

    // In an exact parallelogram f is 1 and x is b + 1, so k2 and k3 are 0 and the divisors in
    // mapToUnit become 1; only rounding in the corners makes them differ. For an upright 100 x 50
    // quad: b = 0, e = 1 / (50 / 100) = 2, f = 0.5 * 2 = 1, and invCross = 2 * 0.01 = 0.02, so a
    // point 50 pixels down gets v = 1.
    k1 = -b;
    k2 = (float) (((double) x - (double) b * (double) f - 1.0) / (double) f);
    k3 = f - 1.0f;
    invCross = (float) (e * (double) invEdgeLength);
}

void SxTransform::rescale (const SxPoint& newSize, const SxPoint& oldSize, int mode) noexcept
{
    rescalePoint (center, newSize, oldSize, mode);
    rescalePoint (scale, newSize, oldSize, mode == 4 ? 3 : mode);
}

//==============================================================================
SxRect SxTransform::getBoundingRect() const noexcept
{
    SxRect bounds;
    getBoundingRect (bounds);
    return bounds;
}

void SxTransform::getBoundingRect (SxRect& out) const noexcept
{
    // Truncation goes toward zero, so a corner at -50.7 gives -50 and the rectangle can be
    // slightly smaller than the quad; getDrawRegion's growth covers that. Because right starts
    // from at least 0, a quad spanning x = -80 to -20 gives left -80 and right -1.
    float left = minFloat (std::trunc (corners[0].x), sxRectEmptySentinel);
    float top = minFloat (std::trunc (corners[0].y), sxRectEmptySentinel);
    float right = maxFloat (std::trunc (corners[0].x), 0.0f);
    float bottom = maxFloat (std::trunc (corners[0].y), 0.0f);

    for (int i = 1; i < 4; ++i)
    {
        const float x = std::trunc (corners[i].x);
        const float y = std::trunc (corners[i].y);
        left = minFloat (left, x);
        top = minFloat (top, y);
        right = maxFloat (right, x);
        bottom = maxFloat (bottom, y);
    }

    out.left = left;
    out.top = top;
    out.right = right - 1.0f;
    out.bottom = bottom - 1.0f;
}

void SxTransform::mapFromUnit (float& u, float& v) const noexcept
{
    // v first picks a point on the left edge and one on the right edge; u then blends between
    // these two.
    const float leftX = corners[0].x + v * (corners[1].x - corners[0].x);
    const float leftY = corners[0].y + v * (corners[1].y - corners[0].y);
    const float rightX = corners[2].x + v * (corners[3].x - corners[2].x);
    const float rightY = corners[2].y + v * (corners[3].y - corners[2].y);

    // Both results go through locals because u is still needed for y after x is known.
    const float x = leftX + u * (rightX - leftX);
    const float y = leftY + u * (rightY - leftY);
    u = x;
    v = y;
}

//==============================================================================
SxPoint SxTransform::getHandlePoint (int handle) const noexcept
{
    switch (handle)
    {
        case 0: case 1: case 2: case 3:  return corners[handle];
        case 4:                          return getMidPoint (corners[0], corners[2]);
        case 5:                          return getMidPoint (corners[1], corners[3]);
        case 6:                          return getMidPoint (corners[0], corners[1]);
        case 7:                          return getMidPoint (corners[2], corners[3]);
        default:                         return {};
    }
}

void SxTransform::dragHandle (int handle, const SxPoint& pointer, bool constrained, bool sizeOnly,
                              const SxPoint& minimumSize) noexcept
{
    if (handle < 0 || handle > 7)
        return;

    const float s = (float) std::sin (orientation);
    const float c = (float) std::cos (orientation);
    // These project a canvas offset onto the quad's width axis and height axis, undoing the
    // rotation.
    const auto projX = [s, c] (float x, float y) { return c * x - s * y; };
    const auto projY = [s, c] (float x, float y) { return s * x + c * y; };

    const float oldWidth = scale.x;
    const float oldHeight = scale.y;

    if (handle < 4)
    {
        const SxPoint& opposite = corners[3 - handle];
        // The signs point from the fixed corner toward the dragged one, so sizes come out positive
        // while the pointer stays on the handle's side. Once it passes the fixed corner the
        // projection turns negative and the minimum takes over.
        const float sx = handle < 2 ? -1.0f : 1.0f;
        const float sy = (handle == 0 || handle == 2) ? -1.0f : 1.0f;
        const float px = pointer.x - opposite.x;
        const float py = pointer.y - opposite.y;

        const float aspect = oldWidth / oldHeight;
        float width = maxFloat (sx * projX (px, py), minimumSize.x);
        float height = maxFloat (sy * projY (px, py), minimumSize.y);

        // The minimum has already been applied, and this step only enlarges a dimension, so it
        // still holds. With an old size of 200 x 100 and a candidate of 240 x 150, aspect * height
        // is 300, which beats 240, giving 300 x 150.
        if (constrained)
        {
            // Of the two boxes with the old aspect ratio, the larger one wins.
            if (std::abs (width) <= std::abs (aspect * height))
                width = std::copysign (std::abs (aspect * height), width);
            else
                height = std::copysign (std::abs (width / aspect), height);
        }

        scale.x = width;
        scale.y = height;

        if (! sizeOnly)
        {
            // Moving the centre by half of each size change, toward the handle, keeps the opposite
            // corner in place: growing the width from 100 to 120 shifts the centre by 10.
            const float alongWidth = sx * (width - oldWidth) / 2.0f;
            const float alongHeight = sy * (height - oldHeight) / 2.0f;
            center.x += alongWidth * c + alongHeight * s;
            center.y += alongWidth * -s + alongHeight * c;
        }

        return;
    }

    const auto half = getHalfAxes (*this);
    const bool movesHeight = handle == 4 || handle == 5;
    const float sign = (handle == 4 || handle == 6) ? -1.0f : 1.0f;

    // The middle of the opposite edge stays where it is.
    float fixedX = center.x, fixedY = center.y;

    switch (handle)
    {
        case 4:  fixedX += half.heightX; fixedY += half.heightY; break;
        case 5:  fixedX -= half.heightX; fixedY -= half.heightY; break;
        case 6:  fixedX += half.widthX;  fixedY += half.widthY;  break;
        default: fixedX -= half.widthX;  fixedY -= half.widthY;  break;
    }

    const float px = pointer.x - fixedX;
    const float py = pointer.y - fixedY;
    const float oldSize = movesHeight ? oldHeight : oldWidth;
    const float minimum = movesHeight ? minimumSize.y : minimumSize.x;
    // The pointer's distance from the fixed edge along the moving axis is the new size; movement
    // parallel to the edge has no effect.
    const float reach = maxFloat (sign * (movesHeight ? projY (px, py) : projX (px, py)), minimum);

    // With an old size of 100 and a reach of 130 the size becomes 2 * 130 - 100 = 160, which is 30
    // more at each edge around an unmoved centre.
    if (constrained)
    {
        // Both edges move by the pointer's displacement; the doubled change may not pass the minimum either.
        const float size = maxFloat (2.0f * reach - oldSize, minimum);
        (movesHeight ? scale.y : scale.x) = size;
        return;
    }

    const float halfChange = (reach - oldSize) / 2.0f;
    (movesHeight ? scale.y : scale.x) = reach;

    if (movesHeight)
    {
        center.x += sign * halfChange * s;
        center.y += sign * halfChange * c;
    }
    else
    {
        center.x += sign * halfChange * c;
        center.y += sign * halfChange * -s;
    }
}

void SxTransform::fitToMappedQuad (const SxTransform& newBox, const SxTransform& oldBox) noexcept
{
    // All four corners are mapped before any member is written, so the boxes are read in their
    // original state even if one of them is this quad.
    SxPoint mapped[4];

    for (int k = 0; k < 4; ++k)
    {
        mapped[k] = corners[k];
        oldBox.mapToUnit (mapped[k].x, mapped[k].y);
        newBox.mapFromUnit (mapped[k].x, mapped[k].y);
    }

    // The mapped shape can be a slanted parallelogram when the boxes scale unevenly and this quad
    // is turned. The gaps between opposite edges then serve as the sides of the rectangle that
    // replaces it.
    const float height = distanceToSegment (SxSegment (mapped[1], mapped[3]), SxSegment (mapped[0], mapped[2]));
    const float width = distanceToSegment (SxSegment (mapped[1], mapped[0]), SxSegment (mapped[3], mapped[2]));

    center = getMidPoint (mapped[0], mapped[3]);
    scale = SxPoint();
    scale.x = width;
    scale.y = height;

    if (width > height)
    {
        // The longer axis gives the steadier angle.
        const SxPoint leftMiddle = getMidPoint (mapped[0], mapped[1]);
        // The vector from the left middle to the centre follows the width axis (c, -s). With x
        // passed as the first argument, atan2f yields the orientation plus half pi, hence the
        // subtraction.
        orientation = (double) atan2f (center.x - leftMiddle.x, center.y - leftMiddle.y) - halfPi;
    }
    else
    {
        const SxPoint topMiddle = getMidPoint (mapped[0], mapped[2]);
        // The height axis is (s, c), so atan2f with x first gives the orientation directly.
        orientation = atan2f (center.x - topMiddle.x, center.y - topMiddle.y);
    }

    updateCorners();
}

//==============================================================================
float SxTransform::getCoverageOfUnitPoint (float u, float v, bool soft) const noexcept
{
    const float hard = (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) ? 1.0f : 0.0f;

    if (! soft)
        return hard;

    // Distances outside the unit square are converted to pixels through the size, so the fall-off
    // is one pixel wide whatever the scale.
    float du = u < 0.0f ? -u * scale.x : (u > 1.0f ? (u - 1.0f) * scale.x : 0.0f);
    float dv = v < 0.0f ? -v * scale.y : (v > 1.0f ? (v - 1.0f) * scale.y : 0.0f);
    du = minFloat (du, 1.0f);
    dv = minFloat (dv, 1.0f);

    // The two fall-offs multiply near a corner: 0.5 pixels out in u and 0.25 in v give 0.5 * 0.75
    // = 0.375. When neither distance counts, c is exactly 1 and the hard result decides.
    const double c = (1.0 - (double) du) * (1.0 - (double) dv);
    return c < 1.0 ? (float) c : hard;
}

float SxTransform::getCoverageAt (float x, float y, bool soft) const noexcept
{
    mapToUnit (x, y);
    return getCoverageOfUnitPoint (x, y, soft);
}

bool SxTransform::containsPoint (float x, float y) const noexcept
{
    return getCoverageAt (x, y, true) != 0.0f;
}

bool SxTransform::intersectsRect (const SxRect& rect) const noexcept
{
    // An unset rectangle skips only this corner test; the two tests below still run on its
    // coordinates.
    if (! isRectUnset (rect))
        for (const auto& corner : corners)
            if (isInsideInclusive (corner, rect))
                return true;

    // Finds a rectangle lying wholly within the quad, where no outlines cross and no quad corner
    // is inside it. Four corners suffice because the quad is convex.
    if (getCoverageAt (rect.left, rect.top, true) > 0.0f
         && getCoverageAt (rect.left, rect.bottom, true) > 0.0f
         && getCoverageAt (rect.right, rect.top, true) > 0.0f
         && getCoverageAt (rect.right, rect.bottom, true) > 0.0f)
        return true;

    const SxSegment rectEdges[] = {
        { makePoint (rect.left, rect.bottom),  makePoint (rect.left, rect.top) },
        { makePoint (rect.left, rect.bottom),  makePoint (rect.right, rect.bottom) },
        { makePoint (rect.right, rect.bottom), makePoint (rect.right, rect.top) },
        { makePoint (rect.right, rect.top),    makePoint (rect.left, rect.top) }
    };

    // The walk goes 0, 1, 3, 2 to follow the outline; taking the corners in index order would run
    // along the diagonals.
    const SxSegment quadEdges[] = {
        { corners[0], corners[1] }, { corners[1], corners[3] }, { corners[3], corners[2] }, { corners[2], corners[0] }
    };

    // Any crossing of the outlines means overlap, however many there are and wherever they lie
    // (a turned quad over a rectangle's corner can cross it eight times; crossings may all be at (0, 0)).
    for (const auto& quadEdge : quadEdges)
    {
        for (const auto& rectEdge : rectEdges)
        {
            // Required by the call but not used afterwards, since only the returned yes or no
            // matters.
            SxPoint crossing;

            if (intersectSegments (quadEdge, rectEdge, crossing))
                return true;
        }
    }

    return false;
}
