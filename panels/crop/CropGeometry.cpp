/*
 * Converts the crop rectangle between fractions of the picture, positions in the drawn area and
 * source pixels, and keeps drags and moves within their limits. Drawn areas have inclusive bounds,
 * so the conversions scale by drawn size minus one, the distance from first to last pixel. The
 * source cut instead uses edges from 0 to the full size. The functions hold no state: the caller
 * passes in the areas, mode and ratio each time, and clamps the pointer with clampIntoArea before
 * dragCorner.
 */
#include "panels/crop/CropGeometry.h"

#include <cmath>

namespace
{
    // The stored fractions are floats: 0.7f of 2000 pixels is 1399.99997. A hundredth of a pixel lets an
    // edge that meant a whole pixel land on it; it is far below any edge a drag can place.
    constexpr double edgeTolerance = 0.01;

    int toPixelEdge (double fraction, int size) noexcept
    {
        return (int) std::floor (fraction * size + edgeTolerance);
    }
}

namespace CropGeometry
{
    // Bounds 0 and 99 give 100 pixels, not 99.
    int getDrawnWidth (const SxRect& area) noexcept     { return (int) (area.right - area.left + 1.0f); }
    int getDrawnHeight (const SxRect& area) noexcept    { return (int) (area.bottom - area.top + 1.0f); }

    float getAspectRatio (int mode, const SxRect& imageArea) noexcept
    {
        switch (mode)
        {
            case 0:
            {
                const int h = getDrawnHeight (imageArea);
                // An area without height gets ratio 1 instead of a division by zero.
                return h != 0 ? (float) getDrawnWidth (imageArea) / (float) h : 1.0f;
            }
            case 2:  return 0.6666667f;
            case 3:  return 1.5f;
            case 4:  return 0.75f;
            case 5:  return 1.25f;
            case 6:  return 1.777777f;
            default: return 1.0f;
        }
    }

    // t compares the wanted ratio with the picture's and decides which side is limiting. A square
    // on a 300 x 200 picture has t = 1 / 1.5 = 0.667, so the height spans 0.1 to 0.9 and the width
    // 0.233 to 0.767: 160 pixels each way. Both ratios must be positive.
    SxRect getAspectRect (float ratio, float pictureRatio) noexcept
    {
        const float t = ratio / pictureRatio;

        if (t >= 1.0f)
            return { 0.1f, 0.5f - 0.4f / t, 0.9f, 0.5f + 0.4f / t };

        return { 0.5f - 0.4f * t, 0.1f, 0.5f + 0.4f * t, 0.9f };
    }

    SxRect normalisedToArea (const SxRect& n, const SxRect& imageArea) noexcept
    {
        const float w1 = (float) (getDrawnWidth (imageArea) - 1);
        const float h1 = (float) (getDrawnHeight (imageArea) - 1);
        const float l = imageArea.left, t = imageArea.top;

        // With an area from 0 to 99, fraction 1 lands on 99, the last pixel, and not on 100.
        return { n.left * w1 + l, n.top * h1 + t, n.right * w1 + l, n.bottom * h1 + t };
    }

    SxRect areaToNormalised (const SxRect& r, const SxRect& imageArea) noexcept
    {
        const float w1 = (float) (getDrawnWidth (imageArea) - 1);
        const float h1 = (float) (getDrawnHeight (imageArea) - 1);

        // A picture one pixel wide or high has no span to divide by.
        if (w1 <= 0.0f || h1 <= 0.0f)
            return {};

        // Right and bottom are measured back from the area's own far bounds, so a crop touching
        // them gives exactly 1.
        return { (r.left - imageArea.left) / w1, (r.top - imageArea.top) / h1,
                 1.0f - (imageArea.right - r.right) / w1, 1.0f - (imageArea.bottom - r.bottom) / h1 };
    }

    SxPoint constrainSizeToAspect (SxPoint size, int mode, float ratio) noexcept
    {
        if (mode == 0)
            return size;

        // The shorter side stays and the other is computed from it: in Square, 80 by 50 becomes 50
        // by 50.
        if (size.x < size.y)
            size.y = ratio * size.x;
        else
            size.x = ratio * size.y;

        return size;
    }

