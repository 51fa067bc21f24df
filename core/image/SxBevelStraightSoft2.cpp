/*
 * Maps t to a height: 0.05 gives about half, NaN full.
 */
#include "core/image/SxBevelStraightSoft2.h"

float SxBevelStraightSoft2::getBevelHeight (float t, float, float, float) const
{
    constexpr float knee = 0.1f;
    return t < knee ? t / knee : 1.0f;
}
