/*
 * Computes zoom steps, pan offsets, the picture's place in the view and the area to repaint.
 * Screen positions follow picture position x zoom + offset, and the functions keep no state, so
 * callers pass in the zoom and offset each time.
 */
#include "framework/document/DocumentViewMath.h"

#include <cmath>
#include <cstdint>

namespace DocumentViewMath
{
    float zoomOutStep (float z) noexcept
    {
        // The comparisons include the step itself, so 1.0 moves on to 0.75, while 1.5 drops to
        // 1.0.
        if (z <= 0.25f)  return 0.125f;
        if (z <= 0.5f)   return 0.25f;
        if (z <= 0.75f)  return 0.5f;
        if (z <= 1.0f)   return 0.75f;
        if (z <= 2.0f)   return 1.0f;
        if (z <= 4.0f)   return 2.0f;
        if (z <= 8.0f)   return 4.0f;
        if (z <= 16.0f)  return 8.0f;
        return 16.0f;
    }

    float zoomInStep (float z) noexcept
    {
        if (z >= 4.0f)    return 8.0f;
        if (z >= 2.0f)    return 4.0f;
        if (z >= 1.0f)    return 2.0f;
        if (z >= 0.75f)   return 1.0f;
        if (z >= 0.5f)    return 0.75f;
        if (z >= 0.25f)   return 0.5f;
        if (z >= 0.125f)  return 0.25f;
        return 0.125f;
    }

    float keepCentre (float offset, float viewExtent, float oldZoom, float newZoom) noexcept
    {
        const auto half = viewExtent / 2.0f;
        // With a view of 800, offset 100 and zoom 1 to 2, the result is 400 - 300 x 2 = -200;
        // picture point 300 is at the centre before and after. oldZoom must not be 0.
        return half + (offset - half) / oldZoom * newZoom;
    }

    void applyPanLimit (float& offset, float& delta, float viewExtent, float pictureExtent) noexcept
    {
        // In a view of 800, offset 700 with delta 100 reaches 800, past 755, so the offset becomes
        // 755. The zeroed delta makes the final addition harmless.
        if (offset + delta >= viewExtent - panMargin)
        {
            delta = 0.0f;
            offset = viewExtent - panMargin;
        }

        if (offset + delta + pictureExtent <= panMargin)
        {
            delta = 0.0f;
            offset = panMargin - pictureExtent;
        }

        offset += delta;
    }

    SxRect getDisplayArea (int width, int height, float zoom) noexcept
    {
        if (width <= 0 || height <= 0)
            return {};

        // Sides are counted as last pixel indices because the edges are inclusive. 64 bits hold
        // the products below: 20000 x 20000 at zoom 8 needs about 3.2 billion.
        const std::int64_t w1 = width - 1;
        const std::int64_t h1 = height - 1;

        // A line of pixels has no aspect to keep: it is drawn at its own size.
        if (w1 == 0 || h1 == 0)
            return { 0.0f, 0.0f, (float) w1, (float) h1 };

        const auto maxW = (std::int64_t) (zoom * (float) width) - 1;
        const auto maxH = (std::int64_t) (zoom * (float) height) - 1;
        const auto heightForMaxW = h1 * maxW / w1;

        std::int64_t sizeX = maxW, sizeY = heightForMaxW;

        // The height is the tighter limit here: 201 x 401 at zoom 2 has maxW 401 and maxH 801, but
        // full width would need 802, so the size becomes 400 x 801.
        if (maxH < heightForMaxW)
        {
            sizeX = w1 * maxH / h1;
            sizeY = maxH;
        }

        const auto gapX = (maxW - sizeX) / 2;
        const auto gapY = (maxH - sizeY) / 2;

        return { (float) gapX, (float) gapY, (float) (sizeX + gapX), (float) (sizeY + gapY) };
    }

    juce::Rectangle<int> getRegionRepaintBounds (const SxRect& region, float zoom, juce::Point<float> offset) noexcept
    {
        const auto x = (int) std::floor (std::floor (region.left) * zoom + offset.x);
        const auto y = (int) std::floor (std::floor (region.top) * zoom + offset.y);
        // The + 1 turns the inclusive edge into an exclusive one. With zoom 0.5 and offset 0.25,
        // left 10.4 gives 5 and right 20.2 gives 12, so the width is 7.
        const auto right = (int) std::ceil (std::ceil (region.right + 1.0f) * zoom + offset.x);
        const auto bottom = (int) std::ceil (std::ceil (region.bottom + 1.0f) * zoom + offset.y);

        return { x, y, right - x, bottom - y };
    }
}
