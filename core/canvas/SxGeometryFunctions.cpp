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
            point.x = (float) ((double) (point.x * ratio) + ((double) newSize.x - (double) ratio * (double) oldSize.x) / 2.0);
            point.y = (float) ((double) (point.y * ratio) + ((double) newSize.y - (double) ratio * (double) oldSize.y) / 2.0);
            break;
        }

        default:
            break;
    }
}
