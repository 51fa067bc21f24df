#pragma once

#include "core/canvas/SxGeometry.h"

// Point and rectangle helpers of the placed-picture geometry. Plain functions on values; any thread.

/** The distance between the x, y of two points (float). */
float getPointDistance (const SxPoint& a, const SxPoint& b) noexcept;

/** The point halfway between a and b: x and y the halves of the sums, z = 1, the further floats 0. */
SxPoint getMidPoint (const SxPoint& a, const SxPoint& b) noexcept;

/** Moves x and y of point from a picture of oldSize to one of newSize (x width, y height), in place.
    Mode 1: each axis by its own ratio newSize / oldSize. Mode 2: both axes by the larger ratio. Mode 3: both
    by the smaller ratio. Mode 4: both by the smaller ratio m plus (newSize - m oldSize) / 2, for a position
    that stays centred; a size that goes with such positions uses mode 3. Other modes change nothing.
*/
void rescalePoint (SxPoint& point, const SxPoint& newSize, const SxPoint& oldSize, int mode) noexcept;

/** Widens target to take in other: an empty-sentinel target becomes a copy of other; any other target takes
    the smaller left and top and the larger right and bottom of the two. An all-zero target is a rectangle
    like any other here, so the union then reaches (0, 0). A sentinel other leaves a set target unchanged.
*/
void unionRectInto (SxRect& target, const SxRect& other) noexcept;

/** Moves left and top out by margin and right and bottom out by margin; the two unset values (the empty
    sentinel and the all-zero rectangle) stay as they are.
*/
void growRect (SxRect& rect, float margin) noexcept;
