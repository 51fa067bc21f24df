/*
 * Measures and halves the way between points, carries points from one picture size to another, and
 * joins and grows rectangles. The functions share no state; those that change a value do so in
 * their first argument.
 */
#include "core/canvas/SxGeometryFunctions.h"

#include <algorithm>
#include <cmath>

float getPointDistance (const SxPoint& a, const SxPoint& b) noexcept
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt (dx * dx + dy * dy);
}

SxPoint getMidPoint (const SxPoint& a, const SxPoint& b) noexcept
{
    SxPoint middle;
    middle.x = (a.x + b.x) / 2.0f;
    middle.y = (a.y + b.y) / 2.0f;
    return middle;
}

void rescalePoint (SxPoint& point, const SxPoint& newSize, const SxPoint& oldSize, int mode) noexcept
{
    // Both sides of oldSize must be non-zero, whatever the mode, as the ratios are formed first.
    const float ratioX = newSize.x / oldSize.x;
    const float ratioY = newSize.y / oldSize.y;

    switch (mode)
    {
        case 1:
            point.x *= ratioX;
            point.y *= ratioY;
            break;

        case 2:
        case 3:
        {
            const float ratio = mode == 2 ? std::max (ratioX, ratioY) : std::min (ratioX, ratioY);
            point.x *= ratio;
            point.y *= ratio;
            break;
        }

        case 4:
        {
            const float ratio = std::min (ratioX, ratioY);
            // From 100 x 100 to 400 x 200 the ratio is 2, so (50, 50) becomes (100 + 100, 100 + 0)
            // = (200, 100), again the middle.
            point.x = (float) ((double) (point.x * ratio) + ((double) newSize.x - (double) ratio * (double) oldSize.x) / 2.0);
            point.y = (float) ((double) (point.y * ratio) + ((double) newSize.y - (double) ratio * (double) oldSize.y) / 2.0);
            break;
        }

        default:
            break;
    }
}

void unionRectInto (SxRect& target, const SxRect& other) noexcept
{
    const auto sentinel = makeEmptySxRect();

    // Copying, rather than taking minima and maxima, keeps the sentinel's own 50000 out of the
    // result when other lies beyond it.
    if (target.left == sentinel.left && target.top == sentinel.top && target.right == sentinel.right
        && target.bottom == sentinel.bottom)
    {
        target = other;
        return;
    }

    target.left = std::min (target.left, other.left);
    target.top = std::min (target.top, other.top);
    target.right = std::max (target.right, other.right);
    target.bottom = std::max (target.bottom, other.bottom);
}

void growRect (SxRect& rect, float margin) noexcept
{
    // A grown sentinel would no longer compare as unset: margin 5 would turn its left into 49995.
    if (isRectUnset (rect))
        return;

    rect.left -= margin;
    rect.top -= margin;
    rect.right += margin;
    rect.bottom += margin;
}
