// The integer pixel range a region covers, clipped to the buffers an operation touches, and the float to
// integer steps the pixel code uses for positions that may lie anywhere (or be NaN).
//
// Thread: any; plain values.
#pragma once

#include "core/canvas/SxGeometry.h"

#include <climits>

/** Pixels x = left..right, y = top..bottom, both ends included; empty when right < left or bottom < top. */
struct SxPixelSpan
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool isEmpty() const noexcept    { return right < left || bottom < top; }
    int getWidth() const noexcept    { return isEmpty() ? 0 : right - left + 1; }

    /** Cuts the span down to x in 0..width-1 and y in 0..height-1. */
    SxPixelSpan clippedTo (int width, int height) const noexcept
    {
        SxPixelSpan s = *this;
        if (s.left < 0) s.left = 0;
        if (s.top < 0) s.top = 0;
        if (s.right > width - 1) s.right = width - 1;
        if (s.bottom > height - 1) s.bottom = height - 1;
        return s;
    }

    /** The whole of a width x height buffer. */
    static SxPixelSpan whole (int width, int height) noexcept   { return { 0, 0, width - 1, height - 1 }; }

    /** The pixels a region addresses: rows from trunc (top) while the row is at most bottom, columns from
        trunc (left) while the column is at most right. A NaN edge gives an empty span.
    */
    static SxPixelSpan fromRegion (const SxRect& r) noexcept;
};

/** trunc toward zero, saturated to +-2^30 so that positions far outside any buffer stay far outside;
    NaN gives -2^30 (outside).
*/
inline int truncSaturated (float v) noexcept
{
    constexpr float limit = 1073741824.0f;
    if (! (v > -limit))
        return -(1 << 30);
    if (v > limit)
        return 1 << 30;
    return (int) v;
}

inline int truncSaturated (double v) noexcept
{
    constexpr double limit = 1073741824.0;
    if (! (v > -limit))
        return -(1 << 30);
    if (v > limit)
        return 1 << 30;
    return (int) v;
}

/** The largest integer i with i <= v, saturated like truncSaturated; NaN gives -2^30. */
inline int largestIntAtMost (float v) noexcept
{
    const int t = truncSaturated (v);
    return (float) t > v ? t - 1 : t;
}

inline SxPixelSpan SxPixelSpan::fromRegion (const SxRect& r) noexcept
{
    if (r.left != r.left || r.top != r.top || r.right != r.right || r.bottom != r.bottom)
        return {};

    return { truncSaturated (r.left), truncSaturated (r.top), largestIntAtMost (r.right), largestIntAtMost (r.bottom) };
}