    // Any corner number other than 2, 3 or 4 acts as the top-left. Example: a crop from (100, 100)
    // to (300, 250), corner 4 dragged to (260, 110) in Square. The gap raises y to 120, the size
    // 160 x 20 becomes 20 x 20, and the corner ends at (120, 120).
    SxRect dragCorner (const SxRect& cropArea, int corner, SxPoint pointer, int mode, float ratio) noexcept
    {
        const bool rightHand = corner == 2 || corner == 4;
        const bool bottom = corner == 3 || corner == 4;

        const float fixedX = rightHand ? cropArea.left : cropArea.right;
        const float fixedY = bottom ? cropArea.top : cropArea.bottom;

        // Limiting the pointer before measuring keeps the corner from crossing the opposite edge,
        // so the abs below never hides a flipped rectangle.
        const float x = rightHand ? std::max (pointer.x, cropArea.left + minimumCornerGap)
                                  : std::min (pointer.x, cropArea.right - minimumCornerGap);
        const float y = bottom ? std::max (pointer.y, cropArea.top + minimumCornerGap)
                               : std::min (pointer.y, cropArea.bottom - minimumCornerGap);

        SxPoint size;
        size.x = std::abs (x - fixedX);
        size.y = std::abs (y - fixedY);
        size = constrainSizeToAspect (size, mode, ratio);

        auto result = cropArea;
        (rightHand ? result.right : result.left) = fixedX + (rightHand ? size.x : -size.x);
        (bottom ? result.bottom : result.top) = fixedY + (bottom ? size.y : -size.y);
        return result;
    }

    SxPoint clampIntoArea (SxPoint point, const SxRect& imageArea) noexcept
    {
        const float maxX = imageArea.left + (float) (getDrawnWidth (imageArea) - 1);
        const float maxY = imageArea.top + (float) (getDrawnHeight (imageArea) - 1);

        // The lower bound is applied last, so it wins if the area has no width.
        point.x = std::max (imageArea.left, std::min (point.x, maxX));
        point.y = std::max (imageArea.top, std::min (point.y, maxY));
        return point;
    }

    SxRect moveInside (const SxRect& cropArea, float dx, float dy, const SxRect& imageArea) noexcept
    {
        const float maxX = imageArea.left + (float) (getDrawnWidth (imageArea) - 1);
        const float maxY = imageArea.top + (float) (getDrawnHeight (imageArea) - 1);

        // A rectangle wider than the picture cannot move that way at all.
        dx = std::max (dx, imageArea.left - cropArea.left);
        // The room left on the right caps the step: a crop from 60 to 90 in an area from 0 to 99,
        // moved by 30, gets 9 and ends at 69 to 99.
        dx = std::min (dx, std::max (0.0f, maxX - cropArea.right));
        dy = std::max (dy, imageArea.top - cropArea.top);
        dy = std::min (dy, std::max (0.0f, maxY - cropArea.bottom));

        return { cropArea.left + dx, cropArea.top + dy, cropArea.right + dx, cropArea.bottom + dy };
    }

    std::optional<juce::Rectangle<int>> getCropPixelRect (const SxRect& normalised, int sourceWidth,
                                                          int sourceHeight) noexcept
    {
        if (sourceWidth <= 0 || sourceHeight <= 0 || isRectUnset (normalised))
            return std::nullopt;

        // This has to come before the clamping: std::max (0.0, NaN) returns 0 and std::min (1.0,
        // NaN) returns 1, so a NaN edge would pass as a picture border.
        for (float edge : { normalised.left, normalised.top, normalised.right, normalised.bottom })
            if (! std::isfinite (edge))
                return std::nullopt;

        const double left = std::max (0.0, (double) normalised.left);
        const double top = std::max (0.0, (double) normalised.top);
        const double right = std::min (1.0, (double) normalised.right);
        const double bottom = std::min (1.0, (double) normalised.bottom);

        // Written so that a NaN fails too.
        if (! (right > left && bottom > top))
            return std::nullopt;

        const int x = toPixelEdge (left, sourceWidth);
        const int y = toPixelEdge (top, sourceHeight);
        // The width is the difference of two rounded edges, so the right edge stays where its own
        // fraction puts it: 0.1 to 0.7 of 2000 gives 200 to 1400, a width of 1200.
        const int w = toPixelEdge (right, sourceWidth) - x;
        const int h = toPixelEdge (bottom, sourceHeight) - y;

        // A sliver can vanish in rounding: 0.500 to 0.504 of 100 pixels has both edges at 50, so
        // its width is 0.
        if (w < 1 || h < 1 || x < 0 || y < 0 || x + w > sourceWidth || y + h > sourceHeight)
            return std::nullopt;

        return juce::Rectangle<int> (x, y, w, h);
    }
}
