#pragma once

#include "core/canvas/SxGeometry.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

//==============================================================================
/**
    Where a picture sits on the canvas: a quad made from a centre, a size and an orientation, its four
    corners, and the coefficients that map a canvas point back into the quad's own unit square.

    Canvas pixels of the working picture, x to the right, y downwards; angles in radians, a positive
    orientation turning the quad anticlockwise on the screen. Corners: 0 top-left, 1 bottom-left, 2 top-right,
    3 bottom-right (at orientation 0); in the unit square they are (0, 0), (0, 1), (1, 0), (1, 1), so u runs
    from the left edge to the right edge and v from the top edge to the bottom edge. Handles 0 to 3 are the
    corners, 4 to 7 the middles of the top, bottom, left and right edges.

    Whoever changes center, scale or orientation calls updateCorners before using corners, the mapping, the
    hit tests or the handles; the two drawing operations call it themselves.

    Arithmetic is 32-bit float except where a step is noted as double; the exact float steps are part of
    the contract (hit tests and drawing must give the same pixels on every build).

    Thread: any, one thread at a time; a plain value, copyable. The drawing operations spread their rows over
    helper threads and return when all of them are done.
*/
class SxTransform
{
public:
    /** Centre (0, 0), orientation 0, size 100 x 100, all corners (0, 0); the mapping is set by the first
        updateCorners.
    */
    SxTransform() noexcept = default;
    virtual ~SxTransform() = default;

    SxTransform (const SxTransform&) = default;
    SxTransform& operator= (const SxTransform&) = default;

    //==============================================================================
    /** Recomputes the corners and the inverse mapping from center, scale and orientation. */
    virtual void updateCorners() noexcept;

    /** Moves the quad from a picture of oldSize to one of newSize (x width, y height): rescalePoint on the
        centre with the mode, and on the size with the same mode except that mode 4 scales the size as mode 3.
        Corners are not recomputed.
    */
    virtual void rescale (const SxPoint& newSize, const SxPoint& oldSize, int mode) noexcept;

    //==============================================================================
    /** The whole-pixel rectangle around the corners: left and top the smallest truncated coordinate (starting
        from min(corner 0, 50000)), right and bottom the largest (starting from max(corner 0, 0)) minus 1.
        Not clamped: the 100 x 100 quad around (0, 0) gives (-50, -50, 49, 49).
    */
    SxRect getBoundingRect() const noexcept;

    /** The same rectangle, written into out. */
    void getBoundingRect (SxRect& out) const noexcept;

    /** A canvas point to the quad's unit square, in place. Inside the quad both results lie in 0 .. 1. */
    void mapToUnit (float& x, float& y) const noexcept
    {
        const float dx = x - unitOrigin.x;
        const float dy = y - unitOrigin.y;
        const float vPrime = (dy * edgeDirection[0] - dx * edgeDirection[1]) * invCross;
        const float uPrime = (dx * edgeDirection[0] + dy * edgeDirection[1]) * invEdgeLength;
        const float g = uPrime + k1 * vPrime;

        // Both divisions in double; v divides by g, not by the finished u.
        x = (float) ((double) g / (double) (vPrime * k2 + 1.0f));
        y = (float) ((double) vPrime / (double) (g * k3 + 1.0f));
    }

    /** Unit-square coordinates to the canvas, in place (bilinear over the corners). */
    void mapFromUnit (float& u, float& v) const noexcept;

    //==============================================================================
    /** Handles 0 to 3: the corner itself; 4 to 7: the middle of the top, bottom, left or right edge (z = 1).
        Any other index gives a default point (0, 0).
    */
    SxPoint getHandlePoint (int handle) const noexcept;

    /** Moves one handle to the pointer in the quad's turned frame.
        Corners: the opposite corner stays (unless sizeOnly, when only the size changes); with constrained
        the size keeps its aspect ratio, the larger of the two candidate boxes winning.
        Edges: the opposite edge stays; with constrained both edges move and the centre stays. sizeOnly has
        no effect on edges.
        The changed dimensions never go below minimumSize (x the width, y the height). Handles outside 0 .. 7
        do nothing. Needs up-to-date corners; the caller calls updateCorners afterwards.
    */
    void dragHandle (int handle, const SxPoint& pointer, bool constrained, bool sizeOnly,
                     const SxPoint& minimumSize) noexcept;

    /** Carries this quad from oldBox's unit square into newBox's (an item following a resized selection box)
        and takes the centre, size and orientation of the result; then updateCorners. Both boxes need
        up-to-date corners, and so does this quad.
    */
    void fitToMappedQuad (const SxTransform& newBox, const SxTransform& oldBox) noexcept;

    //==============================================================================
    /** 1 inside the quad (upper bounds of the unit square exclusive), 0 outside. With soft, points up to one
        pixel outside an edge get a linear fall-off from 1 to 0 instead.
    */
    float getCoverageAt (float x, float y, bool soft) const noexcept;

    /** True inside the quad or less than one pixel outside it. */
    bool containsPoint (float x, float y) const noexcept;

    /** True when the quad and the rectangle overlap: a quad corner inside the rectangle (unless the rectangle
        is unset), all rectangle corners under the soft quad, or any crossing of their outlines.
    */
    bool intersectsRect (const SxRect& rect) const noexcept;

    //==============================================================================
    /** Draws source stretched over the quad into destination with straight alpha: each destination pixel
        whose whole-pixel position maps inside the unit square takes the source there (bilinear with
        interpolate, else nearest), its alpha scaled by opacity (0 .. 1), laid over what is there.
        With softEdges the one-pixel fall-off band outside the quad is drawn too, each band pixel's alpha
        scaled by its soft coverage and sampled at the nearest point of the picture.
        clip (null or unset for none) limits the pixels written. Calls updateCorners first.
    */
    void drawImage (SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxRect* clip,
                    bool softEdges, bool interpolate, float opacity);

    /** Writes the mask of a border band along the inside of the quad's edges, amount x 0.08 x the larger
        side wide, antialiased on both sides; every byte of the quad's region (clipped by clip, null or unset
        for none) is set, so bytes away from the band become 0. An amount of 0.05 or less gives 0 everywhere.
        Calls updateCorners first.
    */
    void drawCoverageMask (SxImageAlphaByte& mask, const SxRect* clip, float amount);

    //==============================================================================
    SxPoint center;
    double orientation = 0.0;              // radians
    SxPoint scale { 100.0f, 100.0f };      // x the width, y the height, in pixels (not a factor)
    SxPoint corners[4];                    // derived by updateCorners

    // The inverse mapping, derived by updateCorners.
    float k1 = 0.0f;
    float k2 = 0.0f;
    float k3 = 0.0f;
    SxPoint unitOrigin;                    // corner 0
    float invEdgeLength = 0.0f;            // 1 / length of the edge from corner 0 to corner 2
    float edgeDirection[2] = { 0.0f, 0.0f };
    float invCross = 0.0f;

protected:
    /** The coverage of getCoverageAt for a point already mapped to (u, v). */
    float getCoverageOfUnitPoint (float u, float v, bool soft) const noexcept;

    /** The rows and columns the drawing operations visit for a target of width x height: the bounding rect
        grown by growth pixels (unless unset), clipped to the target and to clip. False when nothing is left.
    */
    bool getDrawRegion (int width, int height, const SxRect* clip, float growth,
                        int& left, int& top, int& right, int& bottom) const noexcept;
};
