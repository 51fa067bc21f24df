#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_graphics/juce_graphics.h>

// The arithmetic of the canvas view: zoom steps, pan limits, where the picture is drawn and which screen
// rectangle a changed picture region needs repainted. Pure functions, any thread; GenericAppDocument applies
// them to its own zoom and offset.

namespace DocumentViewMath
{
    /** The smallest and largest zoom (screen pixels per picture pixel) any operation leaves. */
    constexpr float minimumZoom = 0.125f;
    constexpr float maximumZoom = 8.0f;

    /** How much of the picture, in screen pixels, always stays inside the view on each axis. */
    constexpr float panMargin = 45.0f;

    /** The next smaller step of 0.125, 0.25, 0.5, 0.75, 1, 2, 4, 8, 16 below z (0.125 stays 0.125). */
    float zoomOutStep (float z) noexcept;

    /** The next larger step of 0.125 ... 8 above z (8 and more give 8; below 0.125 gives 0.125). */
    float zoomInStep (float z) noexcept;

    /** The offset that keeps the picture point at the centre of a view of extent viewExtent in place when the
        zoom goes from oldZoom to newZoom: viewExtent / 2 + (offset - viewExtent / 2) / oldZoom * newZoom.
    */
    float keepCentre (float offset, float viewExtent, float oldZoom, float newZoom) noexcept;

    /** Applies a pan step on one axis: a step that would leave less than panMargin of the picture (extent
        pictureExtent on screen) inside the view (extent viewExtent) is dropped (delta becomes 0) and the
        offset clamped instead; otherwise the offset moves by delta. offset and delta are changed in place.
    */
    void applyPanLimit (float& offset, float& delta, float viewExtent, float pictureExtent) noexcept;

    /** Where a picture of width x height (display copy) is drawn at that zoom, before the offset is added:
        left, top, right, bottom with inclusive right and bottom, whole pixels, keeping the picture's aspect
        and centring the rounding gap. A picture one pixel wide or high is not zoomed. Zero for an empty
        picture.
    */
    SxRect getDisplayArea (int width, int height, float zoom) noexcept;

    /** The screen rectangle to repaint after the picture region changed (the region unclipped, inclusive
        edges): from floor (left) * zoom + offset to ceil (ceil (right + 1) * zoom + offset), the same for y.
        The left and top edges are rounded down, so the rectangle always covers the region's pixels.
    */
    juce::Rectangle<int> getRegionRepaintBounds (const SxRect& region, float zoom, juce::Point<float> offset) noexcept;
}
