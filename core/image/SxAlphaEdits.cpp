/*
 * Inverts part of a one-byte mask, or replaces a mask by a scaled copy of itself. Inversion turns
 * the region into inclusive pixel bounds, clips them and rewrites the bytes where they lie.
 * Resizing builds a second mask, has copyImageRect fill it from the old one, then swaps the two.
 */
#include "core/image/SxAlphaEdits.h"

#include "core/image/SxAlphaResample.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
    // As fillRect reads a rectangle: truncated, with NaN and huge values kept in the int range.
    int truncateEdge (float value) noexcept
    {
        constexpr float limit = 1.0e9f;

        // NaN is the one value unequal to itself; converting it to int would be undefined.
        if (! (value == value))
            return 0;

        return (int) std::trunc (juce::jlimit (-limit, limit, value));
    }

    bool isEmptySentinel (const SxRect& r) noexcept
    {
        const auto empty = makeEmptySxRect();
        return r.left == empty.left && r.top == empty.top && r.right == empty.right && r.bottom == empty.bottom;
    }
}

void invertAlphaRegion (SxImageAlphaByte& mask, const SxRect* region) noexcept
{
    if (mask.pixels == nullptr || mask.width <= 0 || mask.height <= 0)
        return;

    int left = 0, top = 0, right = mask.width - 1, bottom = mask.height - 1;

    if (region != nullptr && ! isEmptySentinel (*region))
    {
        // A region wholly outside ends with left > right or top > bottom, so the loops do nothing.
        left = std::max (truncateEdge (region->left), 0);
        top = std::max (truncateEdge (region->top), 0);
        right = std::min (truncateEdge (region->right), mask.width - 1);
        bottom = std::min (truncateEdge (region->bottom), mask.height - 1);
    }

    for (int y = top; y <= bottom; ++y)
    {
        auto* row = mask.pixels + (std::size_t) y * (std::size_t) mask.width;

        for (int x = left; x <= right; ++x)
            row[x] = (std::uint8_t) (255 - row[x]);
    }
}

void resizeAlphaImage (SxImageAlphaByte& mask, int newWidth, int newHeight, int quality)
{
    newWidth = std::max (newWidth, 0);
    newHeight = std::max (newHeight, 0);

    // Made first, so a failed allocation leaves the mask as it was.
    SxImageAlphaByte resized (newWidth, newHeight);

    if (quality != 50 && resized.pixels != nullptr && mask.pixels != nullptr)
    {
        int mode = quality;

        // Only the width decides: 100 to 200 gives 3 and 100 to 50 gives 1, whatever the height
        // does.
        if (quality == 4)
            mode = newWidth > mask.width ? 3 : (newWidth < mask.width ? 1 : 4);

        // The right edge is the width, not width - 1, because copyImageRect scales by right -
        // left.
        SxRect from { 0.0f, 0.0f, (float) mask.width, (float) mask.height };
        SxRect to { 0.0f, 0.0f, (float) newWidth, (float) newHeight };
        copyImageRect (resized, mask, from, to, mode);
    }

    std::swap (mask.pixels, resized.pixels);
    std::swap (mask.width, resized.width);
    std::swap (mask.height, resized.height);
}
