#pragma once

#include "core/canvas/SxGeometry.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

//==============================================================================
/**
    The arithmetic of the crop panel, free of components so it is tested without a window. Rectangles in
    component coordinates use inclusive right and bottom bounds, like SxRect everywhere; a drawn picture
    area of left L and right R is trunc(R - L + 1) pixels wide. Normalised rectangles run from 0 to 1 over
    the picture. Any thread.
*/
namespace CropGeometry
{
    /** The drawn size of an area: trunc(right - left + 1) by trunc(bottom - top + 1). */
    int getDrawnWidth (const SxRect& area) noexcept;
    int getDrawnHeight (const SxRect& area) noexcept;

    /** Width divided by height for an aspect mode: 0 the drawn area's own ratio, 1 square, 2 to 6 the fixed
        print ratios, any other mode square.
    */
    float getAspectRatio (int mode, const SxRect& imageArea) noexcept;

    /** The normalised rectangle an aspect mode starts with: ratio r centred on the picture, covering 80 % of
        it along the limiting side. pictureRatio is the drawn picture's width divided by its height.
    */
    SxRect getAspectRect (float ratio, float pictureRatio) noexcept;

    /** A normalised rectangle placed on the drawn picture area, and back. */
    SxRect normalisedToArea (const SxRect& normalised, const SxRect& imageArea) noexcept;
    SxRect areaToNormalised (const SxRect& rect, const SxRect& imageArea) noexcept;

    /** The size kept at a ratio for a mode other than 0 (mode 0 keeps it): the longer side is cut to ratio x
        the shorter one. The point's other fields are copied.
    */
    SxPoint constrainSizeToAspect (SxPoint size, int mode, float ratio) noexcept;

    /** The nearest distance a dragged corner keeps from the opposite edges, in pixels. */
    constexpr float minimumCornerGap = 20.0f;

    /** The crop rectangle after corner 1 (top-left), 2 (top-right), 3 (bottom-left) or 4 (bottom-right) was
        dragged to the pointer (already clamped into the picture): the corner stays minimumCornerGap from the
        opposite edges, and the size from the fixed opposite corner goes through constrainSizeToAspect.
    */
    SxRect dragCorner (const SxRect& cropArea, int corner, SxPoint pointer, int mode, float ratio) noexcept;

    /** The crop rectangle moved by (dx, dy), held inside the picture area (imageArea's left and top to
        left + drawn width - 1 and top + drawn height - 1); its size never changes.
    */
    SxRect moveInside (const SxRect& cropArea, float dx, float dy, const SxRect& imageArea) noexcept;

    /** The point held inside the picture area as moveInside holds a rectangle. */
    SxPoint clampIntoArea (SxPoint point, const SxRect& imageArea) noexcept;

    /** The source pixels a normalised rectangle cuts from a picture of sourceWidth x sourceHeight: left and
        top raised to 0, right and bottom lowered to 1, then whole pixels. Nothing for an empty source, an
        unset or inverted rectangle, or one that holds no whole pixel.
    */
    std::optional<juce::Rectangle<int>> getCropPixelRect (const SxRect& normalised, int sourceWidth,
                                                          int sourceHeight) noexcept;
}
